// What a translate call can end with, and the reading of the service's reply into it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace oru::cloud {

struct Translation {
    std::string translatedText;
    std::string detectedSourceLanguage;  // only when the service detected the source
    std::string model;                   // only when a model was asked for
};

enum class TranslateErrorKind {
    Transport,    // no answer: refused, broken, timed out, not HTTP
    HttpStatus,   // a non-2xx status without a readable error body
    Service,      // the service's error body ("error.code", "error.message")
    BadReply,     // a 2xx answer we cannot read as translations
    InvalidText,  // refused before sending: "q" is not valid UTF-8
};

struct TranslateError {
    TranslateErrorKind kind = TranslateErrorKind::Transport;
    long httpStatus = 0;         // 0 when no answer came
    long serviceCode = 0;        // "error.code"
    std::string serviceStatus;   // "error.status", e.g. "PERMISSION_DENIED"
    std::string reason;          // e.g. "API_KEY_INVALID", "userRateLimitExceeded"
    std::string serviceMessage;  // "error.message" as the service sent it
    std::string message;         // the whole error text, fit for a log line
};

// A parsed reply: translations, or the error that the reply is.
struct ParsedTranslateReply {
    std::vector<Translation> translations;
    std::optional<TranslateError> error;
};

// Reads one answer of the translate method (status and body); never throws.
[[nodiscard]] ParsedTranslateReply ParseTranslateReply(long httpStatus, std::string_view body);

}  // namespace oru::cloud

// What a Language Translator v3 translate call can end with, and the reading of the reply into it.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace oru::cloud {

struct TranslatorReply {
    std::vector<std::string> translations;  // one per text sent, in order
    long wordCount = 0;
    long characterCount = 0;
};

enum class TranslatorErrorKind {
    Argument,    // refused before sending: an empty text, model id or version date
    NoToken,     // no bearer token could be had
    Transport,   // no answer: refused, broken, timed out, not HTTP
    HttpStatus,  // a non-2xx status without a readable error body
    Service,     // the service's error body ("error", "code")
    BadReply,    // a 2xx answer we cannot read as translations
};

struct TranslatorError {
    TranslatorErrorKind kind = TranslatorErrorKind::Transport;
    long httpStatus = 0;  // 0 when no answer came
    std::string message;  // never holds the key or a token
};

using TranslatorSuccess = std::function<void(const TranslatorReply& reply, const std::string& customData)>;
using TranslatorFailure = std::function<void(const TranslatorError& error, const std::string& customData)>;

// Reads one answer of the translate method: the reply, or the error it is. Never throws.
struct ParsedTranslatorReply {
    bool ok = false;
    TranslatorReply reply;
    TranslatorError error;
};
[[nodiscard]] ParsedTranslatorReply ParseTranslatorReply(long httpStatus, std::string_view body);

}  // namespace oru::cloud

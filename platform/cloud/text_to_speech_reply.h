// What the Text-to-Speech v1 service answers (voice lists, synthesized audio, errors), read safely.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace oru::cloud {

// The service's numbering of "ssmlGender".
enum class SsmlVoiceGender { SSML_VOICE_GENDER_UNSPECIFIED = 0, MALE = 1, FEMALE = 2, NEUTRAL = 3 };

[[nodiscard]] const char* GenderName(SsmlVoiceGender gender);

struct Voice {
    std::vector<std::string> languageCodes;
    std::string name;
    SsmlVoiceGender ssmlGender = SsmlVoiceGender::SSML_VOICE_GENDER_UNSPECIFIED;
    int naturalSampleRateHertz = 0;
};

enum class SpeechErrorKind {
    Refused,     // not sent: no key, a text that is not valid UTF-8
    Transport,   // no answer: refused, broken, timed out, not HTTP
    HttpStatus,  // a non-2xx status without a readable error body
    Service,     // the service's error body
    BadReply,    // a 2xx answer we cannot read (not JSON, no audio, audio that is not a WAV file)
};

struct SpeechError {
    SpeechErrorKind kind = SpeechErrorKind::Transport;
    long httpStatus = 0;
    std::string serviceStatus;   // "error.status", e.g. "INVALID_ARGUMENT"
    std::string serviceMessage;  // "error.message"
    std::string message;         // the whole text, fit for a log line; never holds the key
};

struct ParsedVoices {
    std::vector<Voice> voices;  // empty for "{}": a language without voices
    std::optional<SpeechError> error;
};

struct ParsedAudio {
    std::vector<std::uint8_t> audio;  // "audioContent", base64-decoded
    std::optional<SpeechError> error;
};

// Never throw. A voice missing a field is read with the field's default; a voice that is not an
// object, or a field of the wrong type, makes the reply unreadable.
[[nodiscard]] ParsedVoices ParseVoicesReply(long httpStatus, std::string_view body);
[[nodiscard]] ParsedAudio ParseSynthesizeReply(long httpStatus, std::string_view body);

}  // namespace oru::cloud

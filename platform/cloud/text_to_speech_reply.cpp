// What the Text-to-Speech v1 service answers (voice lists, synthesized audio, errors), read safely.
#include "platform/cloud/text_to_speech_reply.h"

#include <nlohmann/json.hpp>

#include "platform/cloud/base64.h"
#include "platform/cloud/json_fields.h"

namespace oru::cloud {
namespace {

using nlohmann::json;

// Turns a reply's HTTP status and body into voices or audio, or into one error, with JSON parse
// failures handled as values and not exceptions. Both parsers take the same path: parse the body,
// let ErrorOf look for a service error or a bad status, and only then check the shape of the JSON.
// That order matters, since a 502 with an HTML body has to come out as HttpStatus and not as
// BadReply. What is wrong past that point goes through BadReply, and the caller gets no partial
// result with it.
SpeechError Error(SpeechErrorKind kind, long httpStatus, std::string message) {
    SpeechError e;
    e.kind = kind;
    e.httpStatus = httpStatus;
    e.message = std::move(message);
    return e;
}

// The error the reply is, if it is one: the service's envelope, or a bare non-2xx status.
std::optional<SpeechError> ErrorOf(long httpStatus, const json& root) {
    // Broken JSON arrives here as a discarded value, which is not an object, so it falls through
    // to the status check. An "error" object counts whatever the status, even with 200.
    if (root.is_object()) {
        if (const auto error = root.find("error"); error != root.end() && error->is_object()) {
            SpeechError e = Error(SpeechErrorKind::Service, httpStatus, {});
            e.serviceStatus = StringAt(*error, "status");
            e.serviceMessage = StringAt(*error, "message");
            // Status 400 with "INVALID_ARGUMENT" and "Bad voice" gives "speech service error (HTTP
            // 400, INVALID_ARGUMENT): Bad voice"; an empty part is left out together with its
            // separator.
            e.message = "speech service error (HTTP " + std::to_string(httpStatus);
            if (!e.serviceStatus.empty()) e.message += ", " + e.serviceStatus;
            e.message += ")";
            if (!e.serviceMessage.empty()) e.message += ": " + e.serviceMessage;
            return e;
        }
    }
    if (httpStatus < 200 || httpStatus >= 300)
        return Error(SpeechErrorKind::HttpStatus, httpStatus,
                     "speech service answered HTTP " + std::to_string(httpStatus));
    return std::nullopt;
}

SpeechError BadReply(long httpStatus, const std::string& what) {
    return Error(SpeechErrorKind::BadReply, httpStatus, "unreadable reply of the speech service: " + what);
}

// Two cases stay apart here: a string or integer we don't know becomes unspecified, while nullopt
// means a wrong JSON type and makes the caller refuse the whole reply.
std::optional<SsmlVoiceGender> GenderOf(const json& value) {
    if (value.is_string()) {
        const std::string name = value.get<std::string>();
        // The bounds here and in the integer branch are the enum's first and last values, so a new
        // gender needs both raised.
        for (int g = 0; g <= 3; ++g) {
            if (name == GenderName(static_cast<SsmlVoiceGender>(g))) return static_cast<SsmlVoiceGender>(g);
        }
        return SsmlVoiceGender::SSML_VOICE_GENDER_UNSPECIFIED;  // a gender newer than ours
    }
    if (value.is_number_integer()) {
        const auto g = value.get<long long>();
        return g >= 0 && g <= 3 ? static_cast<SsmlVoiceGender>(g)
                                : SsmlVoiceGender::SSML_VOICE_GENDER_UNSPECIFIED;
    }
    return std::nullopt;
}

}  // namespace

const char* GenderName(SsmlVoiceGender gender) {
    switch (gender) {
        case SsmlVoiceGender::MALE:
            return "MALE";
        case SsmlVoiceGender::FEMALE:
            return "FEMALE";
        case SsmlVoiceGender::NEUTRAL:
            return "NEUTRAL";
        case SsmlVoiceGender::SSML_VOICE_GENDER_UNSPECIFIED:
            break;
    }
    return "SSML_VOICE_GENDER_UNSPECIFIED";
}

ParsedVoices ParseVoicesReply(long httpStatus, std::string_view body) {
    ParsedVoices out;
    const json root = json::parse(body, nullptr, /*allow_exceptions=*/false);
    if ((out.error = ErrorOf(httpStatus, root))) return out;
    if (root.is_discarded() || !root.is_object()) {
        out.error = BadReply(httpStatus, root.is_discarded() ? "not JSON" : "not a JSON object");
        return out;
    }
    const auto list = root.find("voices");
    if (list == root.end()) return out;  // "{}": no voice for the language
    if (!list->is_array()) {
        out.error = BadReply(httpStatus, "\"voices\" is not an array");
        return out;
    }
    for (const json& item : *list) {
        if (!item.is_object()) {
            out.error = BadReply(httpStatus, "a voice is not an object");
            out.voices.clear();
            return out;
        }
        Voice voice;
        bool ok = true;
        if (const auto codes = item.find("languageCodes"); codes != item.end()) {
            ok = codes->is_array();
            // A value that is not an array is swapped for an empty one, so the loop has nothing to
            // read and ok stays false.
            for (const json& code : ok ? *codes : json::array()) {
                if (!code.is_string())
                    ok = false;
                else
                    voice.languageCodes.push_back(code.get<std::string>());
            }
        }
        if (const auto name = item.find("name"); name != item.end()) {
            if (name->is_string())
                voice.name = name->get<std::string>();
            else
                ok = false;
        }
        if (const auto gender = item.find("ssmlGender"); gender != item.end()) {
            const auto g = GenderOf(*gender);
            if (g)
                voice.ssmlGender = *g;
            else
                ok = false;
        }
        if (const auto rate = item.find("naturalSampleRateHertz"); rate != item.end()) {
            // The range is checked as long long before the cast, so the value fits an int; 24000
            // passes, while 24000.0 is a floating-point value and is refused.
            if (rate->is_number_integer() && rate->get<long long>() >= 0 &&
                rate->get<long long>() <= 1'000'000)
                voice.naturalSampleRateHertz = static_cast<int>(rate->get<long long>());
            else
                ok = false;
        }
        // One bad field also drops the voices already read, so a caller never sees a shortened
        // list. A null field counts as bad, as it is present but not of the right type.
        if (!ok) {
            out.error = BadReply(httpStatus, "a voice has a field of the wrong type");
            out.voices.clear();
            return out;
        }
        out.voices.push_back(std::move(voice));
    }
    return out;
}

ParsedAudio ParseSynthesizeReply(long httpStatus, std::string_view body) {
    ParsedAudio out;
    const json root = json::parse(body, nullptr, /*allow_exceptions=*/false);
    if ((out.error = ErrorOf(httpStatus, root))) return out;
    if (root.is_discarded() || !root.is_object()) {
        out.error = BadReply(httpStatus, root.is_discarded() ? "not JSON" : "not a JSON object");
        return out;
    }
    const auto content = root.find("audioContent");
    if (content == root.end() || !content->is_string()) {
        out.error = BadReply(httpStatus, "no \"audioContent\"");
        return out;
    }
    // get_ref lends the string held by root instead of copying what can be a long text.
    auto audio = DecodeBase64(content->get_ref<const std::string&>());
    if (!audio) {
        out.error = BadReply(httpStatus, "\"audioContent\" is not base64");
        return out;
    }
    out.audio = std::move(*audio);
    return out;
}

}  // namespace oru::cloud

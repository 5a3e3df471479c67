// Fake Cloud Translation v2 service on 127.0.0.1: checks requests as the real one does, answers
// scripted translations or the service's real error bodies, and can stall or send garbage.
#include "tests/fakes/fake_translation_server.h"

#include <algorithm>
#include <cctype>
#include <nlohmann/json.hpp>
#include <set>
#include <variant>

namespace oru::fakes {
namespace {

using nlohmann::json;

// The parameter is an unsigned char because std::tolower is undefined for negative values, which
// bytes of UTF-8 text can have as plain char.
std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// Language codes the service accepts (case does not matter to it).
bool IsSupportedLanguage(const std::string& code) {
    static const std::set<std::string> codes = {
        "af", "sq",    "am",    "ar", "hy", "az", "eu", "be", "bn",  "bs", "bg", "ca", "ceb", "ny",
        "zh", "zh-cn", "zh-tw", "co", "hr", "cs", "da", "nl", "en",  "eo", "et", "tl", "fi",  "fr",
        "fy", "gl",    "ka",    "de", "el", "gu", "ht", "ha", "haw", "iw", "he", "hi", "hmn", "hu",
        "is", "ig",    "id",    "ga", "it", "ja", "jw", "kn", "kk",  "km", "ko", "ku", "ky",  "lo",
        "la", "lv",    "lt",    "lb", "mk", "mg", "ms", "ml", "mt",  "mi", "mr", "mn", "my",  "ne",
        "no", "ps",    "fa",    "pl", "pt", "pa", "ro", "ru", "sm",  "gd", "sr", "st", "sn",  "sd",
        "si", "sk",    "sl",    "so", "es", "su", "sw", "sv", "tg",  "ta", "te", "th", "tr",  "uk",
        "ur", "uz",    "vi",    "cy", "xh", "yi", "yo", "zu"};
    // The table is in lower case, so the code has to be lowered first: "zh-TW" is found as
    // "zh-tw". There is no fallback to the first part, so "en-US" is refused although "en" is
    // listed.
    return codes.count(Lower(code)) > 0;
}

// Builds the success body shared by scripted and computed answers. An empty language or model is
// left out instead of being sent as an empty string, and an empty list gives an empty array.
FakeReply Translations(const std::vector<FakeTranslation>& list) {
    json items = json::array();
    for (const FakeTranslation& t : list) {
        json item = {{"translatedText", t.translatedText}};
        if (!t.detectedSourceLanguage.empty()) item["detectedSourceLanguage"] = t.detectedSourceLanguage;
        if (!t.model.empty()) item["model"] = t.model;
        items.push_back(std::move(item));
    }
    return FakeReply::Json(200, json{{"data", {{"translations", items}}}}.dump());
}

FakeReply BadRequest(const std::string& message, const std::string& reason) {
    return FakeTranslationServer::ErrorReply(400, message, "INVALID_ARGUMENT", reason);
}

// The body as the service reads it, or the error it answers.
std::variant<TranslateCall, FakeReply> ReadCall(const std::string& body) {
    // Malformed JSON gives a discarded value instead of an exception, and is refused together with
    // bodies that are not objects.
    const json root = json::parse(body, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        return BadRequest("Invalid JSON payload received. Unexpected token.", "invalid");
    }
    for (const auto& [name, value] : root.items()) {
        static const std::set<std::string> known = {"q", "source", "target", "format", "model", "key"};
        // "key" is allowed in the body, but Handle takes the key from the query alone.
        if (known.count(name) == 0) {
            return BadRequest(
                "Invalid JSON payload received. Unknown name \"" + name + "\": Cannot find field.",
                "invalid");
        }
    }
    TranslateCall call;
    // Reads an optional string: an absent field is fine and leaves `out` as it was, while false
    // means a value of another type, null included.
    const auto text = [&](const char* name, std::string& out) {
        const auto it = root.find(name);
        if (it == root.end()) return true;
        if (!it->is_string()) return false;
        out = it->get<std::string>();
        return true;
    };
    // A single string becomes a list of one, so the rest of the code handles one form. A missing
    // "q", or one that is neither string nor array, leaves the list empty and ends in "Required
    // Text" below.
    if (const auto q = root.find("q"); q != root.end() && q->is_string()) {
        call.q.push_back(q->get<std::string>());
    } else if (q != root.end() && q->is_array()) {
        for (const json& item : *q) {
            // One item of another type refuses the whole request; no partial list gets through.
            if (!item.is_string()) return BadRequest("Invalid Value", "invalid");
            call.q.push_back(item.get<std::string>());
        }
        // 128 segments pass, 129 are refused.
        if (call.q.size() > 128) return BadRequest("Too many text segments", "invalid");
    }
    // Tests the number of segments, not their content: "q": "" is one empty segment and passes,
    // while "q": [] is refused.
    if (call.q.empty()) return BadRequest("Required Text", "required");
    if (!text("source", call.source) || !text("target", call.target) || !text("format", call.format) ||
        !text("model", call.model)) {
        return BadRequest("Invalid Value", "invalid");
    }
    if (call.target.empty()) return BadRequest("Required Target", "required");
    // An empty source means the language is to be detected, so only a given one is checked.
    if (!IsSupportedLanguage(call.target) || (!call.source.empty() && !IsSupportedLanguage(call.source))) {
        return FakeTranslationServer::InvalidValue();
    }
    // Format and model are compared exactly, so "HTML" is refused, unlike language codes, where
    // case is ignored.
    if (!call.format.empty() && call.format != "text" && call.format != "html") {
        return FakeTranslationServer::InvalidValue();
    }
    if (!call.model.empty() && call.model != "nmt" && call.model != "base")
        return FakeTranslationServer::InvalidValue();
    return call;
}

}  // namespace

// Until SetTranslator is called, a text comes back marked with the lowered target: "Hello" for
// "VI" gives "[vi] Hello". Tests can thus tell from the answer which text and language it belongs
// to.
FakeTranslationServer::FakeTranslationServer(std::string validKey)
    : validKey_(std::move(validKey)), translator_([](const TranslateCall& call, const std::string& q) {
          return "[" + Lower(call.target) + "] " + q;
      }) {
    http_.Route("POST", kPath, [this](const RecordedRequest& request) { return Handle(request); });
}

// The list is sent as it is, whatever number of segments the request has, so a test can also
// script an answer with too few or too many.
void FakeTranslationServer::QueueTranslations(std::vector<FakeTranslation> translations) {
    QueueReply(Translations(translations));
}

void FakeTranslationServer::QueueReply(FakeReply reply) {
    std::lock_guard lock(mutex_);
    queued_.push_back(std::move(reply));
}

// Handle runs the translator with mutex_ held, once per segment. It must not call back into Calls,
// QueueReply or the other methods that lock, or it would deadlock.
void FakeTranslationServer::SetTranslator(
    std::function<std::string(const TranslateCall&, const std::string&)> translator) {
    std::lock_guard lock(mutex_);
    translator_ = std::move(translator);
}

std::vector<TranslateCall> FakeTranslationServer::Calls() const {
    std::lock_guard lock(mutex_);
    return calls_;
}

// The key is checked before the body, so a bad key hides errors in the body. Requests refused by
// either check are not recorded and leave the queue untouched.
FakeReply FakeTranslationServer::Handle(const RecordedRequest& request) {
    const std::string* key = request.Query("key");
    if (key == nullptr || key->empty()) return MissingKey();
    if (*key != validKey_) return BadKey();
    auto read = ReadCall(request.body);
    if (auto* refusal = std::get_if<FakeReply>(&read)) return *refusal;
    TranslateCall call = std::get<TranslateCall>(std::move(read));

    std::lock_guard lock(mutex_);
    // Recorded before the queue is looked at, so Calls also shows the requests that got a scripted
    // reply.
    calls_.push_back(call);
    if (!queued_.empty()) {
        FakeReply reply = std::move(queued_.front());
        queued_.pop_front();
        return reply;
    }
    std::vector<FakeTranslation> out;
    for (const std::string& q : call.q) {
        // One result per segment, in the order of the request. Without a source, "en" is reported
        // as detected whatever the text is; with one, the field is left out. The model is returned
        // as it was asked for.
        out.push_back({translator_(call, q), call.source.empty() ? "en" : "", call.model});
    }
    return Translations(out);
}

// The message appears both at the top and in the single entry of "errors", which also carries the
// reason and domain. `status` and `reason` are separate: several errors below share the first and
// differ in the second.
FakeReply FakeTranslationServer::ErrorReply(int code, const std::string& message, const std::string& status,
                                            const std::string& reason, const std::string& domain,
                                            const std::string& infoReason) {
    json error = {{"code", code},
                  {"message", message},
                  {"errors", json::array({{{"message", message}, {"domain", domain}, {"reason", reason}}})},
                  {"status", status}};
    // The details entry is added only when there is a reason for it, so errors without one have no
    // "details" field at all.
    if (!infoReason.empty()) {
        error["details"] = json::array({{{"@type", "type.googleapis.com/google.rpc.ErrorInfo"},
                                         {"reason", infoReason},
                                         {"domain", "googleapis.com"},
                                         {"metadata", {{"service", "translate.googleapis.com"}}}}});
    }
    return FakeReply::Json(code, json{{"error", error}}.dump());
}

// Has code, status and message like other bad requests have them; API_KEY_INVALID in the details
// is the part that marks it as a key problem.
FakeReply FakeTranslationServer::BadKey() {
    return ErrorReply(400, "API key not valid. Please pass a valid API key.", "INVALID_ARGUMENT",
                      "badRequest", "global", "API_KEY_INVALID");
}

FakeReply FakeTranslationServer::MissingKey() {
    return ErrorReply(403, "The request is missing a valid API key.", "PERMISSION_DENIED", "forbidden");
}

// Shares 403 and PERMISSION_DENIED with MissingKey and DailyLimitExceeded, so a client can tell
// them apart only by the reason or the message.
FakeReply FakeTranslationServer::UserRateLimitExceeded() {
    return ErrorReply(403, "User Rate Limit Exceeded", "PERMISSION_DENIED", "userRateLimitExceeded",
                      "usageLimits");
}

FakeReply FakeTranslationServer::DailyLimitExceeded() {
    return ErrorReply(403, "Daily Limit Exceeded", "PERMISSION_DENIED", "dailyLimitExceeded", "usageLimits");
}

// The rate limit in its other form: 429 with a status of its own and details, where
// UserRateLimitExceeded uses 403.
FakeReply FakeTranslationServer::ResourceExhausted() {
    return ErrorReply(429, "Quota exceeded for quota metric 'Characters' and limit 'Characters per minute'.",
                      "RESOURCE_EXHAUSTED", "rateLimitExceeded", "global", "RATE_LIMIT_EXCEEDED");
}

// Used by ReadCall for an unsupported language, format or model, so the reply does not tell which
// of them was wrong.
FakeReply FakeTranslationServer::InvalidValue() {
    return ErrorReply(400, "Invalid Value", "INVALID_ARGUMENT", "invalid");
}

}  // namespace oru::fakes

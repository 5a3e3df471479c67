// Fake Language Translator v3 service on 127.0.0.1: checks the bearer token, the version date, the
// body and the model id as the real one does, and answers scripted translations or its error bodies.
#include "tests/fakes/fake_language_translator.h"

#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>

namespace oru::fakes {
namespace {

using nlohmann::json;

// Models the service knew: English to and from another language, written "xx-yy".
bool IsKnownModel(const std::string& model) {
    static const std::regex shape("^([a-z]{2})-([a-z]{2})$");
    std::smatch m;
    if (!std::regex_match(model, m, shape)) return false;
    return (m[1] == "en") != (m[2] == "en");
}

long Words(const std::string& text) {
    std::istringstream in(text);
    long n = 0;
    for (std::string word; in >> word;) ++n;
    return n;
}

long Characters(const std::string& text) {
    long n = 0;
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

}  // namespace

FakeLanguageTranslator::FakeLanguageTranslator(std::string instancePath)
    : instancePath_(std::move(instancePath)),
      valid_([](const std::string& token) { return token == "test-token"; }),
      translate_(
          [](const std::string& model, const std::string& text) { return "[" + model + "] " + text; }) {
    http_.Route("POST", TranslatePath(), [this](const RecordedRequest& request) { return Handle(request); });
}

void FakeLanguageTranslator::AcceptTokens(std::function<bool(const std::string&)> valid) {
    std::lock_guard lock(mutex_);
    valid_ = std::move(valid);
}

void FakeLanguageTranslator::QueueTranslations(std::vector<std::string> translations) {
    json items = json::array();
    long words = 0, characters = 0;
    for (const std::string& t : translations) {
        items.push_back({{"translation", t}});
        words += Words(t);
        characters += Characters(t);
    }
    QueueReply(FakeReply::Json(
        200, json{{"translations", items}, {"word_count", words}, {"character_count", characters}}.dump()));
}

void FakeLanguageTranslator::QueueReply(FakeReply reply) {
    std::lock_guard lock(mutex_);
    queued_.push_back(std::move(reply));
}

void FakeLanguageTranslator::SetTranslator(
    std::function<std::string(const std::string&, const std::string&)> translate) {
    std::lock_guard lock(mutex_);
    translate_ = std::move(translate);
}

FakeReply FakeLanguageTranslator::ErrorReply(int code, const std::string& error) {
    return FakeReply::Json(code, json{{"code", code}, {"error", error}}.dump());
}

FakeReply FakeLanguageTranslator::ModelNotFound() {
    return ErrorReply(404, "Model not found.");
}

FakeReply FakeLanguageTranslator::Unauthorized() {
    return FakeReply::Json(401,
                           json{{"code", 401},
                                {"error", "Unauthorized"},
                                {"trace", "fake-trace"},
                                {"more_info", "https://cloud.ibm.com/docs/watson?topic=watson-authorization"}}
                               .dump());
}

std::vector<LanguageTranslatorCall> FakeLanguageTranslator::Calls() const {
    std::lock_guard lock(mutex_);
    return calls_;
}

FakeReply FakeLanguageTranslator::Handle(const RecordedRequest& request) {
    std::lock_guard lock(mutex_);
    LanguageTranslatorCall call;
    const std::string* auth = request.Header("Authorization");
    const std::string bearer = "Bearer ";
    if (auth == nullptr || auth->rfind(bearer, 0) != 0) return Unauthorized();
    call.token = auth->substr(bearer.size());
    if (!valid_(call.token)) return Unauthorized();

    const std::string* version = request.Query("version");
    if (version == nullptr || version->empty()) {
        return ErrorReply(400, "Missing required query parameter 'version'");
    }
    static const std::regex date("^[0-9]{4}-[0-9]{2}-[0-9]{2}$");
    if (!std::regex_match(*version, date)) return ErrorReply(400, "Invalid version date: " + *version);
    call.version = *version;

    const std::string* type = request.Header("Content-Type");
    if (type == nullptr || type->rfind("application/json", 0) != 0) {
        return ErrorReply(415, "Unsupported Media Type");
    }
    const json root = json::parse(request.body, nullptr, false);
    if (root.is_discarded() || !root.is_object()) return ErrorReply(400, "Invalid JSON input");
    const auto text = root.find("text");
    if (text == root.end() || !text->is_array() || text->empty()) {
        return ErrorReply(400, "Missing required field 'text'");
    }
    for (const json& item : *text) {
        if (!item.is_string()) return ErrorReply(400, "Invalid JSON input");
        call.text.push_back(item.get<std::string>());
    }
    const auto model = root.find("model_id");
    if (model == root.end() || !model->is_string() || model->get<std::string>().empty()) {
        return ErrorReply(400, "Missing model_id, or source and target");
    }
    call.modelId = model->get<std::string>();
    if (!IsKnownModel(call.modelId)) return ModelNotFound();

    calls_.push_back(call);
    if (!queued_.empty()) {
        FakeReply reply = std::move(queued_.front());
        queued_.pop_front();
        return reply;
    }
    json items = json::array();
    long words = 0, characters = 0;
    for (const std::string& t : call.text) {
        items.push_back({{"translation", translate_(call.modelId, t)}});
        words += Words(t);
        characters += Characters(t);
    }
    return FakeReply::Json(
        200, json{{"translations", items}, {"word_count", words}, {"character_count", characters}}.dump());
}

}  // namespace oru::fakes

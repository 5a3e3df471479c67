// Client of the Cloud Translation v2 translate method: one request per text, outcomes raised as
// events in the frame loop (inside the HTTP client's Poll()).
#include "platform/cloud/translation_client.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <utility>

#include "platform/cloud/redact.h"
#include "platform/cloud/utf16.h"
#include "platform/net/url.h"

namespace oru::cloud {
namespace {

// Sends one text per call for translation and reports the outcome through three lists of handlers:
// success, failure and over-length. Translate first checks the text and fields itself and raises a
// refusal before it returns; what passes is sent and noted in inFlight_ until OnResponse or Cancel
// removes it. OnResponse raises success or goes through Fail, which scrubs the error's texts
// first. The key travels in the URL, so every logged line passes through Scrub, which knows each
// non-empty key ever configured.
constexpr std::string_view kPath = "/language/translate/v2";
constexpr std::size_t kMaxReplyBytes = 8u << 20;

std::string Endpoint(const TranslationSettings& settings) {
    // A base ending in slashes loses all of them, so exactly one stands before the path.
    std::string base = settings.baseUrl;
    while (!base.empty() && base.back() == '/') base.pop_back();
    return base + std::string(kPath) + "?key=" + net::UrlEncode(settings.apiKey);
}

}  // namespace

TranslationClient::TranslationClient(TranslationSettings settings, net::HttpClient& http, LogSink log)
    : http_(http), log_(std::move(log)) {
    Configure(std::move(settings));
}

TranslationClient::~TranslationClient() {
    for (const auto& [id, request] : inFlight_) http_.Cancel(request);
}

TranslationClient& TranslationClient::Shared() {
    // The environment is read once, at the first call; later changes have to come through
    // Configure.
    static TranslationClient client(TranslationSettings::FromEnvironment(), net::HttpClient::Shared());
    return client;
}

void TranslationClient::Configure(TranslationSettings settings) {
    settings_ = std::move(settings);
    const std::string& key = settings_.apiKey;
    // Old keys stay in the list, because a request sent before the change can still fail with a
    // text that quotes its key. An empty key is left out, as there is nothing to hide.
    if (!key.empty() && std::find(keys_.begin(), keys_.end(), key) == keys_.end()) keys_.push_back(key);
}

void TranslationClient::SetLogSink(LogSink log) {
    log_ = std::move(log);
}

SubscriptionId TranslationClient::OnSuccess(std::function<void(const TranslateSuccess&)> handler) {
    // All three lists draw ids from one counter, so an id names one handler in one list and
    // Unsubscribe can try them in turn.
    onSuccess_.Add(nextSubscription_, std::move(handler));
    return nextSubscription_++;
}

SubscriptionId TranslationClient::OnFailure(std::function<void(const TranslateFailure&)> handler) {
    onFailure_.Add(nextSubscription_, std::move(handler));
    return nextSubscription_++;
}

SubscriptionId TranslationClient::OnOverLength(std::function<void(const TranslateOverLength&)> handler) {
    onOverLength_.Add(nextSubscription_, std::move(handler));
    return nextSubscription_++;
}

bool TranslationClient::Unsubscribe(SubscriptionId id) {
    return onSuccess_.Remove(id) || onFailure_.Remove(id) || onOverLength_.Remove(id);
}

TranslateId TranslationClient::Translate(const TranslateRequest& request) {
    // The id is taken before the checks, so a refused request has one too. Its event is raised
    // before the caller gets the id, so a handler has to go by the tag.
    const TranslateId id = nextId_++;
    const std::optional<std::size_t> units = Utf16Length(request.q);
    if (!units) {
        Log(SinkLevel::Warning,
            "Translate request " + std::to_string(id) + " refused: the text is not valid UTF-8");
        Fail(
            id, request.tag,
            TranslateError{TranslateErrorKind::InvalidText, 0, 0, {}, {}, {}, "the text is not valid UTF-8"});
        return id;
    }
    // The limit counts UTF-16 units, not bytes or characters: an emoji outside the basic plane is
    // 4 bytes of UTF-8 but 2 units. A text of exactly the limit passes.
    if (*units > kMaxTextUnits) {
        Log(SinkLevel::Warning, "Translate request " + std::to_string(id) + " refused: the text is " +
                                    std::to_string(*units) + " UTF-16 code units long, over the limit of " +
                                    std::to_string(kMaxTextUnits));
        onOverLength_.Raise(TranslateOverLength{id, request.tag, *units, kMaxTextUnits});
        return id;
    }
    // dump() below throws on invalid UTF-8, so each of the other strings that go into the body is
    // checked as well.
    for (const std::string* field : {&request.source, &request.target, &request.format, &request.model}) {
        if (!Utf16Length(*field)) {
            Fail(id, request.tag,
                 TranslateError{
                     TranslateErrorKind::InvalidText, 0, 0, {}, {}, {}, "a field is not valid UTF-8"});
            return id;
        }
    }

    // The service reads the fields in any order, but ours is fixed: q, source, target, format, model.
    nlohmann::ordered_json body;
    body["q"] = request.q;
    body["source"] = request.source;
    body["target"] = request.target;
    body["format"] = request.format;
    body["model"] = request.model;

    net::HttpRequest http;
    http.method = "POST";
    http.url = Endpoint(settings_);
    http.headers = {{"Content-Type", "application/json; charset=utf-8"}, {"Accept", "application/json"}};
    http.body = body.dump();
    http.timeout = settings_.timeout;
    http.maxResponseBytes = kMaxReplyBytes;
    Log(SinkLevel::Debug, "Translate request " + std::to_string(id) + ": POST " +
                              Scrub(net::RedactUrl(http.url)) + " (" + request.source + " to " +
                              request.target + ", " + std::to_string(*units) + " UTF-16 code units)");
    const std::int64_t tag = request.tag;
    const net::RequestId sent = http_.Send(std::move(http), [this, id, tag](net::HttpResponse response) {
        OnResponse(id, tag, std::move(response));
    });
    // Needs Send to return before it calls back; the other way round, OnResponse would erase
    // nothing and this entry would stay.
    inFlight_.emplace(id, sent);
    return id;
}

bool TranslationClient::Cancel(TranslateId id) {
    // Refused, finished and unknown ids are not in the map and give false. Cancelling raises no
    // event here.
    const auto found = inFlight_.find(id);
    if (found == inFlight_.end()) return false;
    http_.Cancel(found->second);
    inFlight_.erase(found);
    return true;
}

void TranslationClient::OnResponse(TranslateId id, std::int64_t tag, net::HttpResponse response) {
    // Erased first, so a handler that calls Cancel with this id gets false.
    inFlight_.erase(id);
    if (!response.HasResponse()) {
        Fail(id, tag,
             TranslateError{TranslateErrorKind::Transport,
                            0,
                            0,
                            {},
                            {},
                            {},
                            "translation request failed: " + response.error});
        return;
    }
    ParsedTranslateReply reply = ParseTranslateReply(response.status, response.body);
    if (reply.error) {
        Fail(id, tag, std::move(*reply.error));
        return;
    }
    Log(SinkLevel::Debug, "Translate request " + std::to_string(id) + " answered with " +
                              std::to_string(reply.translations.size()) + " translation(s)");
    onSuccess_.Raise(TranslateSuccess{id, tag, std::move(reply.translations)});
}

void TranslationClient::Fail(TranslateId id, std::int64_t tag, TranslateError error) {
    // The service's texts can quote the request, key included, so each is scrubbed before handlers
    // or the log see it.
    error.message = Scrub(std::move(error.message));
    error.serviceMessage = Scrub(std::move(error.serviceMessage));
    error.reason = Scrub(std::move(error.reason));
    error.serviceStatus = Scrub(std::move(error.serviceStatus));
    if (error.kind != TranslateErrorKind::InvalidText) {
        Log(SinkLevel::Warning, "Translate request " + std::to_string(id) + " failed: " + error.message);
    }
    onFailure_.Raise(TranslateFailure{id, tag, std::move(error)});
}

void TranslationClient::Log(SinkLevel level, const std::string& line) const {
    if (log_) log_(level, Scrub(line));
}

std::string TranslationClient::Scrub(std::string text) const {
    return RedactSecrets(std::move(text), keys_);
}

}  // namespace oru::cloud

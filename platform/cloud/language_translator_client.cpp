// Client of the Language Translator v3 translate method, authorised by a bearer token from the
// service's credentials; each request's outcome goes to its own callbacks, in the frame loop.
#include "platform/cloud/language_translator_client.h"

#include <nlohmann/json.hpp>
#include <utility>

#include "platform/net/url.h"

namespace oru::cloud {
namespace {

// Carries each translation request from argument checks through a token wait and an HTTP POST to
// one of its two callbacks. Translate parks the request in pending_ under its id, Send posts it
// once a token arrives, and OnResponse or Fail takes it out again and reports. The asynchronous
// steps carry only the id and look it up, so a step that comes after a cancel finds no entry and
// does nothing. pending_ has no lock, so calls and callbacks must share one thread.
constexpr std::size_t kMaxReplyBytes = 8u << 20;

TranslatorError Error(TranslatorErrorKind kind, long status, std::string message) {
    return TranslatorError{kind, status, std::move(message)};
}

}  // namespace

LanguageTranslatorClient::LanguageTranslatorClient(std::string versionDate,
                                                   std::shared_ptr<TokenCredentials> credentials,
                                                   net::HttpClient& http, LogSink log)
    : versionDate_(std::move(versionDate)),
      credentials_(std::move(credentials)),
      http_(http),
      log_(std::move(log)) {}

// The token and HTTP callbacks capture this, so whatever is still under way has to be cancelled
// before the members go.
LanguageTranslatorClient::~LanguageTranslatorClient() {
    for (const auto& [id, pending] : pending_) {
        if (pending.http != 0) http_.Cancel(pending.http);
        if (pending.tokenWait != 0 && credentials_) credentials_->CancelWait(pending.tokenWait);
    }
}

// A refused request also gets an id, but its failure callback runs before this returns. The caller
// cannot know the id by then and has to recognise the request by customData.
LanguageTranslatorClient::RequestId LanguageTranslatorClient::Translate(TranslatorSuccess success,
                                                                        TranslatorFailure failure,
                                                                        std::vector<std::string> text,
                                                                        std::string modelId,
                                                                        std::string customData) {
    const RequestId id = nextId_++;
    // Refusals never enter pending_, so Cancel answers false for their ids. Status 0 says that no
    // HTTP reply was involved.
    const auto refuse = [&](TranslatorErrorKind kind, std::string message) {
        if (failure) failure(Error(kind, 0, std::move(message)), customData);
        return id;
    };
    if (text.empty()) return refuse(TranslatorErrorKind::Argument, "text must not be empty");
    for (const std::string& t : text)
        if (t.empty()) return refuse(TranslatorErrorKind::Argument, "text must not be empty");
    if (modelId.empty()) return refuse(TranslatorErrorKind::Argument, "model_id must not be empty");
    if (versionDate_.empty())
        return refuse(TranslatorErrorKind::Argument, "the version date must not be empty");
    if (!credentials_) return refuse(TranslatorErrorKind::NoToken, "no credentials");

    // A text that is not UTF-8 cannot go into JSON: refuse it like any other bad argument.
    nlohmann::ordered_json body;
    body["text"] = text;
    body["model_id"] = modelId;
    std::string dumped;
    try {
        // Serialising before asking for a token lets bad text fail as an argument error, without a
        // wait; dump throws on invalid UTF-8 in the model id as well.
        dumped = body.dump();
    } catch (const nlohmann::json::exception&) {
        return refuse(TranslatorErrorKind::Argument, "text is not valid UTF-8");
    }
    Log(SinkLevel::Debug, "Language Translator request " + std::to_string(id) + ": " +
                              std::to_string(text.size()) + " text(s), model " + modelId);
    // The entry must exist before WithToken is called: the token callback may run inside that
    // call, and would drop the request if it did not find the id. The arguments are moved from
    // here on, so refuse can no longer be used.
    pending_.emplace(
        id, Pending{std::move(success), std::move(failure), std::move(customData), std::move(dumped), 0, 0});
    const TokenCredentials::WaitId wait = credentials_->WithToken([this, id](const TokenOutcome& token) {
        const auto found = pending_.find(id);
        if (found == pending_.end()) return;
        // The wait is over, so Cancel and the destructor must not cancel it again.
        found->second.tokenWait = 0;
        if (token.ok) {
            Send(id, token.token);
        } else {
            Fail(id, Error(TranslatorErrorKind::NoToken, token.httpStatus, token.error));
        }
    });
    // If the callback already ran inside WithToken, the request has either failed and gone or been
    // posted with a nonzero http handle. Storing the wait then would leave a stale handle, so it
    // is kept only while the token is still awaited.
    if (const auto found = pending_.find(id); found != pending_.end() && found->second.http == 0)
        found->second.tokenWait = wait;
    return id;
}

// The id must be in pending_, since at() throws otherwise; the token callback has just checked it.
void LanguageTranslatorClient::Send(RequestId id, const std::string& token) {
    Pending& pending = pending_.at(id);
    std::string base = credentials_->ServiceUrl();
    while (!base.empty() && base.back() == '/') base.pop_back();
    net::HttpRequest request;
    request.method = "POST";
    request.url = base + "/v3/translate?version=" + net::UrlEncode(versionDate_);
    request.headers = {{"Authorization", "Bearer " + token},
                       {"Content-Type", "application/json"},
                       {"Accept", "application/json"}};
    // The body is moved out, so an entry can be posted only once.
    request.body = std::move(pending.body);
    request.maxResponseBytes = kMaxReplyBytes;
    // The handle is stored through a reference into pending_ after Send returns, so the response
    // callback must not run inside that call: it erases the entry.
    pending.http = http_.Send(
        std::move(request), [this, id](net::HttpResponse response) { OnResponse(id, std::move(response)); });
}

// Neither callback is run from here. At most one handle is nonzero, because tokenWait is cleared
// before the POST begins.
bool LanguageTranslatorClient::Cancel(RequestId id) {
    const auto found = pending_.find(id);
    if (found == pending_.end()) return false;
    if (found->second.http != 0) http_.Cancel(found->second.http);
    if (found->second.tokenWait != 0) credentials_->CancelWait(found->second.tokenWait);
    pending_.erase(found);
    return true;
}

void LanguageTranslatorClient::OnResponse(RequestId id, net::HttpResponse response) {
    // Without any reply there is no status to parse; a reply with an error status goes on to the
    // parser instead.
    if (!response.HasResponse()) {
        Fail(id, Error(TranslatorErrorKind::Transport, 0, "the request failed: " + response.error));
        return;
    }
    ParsedTranslatorReply parsed = ParseTranslatorReply(response.status, response.body);
    if (!parsed.ok) {
        Fail(id, std::move(parsed.error));
        return;
    }
    const auto found = pending_.find(id);
    if (found == pending_.end()) return;
    // Taking the entry out before the callback lets that callback start or cancel requests, which
    // changes pending_, without disturbing this one.
    Pending done = std::move(found->second);
    pending_.erase(found);
    Log(SinkLevel::Debug, "Language Translator request " + std::to_string(id) + " answered with " +
                              std::to_string(parsed.reply.translations.size()) + " translation(s)");
    if (done.success) done.success(parsed.reply, done.customData);
}

void LanguageTranslatorClient::Fail(RequestId id, TranslatorError error) {
    const auto found = pending_.find(id);
    if (found == pending_.end()) return;
    Pending done = std::move(found->second);
    pending_.erase(found);
    // Redacted once for both the log and the caller's callback, as the text may come from the
    // token service or the transport. credentials_ is set here, because Translate refuses a
    // request without it before adding an entry.
    error.message = credentials_->Redact(std::move(error.message));
    Log(SinkLevel::Warning,
        "Language Translator request " + std::to_string(id) + " failed: " + error.message);
    if (done.failure) done.failure(error, done.customData);
}

void LanguageTranslatorClient::Log(SinkLevel level, const std::string& line) const {
    if (log_) log_(level, credentials_ ? credentials_->Redact(line) : line);
}

}  // namespace oru::cloud

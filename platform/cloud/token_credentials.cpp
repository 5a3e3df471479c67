// Credentials of a cloud service reached with an API key: the key exchanged for a bearer token at the
// token service, kept fresh by renewing it before it expires.
#include "platform/cloud/token_credentials.h"

#include <algorithm>
#include <utility>

#include "platform/cloud/redact.h"
#include "platform/cloud/token_reply.h"
#include "platform/net/url.h"

namespace oru::cloud {
namespace {

// Trades the API key for a bearer token and hands it to callers, either at once or when the
// exchange under way ends. The constructor starts the first exchange; later ones start only inside
// WithToken, so an idle object sends nothing more. OnExchange stores the token with its renewal
// and expiry times, or the failure with a pause, and then answers the queued waits. exchange_
// marks the one request that may be open and keeps a second from starting.
constexpr std::size_t kMaxReplyBytes = 1u << 20;
constexpr std::size_t kTokensRemembered = 4;

}  // namespace

TokenCredentials::TokenCredentials(TokenSettings settings, std::string serviceUrl, net::HttpClient& http,
                                   LogSink log, SteadyNow now)
    : settings_(std::move(settings)),
      serviceUrl_(std::move(serviceUrl)),
      http_(http),
      log_(std::move(log)),
      now_(now ? std::move(now) : SteadyNow([] { return Clock::now(); })) {
    // The key sits at index 0 even when empty, because OnExchange drops old tokens from index 1.
    // It is read from settings_, as the parameter has been moved from.
    secrets_.push_back(settings_.apiKey);
    nextPause_ = settings_.retryAfter;
    if (!settings_.apiKey.empty()) StartExchange();
}

TokenCredentials::~TokenCredentials() {
    // The request's callback holds this, so it must not run once the object is gone.
    if (exchange_) http_.Cancel(*exchange_);
}

bool TokenCredentials::HasTokenData() const {
    return !token_.empty() && now_() < expiresAt_;
}

TokenCredentials::WaitId TokenCredentials::WithToken(std::function<void(const TokenOutcome&)> done) {
    const Clock::time_point now = now_();
    const bool valid = !token_.empty() && now < expiresAt_;
    // A use may start an exchange only with a key, with none open and with the pause after a
    // failure over.
    const bool mayExchange =
        !settings_.apiKey.empty() && !exchange_ && (!retryNotBefore_ || now >= *retryNotBefore_);
    if (valid) {
        if (now >= renewAt_ && mayExchange) StartExchange();
        if (done) done(TokenOutcome{true, token_, 0, {}});
        return 0;
    }
    if (mayExchange) StartExchange();
    if (!exchange_ || waiting_.size() >= kMaxWaiting) {
        TokenOutcome refused;
        if (settings_.apiKey.empty()) {
            refused.error = "no API key is set";
        } else if (exchange_) {
            refused.error = "too many requests are waiting for a token";
        } else {
            refused = lastFailure_;
            refused.error = "no token: " + lastFailure_.error;
        }
        if (done) done(refused);
        return 0;
    }
    // Ids count from 1, so 0 is free to mean that the use was dealt with at once.
    const WaitId id = nextWait_++;
    waiting_.emplace(id, std::move(done));
    waitOrder_.push_back(id);
    return id;
}

bool TokenCredentials::CancelWait(WaitId id) {
    return waiting_.erase(id) > 0;
}

std::string TokenCredentials::Redact(std::string text) const {
    return RedactSecrets(std::move(text), secrets_);
}

void TokenCredentials::StartExchange() {
    net::HttpRequest request;
    request.method = "POST";
    request.url = settings_.tokenUrl;
    request.headers = {{"Content-Type", "application/x-www-form-urlencoded"}, {"Accept", "application/json"}};
    request.body = net::FormEncode(
        {{"grant_type", "urn:ibm:params:oauth:grant-type:apikey"}, {"apikey", settings_.apiKey}});
    request.timeout = settings_.timeout;
    request.maxResponseBytes = kMaxReplyBytes;
    ++exchangesStarted_;
    Log(SinkLevel::Debug, Prefix() + "token exchange " + std::to_string(exchangesStarted_) + ": POST " +
                              net::RedactUrl(settings_.tokenUrl));
    exchange_ = http_.Send(std::move(request),
                           [this](net::HttpResponse response) { OnExchange(std::move(response)); });
}

void TokenCredentials::OnExchange(net::HttpResponse response) {
    // Cleared before any waiting callback runs, so that a use made from one of them can start a
    // new exchange.
    exchange_.reset();
    const Clock::time_point now = now_();
    TokenOutcome outcome;
    if (!response.HasResponse()) {
        outcome.error = "the token service did not answer: " + response.error;
    } else {
        TokenReply read = ParseTokenReply(response.status, response.body);
        if (read.error.empty()) {
            token_ = std::move(read.token);
            secrets_.push_back(token_);
            // Four tokens and the key make five entries; a fifth token makes six, and the oldest
            // one, at index 1, goes.
            if (secrets_.size() > kTokensRemembered + 1) secrets_.erase(secrets_.begin() + 1);
            expiresAt_ = now + read.lifetime;
            // The product is a floating-point duration, hence the cast. A lifetime of 3600 s and a
            // share of 0.8 put the renewal at 2880 s, leaving 720 s in which the old token still
            // works.
            renewAt_ = now + std::chrono::duration_cast<Clock::duration>(read.lifetime * settings_.renewAt);
            retryNotBefore_.reset();
            nextPause_ = settings_.retryAfter;
            Log(SinkLevel::Debug,
                Prefix() + "token exchange " + std::to_string(exchangesStarted_) +
                    " gave a token valid for " +
                    std::to_string(std::chrono::duration_cast<std::chrono::seconds>(read.lifetime).count()) +
                    " s");
            outcome = TokenOutcome{true, token_, response.status, {}};
        } else {
            outcome.httpStatus = response.status;
            outcome.error = std::move(read.error);
        }
    }
    if (!outcome.ok) {
        // Redacted before it is stored, since lastFailure_ is handed to later callers and the text
        // can quote the service.
        outcome.error = Redact(Prefix() + "token exchange failed: " + outcome.error);
        // A token that is still valid stays in use; an expired one is gone.
        if (now >= expiresAt_) token_.clear();
        lastFailure_ = outcome;
        retryNotBefore_ = now + nextPause_;
        Log(SinkLevel::Warning,
            outcome.error + " (next try on a use after " + std::to_string(nextPause_.count()) + " s)");
        // With a first pause of 30 s and a limit of 600 s the pauses run 30, 60, 120, 240, 480,
        // 600 and stay there; a success starts them over.
        nextPause_ = std::min(nextPause_ * 2, settings_.retryAtMost);
        if (!token_.empty()) outcome = TokenOutcome{true, token_, 0, {}};
    }
    // Answer the waits that were there when the exchange ended; a wait cancelled by an earlier
    // answer is skipped.
    std::vector<WaitId> order = std::exchange(waitOrder_, {});
    for (WaitId id : order) {
        auto found = waiting_.find(id);
        if (found == waiting_.end()) continue;
        auto done = std::move(found->second);
        // Taken out before the call, because done may call WithToken or CancelWait and so change
        // the map under the iterator.
        waiting_.erase(found);
        if (done) done(outcome);
    }
}

std::string TokenCredentials::Prefix() const {
    return settings_.serviceName.empty() ? std::string() : settings_.serviceName + " ";
}

void TokenCredentials::Log(SinkLevel level, const std::string& line) const {
    if (log_) log_(level, Redact(line));
}

}  // namespace oru::cloud

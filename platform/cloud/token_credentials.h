// Credentials of a cloud service reached with an API key: the key exchanged for a bearer token at the
// token service, kept fresh by renewing it before it expires.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/base/log_sink.h"
#include "platform/net/http_client.h"

namespace oru::cloud {

struct TokenSettings {
    std::string apiKey;  // empty: no exchange is ever made
    std::string tokenUrl = "https://iam.cloud.ibm.com/identity/token";
    std::string serviceName;  // opens the log lines ("Language Translator token exchange failed: ...")
    std::chrono::milliseconds timeout{30'000};  // per exchange, connect included
    double renewAt = 0.8;                       // of a token's lifetime, when a use starts its renewal
    std::chrono::seconds retryAfter{30};        // first pause after a failed exchange, then doubled
    std::chrono::seconds retryAtMost{600};
};

struct TokenOutcome {
    bool ok = false;
    std::string token;    // the bearer token when ok
    long httpStatus = 0;  // of the failed exchange, 0 when none answered
    std::string error;    // why there is no token; never holds the key or a token
};

using SteadyNow = std::function<std::chrono::steady_clock::time_point()>;

// Main thread only; exchanges run on the HTTP client and end in its Poll().
//
// The first exchange starts when the credentials are made. A token is used until `renewAt` of its
// lifetime; a use after that starts one renewal in the background and still gets the old token while
// it is valid. A use with no valid token waits for the exchange under way (or starts one). A failed
// exchange logs one line and is only tried again on a later use, after a pause that doubles up to
// `retryAtMost`: nothing here retries on its own.
class TokenCredentials {
  public:
    // `http` must outlive the credentials; `now` defaults to the steady clock.
    TokenCredentials(TokenSettings settings, std::string serviceUrl,
                     net::HttpClient& http = net::HttpClient::Shared(), LogSink log = {}, SteadyNow now = {});
    ~TokenCredentials();  // drops the exchange under way and every wait, without calling them
    TokenCredentials(const TokenCredentials&) = delete;
    TokenCredentials& operator=(const TokenCredentials&) = delete;

    // A token is held and has not expired.
    [[nodiscard]] bool HasTokenData() const;
    [[nodiscard]] const std::string& ServiceUrl() const { return serviceUrl_; }
    [[nodiscard]] bool Exchanging() const { return exchange_.has_value(); }
    [[nodiscard]] std::size_t ExchangesStarted() const { return exchangesStarted_; }

    using WaitId = std::uint64_t;
    // Hands a valid token (or why there is none) to `done`: at once when it can (answering 0), else
    // when the exchange under way ends, in the HTTP client's Poll() (answering an id for CancelWait).
    WaitId WithToken(std::function<void(const TokenOutcome&)> done);
    bool CancelWait(WaitId id);

    // The text with the key and every token these credentials have held taken out.
    [[nodiscard]] std::string Redact(std::string text) const;

    // At most this many uses wait for one exchange; more are refused at once.
    static constexpr std::size_t kMaxWaiting = 256;

  private:
    using Clock = std::chrono::steady_clock;
    void StartExchange();
    void OnExchange(net::HttpResponse response);
    void Log(SinkLevel level, const std::string& line) const;
    [[nodiscard]] std::string Prefix() const;

    TokenSettings settings_;
    std::string serviceUrl_;
    net::HttpClient& http_;
    LogSink log_;
    SteadyNow now_;

    std::string token_;
    Clock::time_point renewAt_{}, expiresAt_{};
    std::vector<std::string> secrets_;  // the key and the latest tokens
    std::optional<net::RequestId> exchange_;
    std::size_t exchangesStarted_ = 0;
    std::optional<Clock::time_point> retryNotBefore_;
    std::chrono::seconds nextPause_{0};
    TokenOutcome lastFailure_;

    WaitId nextWait_ = 1;
    std::unordered_map<WaitId, std::function<void(const TokenOutcome&)>> waiting_;
    std::vector<WaitId> waitOrder_;  // answered in the order they asked
};

}  // namespace oru::cloud

// Fake IAM token service on 127.0.0.1: checks the API-key exchange as the real one does, hands out
// bearer tokens with a settable lifetime, and can refuse, stall or send garbage.
#pragma once

#include <chrono>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "tests/fakes/fake_http_server.h"

namespace oru::fakes {

class FakeTokenService {
  public:
    static constexpr const char* kPath = "/identity/token";
    static constexpr const char* kGrantType = "urn:ibm:params:oauth:grant-type:apikey";

    explicit FakeTokenService(std::string validKey = "test-api-key");

    [[nodiscard]] bool Start() { return http_.Start(); }
    void Stop() { http_.Stop(); }
    [[nodiscard]] std::string BaseUrl() const { return http_.BaseUrl(); }
    [[nodiscard]] std::string TokenUrl() const { return http_.BaseUrl() + kPath; }
    [[nodiscard]] FakeHttpServer& Http() { return http_; }

    // "expires_in" of the tokens handed out from now on (the real service: 3600).
    void SetLifetime(std::chrono::seconds lifetime);
    // Tokens are this text followed by their number (1, 2, ...).
    void SetTokenPrefix(std::string prefix);
    // Replies for the next exchanges, whatever they ask; after them the checks and a token.
    void QueueReply(FakeReply reply);
    // Every exchange from now on stalls (until Stop or ReleaseStalls).
    void StallAll(bool on);

    [[nodiscard]] static FakeReply KeyNotFound();  // 400 BXNIM0415E

    // Handed out by this service and not expired (by the steady clock).
    [[nodiscard]] bool IsValid(const std::string& token) const;
    [[nodiscard]] std::vector<std::string> Issued() const;
    [[nodiscard]] std::vector<RecordedRequest> Requests() const { return http_.Requests(); }

  private:
    FakeReply Handle(const RecordedRequest& request);

    std::string validKey_;
    mutable std::mutex mutex_;
    std::chrono::seconds lifetime_{3600};
    std::string prefix_ = "fake-bearer-token-";
    bool stallAll_ = false;
    std::deque<FakeReply> queued_;
    std::vector<std::string> issued_;
    std::map<std::string, std::chrono::steady_clock::time_point> expiry_;
    FakeHttpServer http_;  // last: stops (and joins its handlers) before the rest goes
};

// Decodes an application/x-www-form-urlencoded body ("+" is a space).
[[nodiscard]] FakeHeaders DecodeForm(const std::string& body);

}  // namespace oru::fakes

// Fake Cloud Translation v2 service on 127.0.0.1: checks requests as the real one does, answers
// scripted translations or the service's real error bodies, and can stall or send garbage.
#pragma once

#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "tests/fakes/fake_http_server.h"

namespace oru::fakes {

struct FakeTranslation {
    std::string translatedText;
    std::string detectedSourceLanguage;  // sent only when not empty
    std::string model;                   // sent only when not empty
};

// What one accepted request asked for.
struct TranslateCall {
    std::vector<std::string> q;
    std::string source;  // empty when absent
    std::string target;
    std::string format;
    std::string model;
};

class FakeTranslationServer {
  public:
    static constexpr const char* kPath = "/language/translate/v2";

    explicit FakeTranslationServer(std::string validKey = "test-key");

    [[nodiscard]] bool Start() { return http_.Start(); }
    void Stop() { http_.Stop(); }
    [[nodiscard]] std::string BaseUrl() const { return http_.BaseUrl(); }
    [[nodiscard]] FakeHttpServer& Http() { return http_; }

    // Replies for the next requests that pass the checks, in order; after them the translator.
    void QueueTranslations(std::vector<FakeTranslation> translations);
    void QueueReply(FakeReply reply);  // any status, body, stall, drop or garbage
    // The default answer: one translation per "q" entry; by default "[target] q".
    void SetTranslator(std::function<std::string(const TranslateCall&, const std::string& q)> translator);

    // The service's error bodies, as the real service sends them.
    [[nodiscard]] static FakeReply ErrorReply(int code, const std::string& message, const std::string& status,
                                              const std::string& reason, const std::string& domain = "global",
                                              const std::string& infoReason = "");
    [[nodiscard]] static FakeReply BadKey();                 // 400 INVALID_ARGUMENT, API_KEY_INVALID
    [[nodiscard]] static FakeReply MissingKey();             // 403 PERMISSION_DENIED
    [[nodiscard]] static FakeReply UserRateLimitExceeded();  // 403 userRateLimitExceeded
    [[nodiscard]] static FakeReply DailyLimitExceeded();     // 403 dailyLimitExceeded
    [[nodiscard]] static FakeReply ResourceExhausted();      // 429 RESOURCE_EXHAUSTED
    [[nodiscard]] static FakeReply InvalidValue();           // 400 "Invalid Value" (bad language)

    [[nodiscard]] std::vector<RecordedRequest> Requests() const { return http_.Requests(); }
    [[nodiscard]] std::vector<TranslateCall> Calls() const;  // the requests that passed the checks

  private:
    FakeReply Handle(const RecordedRequest& request);

    std::string validKey_;
    mutable std::mutex mutex_;
    std::deque<FakeReply> queued_;
    std::vector<TranslateCall> calls_;
    std::function<std::string(const TranslateCall&, const std::string&)> translator_;
    FakeHttpServer http_;  // last: stops (and joins its handlers) before the rest goes
};

}  // namespace oru::fakes

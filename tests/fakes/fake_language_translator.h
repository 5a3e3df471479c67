// Fake Language Translator v3 service on 127.0.0.1: checks the bearer token, the version date, the
// body and the model id as the real one does, and answers scripted translations or its error bodies.
#pragma once

#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "tests/fakes/fake_http_server.h"

namespace oru::fakes {

// What one accepted request asked for.
struct LanguageTranslatorCall {
    std::vector<std::string> text;
    std::string modelId;
    std::string version;
    std::string token;
};

class FakeLanguageTranslator {
  public:
    explicit FakeLanguageTranslator(std::string instancePath = "/instances/fake-instance");

    [[nodiscard]] bool Start() { return http_.Start(); }
    void Stop() { http_.Stop(); }
    // The service address a client is given: host and instance path.
    [[nodiscard]] std::string ServiceUrl() const { return http_.BaseUrl() + instancePath_; }
    [[nodiscard]] std::string TranslatePath() const { return instancePath_ + "/v3/translate"; }
    [[nodiscard]] FakeHttpServer& Http() { return http_; }

    // Which bearer tokens pass; by default only "test-token".
    void AcceptTokens(std::function<bool(const std::string&)> valid);
    // Replies for the next requests that pass the checks, in order; after them the translator.
    void QueueTranslations(std::vector<std::string> translations);
    void QueueReply(FakeReply reply);  // any status, body, stall, drop or garbage
    // The default answer, one per text; by default "[model] text".
    void SetTranslator(
        std::function<std::string(const std::string& model, const std::string& text)> translate);

    [[nodiscard]] static FakeReply ErrorReply(int code, const std::string& error);
    [[nodiscard]] static FakeReply ModelNotFound();  // 404
    [[nodiscard]] static FakeReply Unauthorized();   // 401, as the gateway sends it

    [[nodiscard]] std::vector<RecordedRequest> Requests() const { return http_.Requests(); }
    [[nodiscard]] std::vector<LanguageTranslatorCall> Calls() const;

  private:
    FakeReply Handle(const RecordedRequest& request);

    std::string instancePath_;
    mutable std::mutex mutex_;
    std::function<bool(const std::string&)> valid_;
    std::deque<FakeReply> queued_;
    std::vector<LanguageTranslatorCall> calls_;
    std::function<std::string(const std::string&, const std::string&)> translate_;
    FakeHttpServer http_;  // last: stops (and joins its handlers) before the rest goes
};

}  // namespace oru::fakes

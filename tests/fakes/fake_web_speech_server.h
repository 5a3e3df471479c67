// Fake web text-to-speech endpoint on 127.0.0.1: GET /translate_tts?tl=LANGUAGE&q=TEXT answered with
// a real MP3 (a tone made by sox and lame when the fake starts), every query checked and recorded.
#pragma once

#include <cstdint>
#include <deque>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include "tests/fakes/fake_http_server.h"

namespace oru::fakes {

// One request that passed the checks.
struct WebSpeechCall {
    std::string query;     // the query exactly as sent
    std::string language;  // tl
    std::string text;      // q, percent-decoded
};

class FakeWebSpeechServer {
  public:
    static constexpr const char* kPath = "/translate_tts";

    FakeWebSpeechServer();
    ~FakeWebSpeechServer();
    FakeWebSpeechServer(const FakeWebSpeechServer&) = delete;
    FakeWebSpeechServer& operator=(const FakeWebSpeechServer&) = delete;

    // Makes the MP3 and listens; false, with Problem() saying why, when sox or lame fail or no port
    // can be had.
    [[nodiscard]] bool Start();
    void Stop() { http_.Stop(); }
    [[nodiscard]] const std::string& Problem() const { return problem_; }
    [[nodiscard]] std::string BaseUrl() const { return http_.BaseUrl(); }
    [[nodiscard]] FakeHttpServer& Http() { return http_; }

    // Replies for the next requests that pass the checks, in order; after them the MP3 again.
    void QueueReply(FakeReply reply);
    // The MP3 every accepted request gets (empty before Start).
    [[nodiscard]] const std::vector<std::uint8_t>& Mp3() const { return mp3_; }

    // A query is accepted when it is "tl=LANGUAGE&q=VALUE" with LANGUAGE letters (and "-") and VALUE
    // made only of A-Z a-z 0-9 - . _ ~ and %XX escapes; anything else gets 400 and is not a call.
    [[nodiscard]] std::vector<WebSpeechCall> Calls() const;
    [[nodiscard]] std::vector<RecordedRequest> Requests() const { return http_.Requests(); }

  private:
    FakeReply Handle(const RecordedRequest& request);

    std::filesystem::path work_;
    std::string problem_;
    std::vector<std::uint8_t> mp3_;
    mutable std::mutex mutex_;
    std::deque<FakeReply> queue_;
    std::vector<WebSpeechCall> calls_;
    FakeHttpServer http_;  // last: stops (and joins its handlers) before the rest goes
};

}  // namespace oru::fakes

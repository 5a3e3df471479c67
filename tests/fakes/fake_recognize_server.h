// Fake Speech to Text recognize endpoint on 127.0.0.1 (plain ws): checks the start message, counts the
// audio, and answers with scripted results, errors and closes; can also stay silent or drop the line.
#pragma once

#include <atomic>
#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace oru::fakes {

class FakeRecognizeServer {
  public:
    static constexpr const char* kPath = "/v1/recognize";
    static constexpr const char* kContentType = "audio/l16;rate=22050;channels=1;endianness=little-endian";

    FakeRecognizeServer();
    ~FakeRecognizeServer();
    FakeRecognizeServer(const FakeRecognizeServer&) = delete;
    FakeRecognizeServer& operator=(const FakeRecognizeServer&) = delete;

    [[nodiscard]] bool Start();
    void Stop();
    // "ws://127.0.0.1:PORT" (the service address; the client adds kPath).
    [[nodiscard]] std::string BaseUrl() const;

    // A step of the script: once the connection's audio reaches `afterAudioBytes`, send `text`
    // (when not empty), then close with `closeCode` (when not 0) or drop the TCP line (`drop`).
    struct Step {
        std::size_t afterAudioBytes = 0;
        std::string text;
        int closeCode = 0;
        bool drop = false;
    };
    void Script(std::vector<Step> steps);
    // Accept TCP connections and never answer the upgrade.
    void SetSilent(bool silent);

    // What the connections brought, all of them together.
    [[nodiscard]] std::vector<std::string> Targets() const;        // request targets with their queries
    [[nodiscard]] std::vector<std::string> StartMessages() const;  // first text frames
    [[nodiscard]] std::vector<std::string> Problems() const;       // what the checks of the start found wrong
    [[nodiscard]] std::size_t AudioBytes() const;
    [[nodiscard]] std::size_t AudioFrames() const;
    [[nodiscard]] std::string Audio() const;
    [[nodiscard]] int StopActions() const;
    [[nodiscard]] std::vector<int> CloseCodes() const;  // the client's close frames
    [[nodiscard]] int Connections() const;

    // Results messages in the service's form.
    [[nodiscard]] static std::string Result(int index, bool final,
                                            const std::vector<std::pair<std::string, double>>& alternatives);

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace oru::fakes

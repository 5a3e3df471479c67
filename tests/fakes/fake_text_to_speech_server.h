// Fake Text-to-Speech v1 service on 127.0.0.1: checks requests as the real one does, lists scripted
// voices, and answers real speech (espeak-ng, resampled by sox) as LINEAR16 WAV, or errors,
// stalls and garbage.
#pragma once

#include <deque>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "tests/fakes/fake_http_server.h"

namespace oru::fakes {

struct FakeVoice {
    std::vector<std::string> languageCodes;
    std::string name;
    std::string ssmlGender;  // "MALE", "FEMALE", "NEUTRAL", "SSML_VOICE_GENDER_UNSPECIFIED"
    int naturalSampleRateHertz = 24000;
};

// What one accepted synthesis asked for.
struct SynthesizeCall {
    std::string text;  // input.text or input.ssml
    bool ssml = false;
    std::string languageCode, name, ssmlGender;
    std::string audioEncoding;
    double speakingRate = 1, pitch = 0, volumeGainDb = 0;
    int sampleRateHertz = 0;
    std::string body;  // as sent
};

class FakeTextToSpeechServer {
  public:
    static constexpr const char* kVoicesPath = "/v1/voices";
    static constexpr const char* kSynthesizePath = "/v1/text:synthesize";

    explicit FakeTextToSpeechServer(std::string validKey = "test-key");
    ~FakeTextToSpeechServer();

    [[nodiscard]] bool Start() { return http_.Start(); }
    void Stop() { http_.Stop(); }
    [[nodiscard]] std::string BaseUrl() const { return http_.BaseUrl(); }
    [[nodiscard]] FakeHttpServer& Http() { return http_; }

    // The voices listed (by default a few of en-US and vi-VN, Wavenet and Standard, both genders).
    void SetVoices(std::vector<FakeVoice> voices);
    [[nodiscard]] static std::vector<FakeVoice> DefaultVoices();
    // Replies for the next requests that pass the checks, in order; after them the real answer.
    void QueueVoicesReply(FakeReply reply);
    void QueueSynthesizeReply(FakeReply reply);
    // Each synthesis answer is held back this long (so that replies can be made to cross).
    void SetSynthesizeDelay(std::chrono::milliseconds delay);

    [[nodiscard]] static FakeReply ErrorReply(int code, const std::string& message,
                                              const std::string& status);
    [[nodiscard]] static FakeReply AudioReply(const std::vector<std::uint8_t>& audio);  // {"audioContent":…}

    // Speech as the fake makes it: espeak-ng for the voice's language, resampled by sox to
    // `sampleRateHertz` (0: espeak's own 22,050 Hz). Empty when the tools fail.
    [[nodiscard]] std::vector<std::uint8_t> Speak(const SynthesizeCall& call);

    [[nodiscard]] std::vector<RecordedRequest> Requests() const { return http_.Requests(); }
    [[nodiscard]] std::vector<SynthesizeCall> SynthesizeCalls() const;
    [[nodiscard]] std::vector<std::string> VoicesCalls() const;  // languageCode of each accepted list

  private:
    FakeReply HandleVoices(const RecordedRequest& request);
    FakeReply HandleSynthesize(const RecordedRequest& request);
    [[nodiscard]] std::optional<FakeReply> CheckKey(const RecordedRequest& request) const;

    std::string validKey_;
    std::filesystem::path work_;
    mutable std::mutex mutex_;
    std::vector<FakeVoice> voices_;
    std::deque<FakeReply> voicesQueue_, synthesizeQueue_;
    std::chrono::milliseconds synthesizeDelay_{0};
    std::vector<SynthesizeCall> synthesizeCalls_;
    std::vector<std::string> voicesCalls_;
    unsigned files_ = 0;
    FakeHttpServer http_;  // last: stops (and joins its handlers) before the rest goes
};

}  // namespace oru::fakes

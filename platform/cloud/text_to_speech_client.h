// Client of the Text-to-Speech v1 voices.list and text:synthesize methods: outcomes raised as
// events in the frame loop (inside the HTTP client's Poll()); replies decoded into clips.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/base/log_sink.h"
#include "platform/cloud/handler_list.h"
#include "platform/cloud/text_to_speech_reply.h"
#include "platform/cloud/text_to_speech_settings.h"
#include "platform/media/audio_clip.h"
#include "platform/net/http_client.h"

namespace oru::cloud {

using SpeechRequestId = std::uint64_t;

// The "voice" object of a synthesis.
struct VoiceSelection {
    std::string languageCode;
    std::string name;
    SsmlVoiceGender ssmlGender = SsmlVoiceGender::SSML_VOICE_GENDER_UNSPECIFIED;
};

struct SynthesizeRequest {
    std::string text;  // sent as "input.ssml" when ssml is set, else as "input.text"
    bool ssml = false;
    VoiceSelection voice;
    double pitch = 0;         // semitones, [-20, 20]
    double speakingRate = 1;  // [0.25, 4]
    int sampleRateHertz = 0;  // 0: not sent (the voice's own rate)
};

struct VoicesSuccess {
    SpeechRequestId id = 0;
    std::string languageCode;
    std::vector<Voice> voices;  // in the reply's order; empty for a language without voices
};

struct VoicesFailure {
    SpeechRequestId id = 0;
    std::string languageCode;
    SpeechError error;
};

struct SynthesizeSuccess {
    SpeechRequestId id = 0;
    std::shared_ptr<media::AudioClip> clip;  // the decoded LINEAR16 reply
};

struct SynthesizeFailure {
    SpeechRequestId id = 0;
    SpeechError error;
};

// Main thread only. Every request ends in exactly one event unless it is cancelled first: one
// refused before sending (no key, invalid UTF-8) before the call returns, one sent in a later
// Poll() of the HTTP client. Several requests may be in flight; each is raised as it ends.
class TextToSpeechClient {
  public:
    explicit TextToSpeechClient(TextToSpeechSettings settings = {},
                                net::HttpClient& http = net::HttpClient::Shared(), LogSink log = {});
    ~TextToSpeechClient();  // cancels what is under way: no event after this
    TextToSpeechClient(const TextToSpeechClient&) = delete;
    TextToSpeechClient& operator=(const TextToSpeechClient&) = delete;

    // The instance the whole run shares: settings from the environment, polled through
    // net::HttpClient::Shared().
    [[nodiscard]] static TextToSpeechClient& Shared();

    void Configure(TextToSpeechSettings settings);  // for requests sent from now on
    [[nodiscard]] const TextToSpeechSettings& Settings() const { return settings_; }
    void SetLogSink(LogSink log) { log_ = std::move(log); }

    // Handlers run on the main thread in subscription order; they may send, cancel and
    // (un)subscribe. An exception a handler throws leaves through the Poll() that raised it.
    SubscriptionId OnVoicesSuccess(std::function<void(const VoicesSuccess&)> handler);
    SubscriptionId OnVoicesFailure(std::function<void(const VoicesFailure&)> handler);
    SubscriptionId OnSynthesizeSuccess(std::function<void(const SynthesizeSuccess&)> handler);
    SubscriptionId OnSynthesizeFailure(std::function<void(const SynthesizeFailure&)> handler);
    bool Unsubscribe(SubscriptionId id);

    // GET /v1/voices?key=KEY&languageCode=CODE (every voice when the code is empty).
    SpeechRequestId ListVoices(const std::string& languageCode);
    // POST /v1/text:synthesize?key=KEY, LINEAR16 at 0 dB gain.
    SpeechRequestId Synthesize(const SynthesizeRequest& request);
    bool Cancel(SpeechRequestId id);
    [[nodiscard]] std::size_t InFlight() const { return inFlight_.size(); }

  private:
    void Send(SpeechRequestId id, net::HttpRequest request, std::function<void(net::HttpResponse)> done);
    void FailVoices(SpeechRequestId id, const std::string& languageCode, SpeechError error);
    void FailSynthesize(SpeechRequestId id, SpeechError error);
    [[nodiscard]] std::optional<SpeechError> Refusal(const std::vector<const std::string*>& texts) const;
    [[nodiscard]] std::string Endpoint(const std::string& path) const;
    void Log(SinkLevel level, const std::string& line) const;
    [[nodiscard]] std::string Scrub(std::string text) const;

    TextToSpeechSettings settings_;
    std::vector<std::string> keys_;  // every key this client has held, kept out of all its texts
    net::HttpClient& http_;
    LogSink log_;
    SpeechRequestId nextId_ = 1;
    SubscriptionId nextSubscription_ = 1;
    std::unordered_map<SpeechRequestId, net::RequestId> inFlight_;
    HandlerList<VoicesSuccess> onVoicesSuccess_;
    HandlerList<VoicesFailure> onVoicesFailure_;
    HandlerList<SynthesizeSuccess> onSynthesizeSuccess_;
    HandlerList<SynthesizeFailure> onSynthesizeFailure_;
};

}  // namespace oru::cloud

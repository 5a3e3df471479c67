// Client of the Speech to Text streaming recognition: audio blocks to the recognize WebSocket,
// results, speaker labels and errors back to the caller's handlers in the frame loop.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/log_sink.h"
#include "platform/cloud/token_credentials.h"
#include "platform/media/audio_clip.h"

namespace oru::net {
class WebSocketClient;
}

namespace oru::cloud {

struct SpeechAlternative {
    std::string transcript;
    double confidence = 0;  // the service gives it only for the best alternative of a final result
};
struct SpeechKeyword {
    std::string keyword, normalizedText;
    double confidence = 0, startTime = 0, endTime = 0;
};
struct SpeechWordAlternatives {
    double startTime = 0, endTime = 0;
    std::vector<std::pair<std::string, double>> words;  // word, confidence
};
struct SpeechResult {
    bool final = false;
    std::vector<SpeechAlternative> alternatives;
    std::vector<SpeechKeyword> keywords;
    std::vector<SpeechWordAlternatives> wordAlternatives;
};
struct SpeechRecognitionEvent {
    int resultIndex = 0;
    std::vector<SpeechResult> results;
};
struct SpeakerLabel {
    int speaker = 0;
    double from = 0, to = 0, confidence = 0;
    bool final = false;
};
struct SpeakerRecognitionEvent {
    std::vector<SpeakerLabel> labels;
};

// One block of recorded audio and its peak level (for the silence detection).
struct AudioBlock {
    std::shared_ptr<media::AudioClip> clip;
    float maxLevel = 0;
};

// Parses one text message of the service into its kind; nullopt fields when absent.
struct RecognizeMessage {
    bool valid = false;  // a JSON object
    std::optional<std::string> error;
    std::optional<std::string> state;
    std::optional<SpeechRecognitionEvent> results;
    std::optional<SpeakerRecognitionEvent> speakers;
};
[[nodiscard]] RecognizeMessage ParseRecognizeMessage(const std::string& text);

// 16-bit little-endian PCM of a clip's first channel, clamped to [-1, 1].
[[nodiscard]] std::string ToLinear16(const media::AudioClip& clip);

// Main thread only. Handlers run inside the WebSocket loop's Poll() (the frame loop).
//
// Every way a listening session can end on its own (refused or lost connection, TLS failure, no
// answer in time, a service error, a malformed message, a close by the service, a full queue of unsent
// blocks) reaches the error handler exactly once and ends listening; blocks handed over while not
// listening are dropped.
class SpeechToTextClient {
  public:
    using RecognizeHandler =
        std::function<void(const SpeechRecognitionEvent&, const std::string& customData)>;
    using SpeakerHandler = std::function<void(const SpeakerRecognitionEvent&, const std::string& customData)>;
    using ErrorHandler = std::function<void(const std::string& message)>;

    static constexpr const char* kDefaultUrl = "https://api.us-south.speech-to-text.watson.cloud.ibm.com";

    explicit SpeechToTextClient(std::shared_ptr<TokenCredentials> credentials, LogSink log = {});
    ~SpeechToTextClient();  // drops the connection: no handler runs after this
    SpeechToTextClient(const SpeechToTextClient&) = delete;
    SpeechToTextClient& operator=(const SpeechToTextClient&) = delete;

    // Settings, read when listening starts.
    std::string RecognizeModel = "en-US_BroadbandModel";
    bool DetectSilence = true;
    bool EnableWordConfidence = false;
    bool EnableTimestamps = false;
    float SilenceThreshold = 0.03f;
    int MaxAlternatives = 1;
    bool EnableInterimResults = false;
    ErrorHandler OnError;
    int InactivityTimeout = 30;
    bool ProfanityFilter = true;
    bool SmartFormatting = false;
    bool SpeakerLabels = false;
    std::optional<float> WordAlternativesThreshold;
    bool StreamMultipart = false;      // for one-shot recognition; streaming ignores it
    std::size_t MaxQueuedBlocks = 16;  // unsent blocks past this drop the oldest (8 s of half-seconds)
    std::size_t SilentBlocksBeforeCut = 2;
    std::chrono::milliseconds ConnectTimeout{
        10'000};  // connect, TLS and upgrade together  // silent blocks still sent before sending pauses

    // Connects (after the token) and sends the start message. False when already listening.
    bool StartListening(RecognizeHandler onRecognize, SpeakerHandler onSpeaker = {},
                        std::string customData = {});
    // Sends the stop action and closes. False when not listening.
    bool StopListening();
    [[nodiscard]] bool IsListening() const { return listening_; }
    // Hands over one block; false when it was dropped (not listening, or silence cut).
    bool OnListen(const AudioBlock& block);

    // The start message of the settings above (for tests and tools).
    [[nodiscard]] std::string StartMessage() const;
    // The recognize address without the token: ws(s)://host/instances/.../v1/recognize?model=...
    [[nodiscard]] std::string RecognizeUrl() const;

    [[nodiscard]] std::size_t BlocksSent() const { return blocksSent_; }
    [[nodiscard]] std::size_t BlocksDropped() const { return blocksDropped_; }

  private:
    void Connect(const TokenOutcome& outcome);
    void OnText(const std::string& text);
    void Fail(const std::string& message);
    void Log(SinkLevel level, const std::string& line) const;

    std::shared_ptr<TokenCredentials> credentials_;
    LogSink log_;
    std::unique_ptr<net::WebSocketClient> socket_;
    std::vector<std::unique_ptr<net::WebSocketClient>> closing_;  // stopped, waiting to be let go
    RecognizeHandler onRecognize_;
    SpeakerHandler onSpeaker_;
    std::string customData_;
    TokenCredentials::WaitId tokenWait_ = 0;
    bool listening_ = false;
    std::size_t silentRun_ = 0;
    bool queueReported_ = false;
    std::size_t blocksSent_ = 0, blocksDropped_ = 0;
};

}  // namespace oru::cloud

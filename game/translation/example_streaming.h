// Voice input: the microphone recorded without end, streamed in half-second blocks to the speech
// recognizer, every transcript handed to the translator front.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/translation/language_translator_demo.h"
#include "platform/cloud/speech_to_text_client.h"
#include "platform/engine/component.h"
#include "platform/engine/ui/widgets.h"
#include "platform/media/audio_clip.h"

namespace oru::game {

// The recording calls the component makes; the device microphone unless a test puts its own.
struct MicrophoneCalls {
    std::function<std::shared_ptr<media::AudioClip>(const std::string& device, bool loop, int seconds,
                                                    int hz)>
        start;
    std::function<void(const std::string& device)> end;
    std::function<int(const std::string& device)> position;
    std::function<bool(const std::string& device)> isRecording;
    std::function<std::vector<std::string>()> devices;
    [[nodiscard]] static MicrophoneCalls Device();
};

class ExampleStreaming : public Behaviour {
  private:
    std::string _serviceUrl;

  public:
    Ref<Text> ResultsField;

  private:
    std::string _iamApikey;  // setting: never shown or logged
    std::string _recognizeModel;
    std::uint64_t _recordingRoutine = 0;
    std::string _microphoneID;
    std::shared_ptr<media::AudioClip> _recording;
    int _recordingBufferSize = 1;
    int _recordingHZ = 22050;
    std::unique_ptr<cloud::SpeechToTextClient> _service;

  public:
    Ref<LanguageTranslatorDemo> languageTranslatorDemo;

    ExampleStreaming();
    ~ExampleStreaming() override;

    void Start() override;
    void OnDestroy() override;

    [[nodiscard]] bool Active() const;
    void Active(bool value);
    void StartRecording();
    void StopRecording();

    void OnRecognize(const cloud::SpeechRecognitionEvent& result, const std::string& customData);
    void OnRecognizeSpeaker(const cloud::SpeakerRecognitionEvent& result, const std::string& customData);
    void OnError(const std::string& error);

    // Settings: the service instance's address and key, the model, and the token service.
    static constexpr const char* kUrlSetting = "speech_to_text.url";
    static constexpr const char* kKeySetting = "speech_to_text.key";
    static constexpr const char* kModelSetting = "speech_to_text.model";
    static constexpr const char* kTokenUrlSetting = "speech_to_text.token_url";
    static constexpr const char* kDefaultModel = "en-US_BroadbandModel";

    // For tests and tools.
    MicrophoneCalls microphone = MicrophoneCalls::Device();
    std::function<void(const cloud::AudioBlock&)> onBlock;  // each block as it is handed over
    std::function<void(const std::string&)> onTranscript;   // each text as it goes to Translate
    [[nodiscard]] cloud::SpeechToTextClient* Service() const { return _service.get(); }
    [[nodiscard]] bool Recording() const { return _recordingRoutine != 0; }
    // The larger of the smallest sample's magnitude and the largest sample.
    [[nodiscard]] static float PeakLevel(const std::vector<float>& samples);

  private:
    Routine CreateService();
    Routine RecordingHandler();
    std::string _tokenUrl;
};

}  // namespace oru::game

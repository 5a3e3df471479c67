// Voice input: the microphone recorded without end, streamed in half-second blocks to the speech
// recognizer, every transcript handed to the translator front.
#include "game/translation/example_streaming.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <utility>

#include "game/core/game_log_sink.h"
#include "platform/cloud/cloud_log.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/media/microphone.h"
#include "platform/net/http_client.h"

namespace oru::game {

// Records the microphone into a looping clip and turns the speech in it into transcripts for the
// translator. Start launches a routine that waits for an access token, builds the recognizer,
// begins listening and then starts a second routine for recording. That routine cuts the clip into
// halves and passes each finished half to the recognizer, whose results come back through
// OnRecognize. _recordingRoutine is nonzero while recording is on, and _service stays null until
// the token has arrived. The device is reached through a table of calls, which this function binds
// to the shared microphone, so another table can take its place.
MicrophoneCalls MicrophoneCalls::Device() {
    return {[](const std::string& d, bool loop, int seconds, int hz) {
                return media::Microphone::Shared().Start(d, loop, seconds, hz);
            },
            [](const std::string& d) { media::Microphone::Shared().End(d); },
            [](const std::string& d) { return media::Microphone::Shared().GetPosition(d); },
            [](const std::string& d) { return media::Microphone::Shared().IsRecording(d); },
            [] { return media::Microphone::Shared().Devices(); }};
}

ExampleStreaming::ExampleStreaming() {
    // Without a running engine there are no settings to read, and only the token address gets a
    // value here.
    if (Engine* engine = Engine::TryCurrent()) {
        const Settings& config = engine->Config();
        _serviceUrl = config.Get(kUrlSetting);
        _iamApikey = config.Get(kKeySetting);
        _recognizeModel = config.Get(kModelSetting);
        _tokenUrl = config.Get(kTokenUrlSetting, cloud::TokenSettings{}.tokenUrl);
    } else {
        _tokenUrl = cloud::TokenSettings{}.tokenUrl;
    }
}

ExampleStreaming::~ExampleStreaming() = default;

void ExampleStreaming::Start() {
    const Engine& engine = Engine::Current();
    // The log outputs are installed before the routine starts, so that its first lines already
    // have somewhere to go.
    cloud::CloudLog::Shared().InstallDefaultOutputs(engine.App().persistentDataPath, engine.App().productName,
                                                    2, cloud::CloudLogLevel::Status);
    StartRoutine(CreateService());
}

void ExampleStreaming::OnDestroy() {
    // Nothing may go on hearing the player once the scene that asked for it is gone.
    StopRecording();
    // Comes after StopRecording so that no new block is produced for a recognizer that is shutting
    // down. It does nothing when the service was never created.
    Active(false);
}

Routine ExampleStreaming::CreateService() {
    // Checked first, because without a key the wait for a token below could not succeed.
    if (_iamApikey.empty()) throw std::runtime_error("Plesae provide IAM ApiKey for the service.");
    cloud::TokenSettings tokenOptions;
    tokenOptions.apiKey = _iamApikey;
    tokenOptions.tokenUrl = _tokenUrl;
    tokenOptions.serviceName = "Speech to Text";
    // The credentials are polled once a frame, which keeps the game running while the token
    // request is under way.
    auto credentials = std::make_shared<cloud::TokenCredentials>(tokenOptions, _serviceUrl,
                                                                 net::HttpClient::Shared(), GameLogSink());
    while (!credentials->HasTokenData()) co_await NextFrame{};
    // The client takes over the credentials only once they hold a token. Until this line
    // Active(true) has no effect, since it returns on a null service.
    _service = std::make_unique<cloud::SpeechToTextClient>(std::move(credentials), GameLogSink());
    _service->StreamMultipart = true;
    // Listening is switched on before recording, so the recognizer is set up before the first
    // block can reach it.
    Active(true);
    StartRecording();
}

bool ExampleStreaming::Active() const {
    return _service && _service->IsListening();
}

void ExampleStreaming::Active(bool value) {
    if (!_service) return;
    // Options are applied only on the change from idle to listening. Setting Active(true) again
    // while listening changes nothing, so a new model takes effect after the next stop and start.
    if (value && !_service->IsListening()) {
        _service->RecognizeModel = _recognizeModel.empty() ? kDefaultModel : _recognizeModel;
        _service->DetectSilence = true;
        _service->EnableWordConfidence = true;
        _service->EnableTimestamps = true;
        _service->SilenceThreshold = 0.01f;
        _service->MaxAlternatives = 0;
        _service->EnableInterimResults = true;
        // The callbacks hold a plain this pointer, so the service must not call them after this
        // object is gone.
        _service->OnError = [this](const std::string& message) { OnError(message); };
        _service->InactivityTimeout = -1;
        _service->ProfanityFilter = false;
        _service->SmartFormatting = true;
        _service->SpeakerLabels = false;
        _service->WordAlternativesThreshold.reset();
        _service->StartListening(
            [this](const cloud::SpeechRecognitionEvent& e, const std::string& d) { OnRecognize(e, d); },
            [this](const cloud::SpeakerRecognitionEvent& e, const std::string& d) {
                OnRecognizeSpeaker(e, d);
            });
    } else if (!value && _service->IsListening()) {
        _service->StopListening();
    }
}

void ExampleStreaming::StartRecording() {
    // A nonzero id means a recording routine already exists; a second one would send the same
    // audio twice.
    if (_recordingRoutine != 0) return;
    _recordingRoutine = StartRoutine(RecordingHandler());
}

void ExampleStreaming::StopRecording() {
    // Makes repeated calls harmless, for instance OnDestroy after the handler has already stopped
    // itself on a lost microphone.
    if (_recordingRoutine == 0) return;
    microphone.end(_microphoneID);
    StopRoutine(_recordingRoutine);
    // The zero ends the handler's loop and lets StartRecording start a new routine.
    _recordingRoutine = 0;
}

float ExampleStreaming::PeakLevel(const std::vector<float>& samples) {
    if (samples.empty()) return 0;
    const auto [low, high] = std::minmax_element(samples.begin(), samples.end());
    // The loudest sample may lie on the negative side: with a low of -0.6 and a high of 0.4 the
    // peak is 0.6.
    return std::max(std::abs(*low), *high);
}

Routine ExampleStreaming::RecordingHandler() {
    std::string devices;
    for (const std::string& name : microphone.devices()) devices += (devices.empty() ? "" : ", ") + name;
    cloud::CloudLog::Shared().Debug("ExampleStreaming.RecordingHandler()", "devices: " + devices);
    _recording = microphone.start(_microphoneID, true, _recordingBufferSize, _recordingHZ);
    // Yielding once before _recordingRoutine is first tested lets StartRecording store the
    // routine's id.
    co_await NextFrame{};
    // A failed start leaves no clip. StopRecording clears the id, so recording can be tried again
    // later.
    if (!_recording) {
        StopRecording();
        co_return;
    }
    // Names the half that is to be sent next, not the one being written.
    bool firstHalf = true;
    const int midPoint = _recording->samples() / 2;
    std::vector<float> samples;
    while (_recordingRoutine != 0 && _recording) {
        const int writePos = microphone.position(_microphoneID);
        // A device that vanishes shows up as a position past the clip's end or as a recording that
        // has stopped. The check comes before the clip is read, so stale audio is not sent.
        if (writePos > _recording->samples() || !microphone.isRecording(_microphoneID)) {
            cloud::CloudLog::Shared().Error("ExampleStreaming.RecordingHandler()",
                                            "Microphone disconnected.");
            Log::Error("[ExampleStreaming.RecordingHandler()] Microphone disconnected.");
            StopRecording();
            co_return;
        }
        // A half is sent only after the write position has left it. With 1000 samples midPoint is
        // 500: the first half goes out once the position reaches 500, the second once it has
        // wrapped below 500.
        if ((firstHalf && writePos >= midPoint) || (!firstHalf && writePos < midPoint)) {
            samples.assign(
                static_cast<std::size_t>(midPoint) * static_cast<std::size_t>(_recording->channels()), 0);
            // The offset counts samples per channel while the buffer holds all channels, hence the
            // multiplication by the channel count in its size but not here.
            _recording->GetData(samples, firstHalf ? 0 : midPoint);
            cloud::AudioBlock block;
            block.clip =
                media::AudioClip::FromSamples("Recording", samples, _recording->channels(), _recordingHZ);
            block.maxLevel = PeakLevel(samples);
            // The hook gets the block before the recognizer does, and also when there is no
            // service.
            if (onBlock) onBlock(block);
            if (_service) _service->OnListen(block);
            firstHalf = !firstHalf;
        } else {
            // Sleeps just until the awaited half should be full. At 1000 Hz with 1000 samples,
            // position 200 in the first half gives (500 - 200) / 1000 = 0.3 seconds; the loop then
            // reads the position again, so waking early only costs another wait.
            const int end = firstHalf ? midPoint : _recording->samples();
            co_await WaitSeconds{static_cast<double>(end - writePos) / _recordingHZ};
        }
    }
}

void ExampleStreaming::OnRecognize(const cloud::SpeechRecognitionEvent& result, const std::string&) {
    if (result.results.empty()) return;
    cloud::CloudLog& log = cloud::CloudLog::Shared();
    // Interim results are passed on like final ones, so one spoken phrase can reach the translator
    // several times as its transcript grows.
    for (const cloud::SpeechResult& res : result.results) {
        for (const cloud::SpeechAlternative& alt : res.alternatives) {
            const std::string text = alt.transcript;
            log.Debug(
                "ExampleStreaming.OnRecognize()",
                fmt::format("{0} ({1}, {2:.2f})\n", text, res.final ? "Final" : "Interim", alt.confidence));
            if (onTranscript) onTranscript(text);
            if (languageTranslatorDemo) languageTranslatorDemo->Translate(text);
        }
        for (const cloud::SpeechKeyword& keyword : res.keywords)
            log.Debug(
                "ExampleStreaming.OnRecognize()",
                fmt::format("keyword: {0}, confidence: {1}, start time: {2}, end time: {3}",
                            keyword.normalizedText, keyword.confidence, keyword.startTime, keyword.endTime));
        for (const cloud::SpeechWordAlternatives& words : res.wordAlternatives) {
            log.Debug("ExampleStreaming.OnRecognize()",
                      fmt::format("Word alternatives found. Start time: {0} | EndTime: {1}", words.startTime,
                                  words.endTime));
            for (const auto& [word, confidence] : words.words)
                log.Debug("ExampleStreaming.OnRecognize()",
                          fmt::format("\t word: {0} | confidence: {1}", word, confidence));
        }
    }
}

void ExampleStreaming::OnRecognizeSpeaker(const cloud::SpeakerRecognitionEvent& result, const std::string&) {
    // The placeholders are numbered because confidence is the last argument but is printed second.
    for (const cloud::SpeakerLabel& label : result.labels)
        cloud::CloudLog::Shared().Debug(
            "ExampleStreaming.OnRecognizeSpeaker()",
            fmt::format("speaker result: {0} | confidence: {3} | from: {1} | to: {2}", label.speaker,
                        label.from, label.to, label.confidence));
}

void ExampleStreaming::OnError(const std::string& error) {
    // Only listening ends here; the recording routine keeps running until StopRecording.
    Active(false);
    cloud::CloudLog::Shared().Debug("ExampleStreaming.OnError()", fmt::format("Error! {0}", error));
}

}  // namespace oru::game

// Client of the Text-to-Speech v1 voices.list and text:synthesize methods: outcomes raised as
// events in the frame loop (inside the HTTP client's Poll()); replies decoded into clips.
#include "platform/cloud/text_to_speech_client.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <utility>

#include "platform/cloud/redact.h"
#include "platform/cloud/utf16.h"
#include "platform/media/wav_decoder.h"
#include "platform/net/url.h"

namespace oru::cloud {
namespace {

// 64 × 1,048,576 = 67,108,864 bytes, set as the response limit of both the voices and the
// synthesis requests.
constexpr std::size_t kMaxReplyBytes = 64u << 20;  // about 20 minutes of 24 kHz speech in base64

}  // namespace

// The settings go through Configure rather than the initialiser list, so the first key is also
// recorded for redaction.
TextToSpeechClient::TextToSpeechClient(TextToSpeechSettings settings, net::HttpClient& http, LogSink log)
    : http_(http), log_(std::move(log)) {
    Configure(std::move(settings));
}

TextToSpeechClient::~TextToSpeechClient() {
    // The completion callbacks capture `this`, so the requests must be cancelled before the
    // client's members are destroyed.
    for (const auto& [id, request] : inFlight_) http_.Cancel(request);
}

// Built on the first call, which is when the environment is read. It starts without a log sink, so
// its lines are dropped until SetLogSink is called.
TextToSpeechClient& TextToSpeechClient::Shared() {
    static TextToSpeechClient client(TextToSpeechSettings::FromEnvironment(), net::HttpClient::Shared());
    return client;
}

void TextToSpeechClient::Configure(TextToSpeechSettings settings) {
    settings_ = std::move(settings);
    const std::string& key = settings_.apiKey;
    // Old keys stay in the list: a request sent before a change of key can still fail later with a
    // text that holds the old one. Empty keys and repeats aren't added.
    if (!key.empty() && std::find(keys_.begin(), keys_.end(), key) == keys_.end()) keys_.push_back(key);
}

// The four event lists draw their ids from one counter, so an id stands for one handler in one
// list and Unsubscribe needs no event type.
SubscriptionId TextToSpeechClient::OnVoicesSuccess(std::function<void(const VoicesSuccess&)> handler) {
    onVoicesSuccess_.Add(nextSubscription_, std::move(handler));
    return nextSubscription_++;
}

SubscriptionId TextToSpeechClient::OnVoicesFailure(std::function<void(const VoicesFailure&)> handler) {
    onVoicesFailure_.Add(nextSubscription_, std::move(handler));
    return nextSubscription_++;
}

SubscriptionId TextToSpeechClient::OnSynthesizeSuccess(
    std::function<void(const SynthesizeSuccess&)> handler) {
    onSynthesizeSuccess_.Add(nextSubscription_, std::move(handler));
    return nextSubscription_++;
}

SubscriptionId TextToSpeechClient::OnSynthesizeFailure(
    std::function<void(const SynthesizeFailure&)> handler) {
    onSynthesizeFailure_.Add(nextSubscription_, std::move(handler));
    return nextSubscription_++;
}

bool TextToSpeechClient::Unsubscribe(SubscriptionId id) {
    // Stops at the first list that held the id, which is enough since no two lists share one.
    return onVoicesSuccess_.Remove(id) || onVoicesFailure_.Remove(id) || onSynthesizeSuccess_.Remove(id) ||
           onSynthesizeFailure_.Remove(id);
}

// Cuts trailing slashes from the base so that the path's own slash isn't doubled. The result
// carries the key in its query, so it must be redacted before it is logged. Further parameters are
// added with "&".
std::string TextToSpeechClient::Endpoint(const std::string& path) const {
    std::string base = settings_.baseUrl;
    while (!base.empty() && base.back() == '/') base.pop_back();
    return base + path + "?key=" + net::UrlEncode(settings_.apiKey);
}

// Checks made before anything is sent; nullopt means the request may go out. The UTF-8 check
// matters for Synthesize because the JSON library throws when it has to write an invalid string.
std::optional<SpeechError> TextToSpeechClient::Refusal(const std::vector<const std::string*>& texts) const {
    SpeechError e;
    e.kind = SpeechErrorKind::Refused;
    if (settings_.apiKey.empty()) {
        e.message = "no API key for the Text-to-Speech service (set ORU_SPEECH_KEY or speech.key)";
        return e;
    }
    for (const std::string* text : texts) {
        if (!Utf16Length(*text)) {
            e.message = "a speech request field is not valid UTF-8";
            return e;
        }
    }
    return std::nullopt;
}

SpeechRequestId TextToSpeechClient::ListVoices(const std::string& languageCode) {
    // Taken before the checks, so a refused request has an id for its failure event too. That
    // event is raised before the caller receives the id as the return value.
    const SpeechRequestId id = nextId_++;
    if (auto refusal = Refusal({&languageCode})) {
        FailVoices(id, languageCode, std::move(*refusal));
        return id;
    }
    net::HttpRequest http;
    http.method = "GET";
    http.url = Endpoint("/v1/voices");
    if (!languageCode.empty()) http.url += "&languageCode=" + net::UrlEncode(languageCode);
    http.headers = {{"Accept", "application/json"}};
    http.timeout = settings_.timeout;
    http.maxResponseBytes = kMaxReplyBytes;
    Log(SinkLevel::Debug,
        "Voices request " + std::to_string(id) + ": GET " + Scrub(net::RedactUrl(http.url)));
    // `languageCode` is captured by value: the reply arrives in a later Poll(), when the caller's
    // string may be gone.
    Send(id, std::move(http), [this, id, languageCode](net::HttpResponse response) {
        // Covers requests that got no HTTP answer at all. An answer with an error status goes on
        // to the parser, which is given the status.
        if (!response.HasResponse()) {
            FailVoices(
                id, languageCode,
                SpeechError{
                    SpeechErrorKind::Transport, 0, {}, {}, "voices request failed: " + response.error});
            return;
        }
        ParsedVoices parsed = ParseVoicesReply(response.status, response.body);
        if (parsed.error) {
            FailVoices(id, languageCode, std::move(*parsed.error));
            return;
        }
        Log(SinkLevel::Debug, "Voices request " + std::to_string(id) + " answered with " +
                                  std::to_string(parsed.voices.size()) + " voice(s)");
        onVoicesSuccess_.Raise(VoicesSuccess{id, languageCode, std::move(parsed.voices)});
    });
    return id;
}

// Goes from the request to a JSON body, then from the reply to base audio bytes and a decoded
// clip. Each stage that fails ends in FailSynthesize, and only a clip that decodes raises the
// success event.
SpeechRequestId TextToSpeechClient::Synthesize(const SynthesizeRequest& request) {
    const SpeechRequestId id = nextId_++;
    if (auto refusal = Refusal({&request.text, &request.voice.languageCode, &request.voice.name})) {
        FailSynthesize(id, std::move(*refusal));
        return id;
    }
    // The ordered variant writes the members in the order they are added here, not sorted by name.
    nlohmann::ordered_json body;
    body["input"][request.ssml ? "ssml" : "text"] = request.text;
    body["voice"]["languageCode"] = request.voice.languageCode;
    body["voice"]["name"] = request.voice.name;
    body["voice"]["ssmlGender"] = GenderName(request.voice.ssmlGender);
    // A reference into `body`. Add no new top-level member to `body` while it is in use: the
    // ordered object keeps its members in a vector, which may move them as it grows.
    auto& audio = body["audioConfig"];
    audio["audioEncoding"] = "LINEAR16";
    audio["speakingRate"] = request.speakingRate;
    audio["pitch"] = request.pitch;
    audio["volumeGainDb"] = 0;
    // Zero and negative rates are both left out of the request.
    if (request.sampleRateHertz > 0) audio["sampleRateHertz"] = request.sampleRateHertz;

    net::HttpRequest http;
    http.method = "POST";
    http.url = Endpoint("/v1/text:synthesize");
    http.headers = {{"Content-Type", "application/json; charset=utf-8"}, {"Accept", "application/json"}};
    // A number the JSON cannot hold (NaN, infinity) is written as null, which the service refuses.
    http.body = body.dump();
    http.timeout = settings_.timeout;
    http.maxResponseBytes = kMaxReplyBytes;
    // Logs the voice and the size of the text, not the text itself.
    Log(SinkLevel::Debug, "Synthesize request " + std::to_string(id) + ": POST " +
                              Scrub(net::RedactUrl(http.url)) + " (" + request.voice.name + ", " +
                              std::to_string(request.text.size()) + " bytes)");
    Send(id, std::move(http), [this, id](net::HttpResponse response) {
        if (!response.HasResponse()) {
            FailSynthesize(
                id,
                SpeechError{
                    SpeechErrorKind::Transport, 0, {}, {}, "synthesize request failed: " + response.error});
            return;
        }
        ParsedAudio parsed = ParseSynthesizeReply(response.status, response.body);
        if (parsed.error) {
            FailSynthesize(id, std::move(*parsed.error));
            return;
        }
        media::ClipResult clip = media::DecodeWav(parsed.audio, "speech");
        // The reply itself was readable but its audio wasn't, so this is a BadReply that keeps the
        // HTTP status, unlike the Transport failure above.
        if (!clip) {
            FailSynthesize(
                id, SpeechError{SpeechErrorKind::BadReply,
                                response.status,
                                {},
                                {},
                                "the speech service's audio is not a LINEAR16 WAV file: " + clip.Message()});
            return;
        }
        // Must stay ahead of the Raise below, which moves the clip out of the result.
        Log(SinkLevel::Debug, "Synthesize request " + std::to_string(id) + " answered with " +
                                  std::to_string(clip.Value()->length()) + " s of audio");
        onSynthesizeSuccess_.Raise(SynthesizeSuccess{id, std::move(clip.Value())});
    });
    return id;
}

// Shared last step of both request kinds: hands the request to the HTTP client and ties our id to
// the HTTP client's id, so that Cancel and the destructor can find it.
void TextToSpeechClient::Send(SpeechRequestId id, net::HttpRequest request,
                              std::function<void(net::HttpResponse)> done) {
    const net::RequestId sent =
        http_.Send(std::move(request), [this, id, done = std::move(done)](net::HttpResponse response) {
            // Removed before `done` runs, so a handler sees InFlight() without this request, and
            // Cancel on its id returns false.
            inFlight_.erase(id);
            done(std::move(response));
        });
    // Relies on the callback running in a later Poll(), not inside Send. Were it to run earlier,
    // its erase would find nothing and this entry would stay behind.
    inFlight_.emplace(id, sent);
}

// Raises no event: the caller gets true and hears no more of the request. False means the id is
// unknown, already ended or was refused before sending.
bool TextToSpeechClient::Cancel(SpeechRequestId id) {
    const auto found = inFlight_.find(id);
    if (found == inFlight_.end()) return false;
    http_.Cancel(found->second);
    inFlight_.erase(found);
    return true;
}

void TextToSpeechClient::FailVoices(SpeechRequestId id, const std::string& languageCode, SpeechError error) {
    // Both texts are cleaned before the event is raised, since handlers receive the error directly
    // and not through Log.
    error.message = Scrub(std::move(error.message));
    error.serviceMessage = Scrub(std::move(error.serviceMessage));
    Log(SinkLevel::Warning, "Voices request " + std::to_string(id) + " failed: " + error.message);
    onVoicesFailure_.Raise(VoicesFailure{id, languageCode, std::move(error)});
}

// The synthesis counterpart of FailVoices, used for refusals as well as failed replies. The event
// is raised last, after the log line, as it takes over the error.
void TextToSpeechClient::FailSynthesize(SpeechRequestId id, SpeechError error) {
    error.message = Scrub(std::move(error.message));
    error.serviceMessage = Scrub(std::move(error.serviceMessage));
    Log(SinkLevel::Warning, "Synthesize request " + std::to_string(id) + " failed: " + error.message);
    onSynthesizeFailure_.Raise(SynthesizeFailure{id, std::move(error)});
}

void TextToSpeechClient::Log(SinkLevel level, const std::string& line) const {
    // Cleans every line again, so a new log call can't leak a key by leaving out Scrub.
    if (log_) log_(level, Scrub(line));
}

// Works from all keys held so far, not just the current one.
std::string TextToSpeechClient::Scrub(std::string text) const {
    return RedactSecrets(std::move(text), keys_);
}

}  // namespace oru::cloud

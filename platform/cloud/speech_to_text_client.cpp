// Speech to Text streaming recognition over the recognize WebSocket.
#include "platform/cloud/speech_to_text_client.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <utility>

#include "platform/net/url.h"
#include "platform/net/websocket_client.h"

namespace oru::cloud {
namespace {

using nlohmann::json;

// Gives 0 when the key is missing or its value isn't a number, so a caller can't tell an absent
// confidence or time from a real zero. `j` must be a JSON object, which the callers check first.
double Number(const json& j, const char* key) {
    const auto it = j.find(key);
    return it != j.end() && it->is_number() ? it->get<double>() : 0.0;
}

// Works like Number for strings: a missing or non-string value becomes an empty string instead of
// an exception.
std::string Text(const json& j, const char* key) {
    const auto it = j.find(key);
    return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// Turns one entry of "results" into a SpeechResult. Each of the three lists is optional, and an
// element of an unexpected type is skipped, so one odd element doesn't cost the rest of the
// result.
SpeechResult ParseResult(const json& r) {
    SpeechResult result;
    result.final = r.value("final", false);
    if (const auto alts = r.find("alternatives"); alts != r.end() && alts->is_array()) {
        for (const json& a : *alts) {
            if (!a.is_object()) continue;
            result.alternatives.push_back({Text(a, "transcript"), Number(a, "confidence")});
        }
    }
    if (const auto kw = r.find("keywords_result"); kw != r.end() && kw->is_object()) {
        // "keywords_result" is an object keyed by the spotted keyword, each with an array of
        // matches. The lists are flattened: a keyword heard twice gives two entries with the same
        // `keyword` and different times.
        for (const auto& [keyword, matches] : kw->items()) {
            if (!matches.is_array()) continue;
            for (const json& m : matches) {
                if (!m.is_object()) continue;
                result.keywords.push_back({keyword, Text(m, "normalized_text"), Number(m, "confidence"),
                                           Number(m, "start_time"), Number(m, "end_time")});
            }
        }
    }
    if (const auto wa = r.find("word_alternatives"); wa != r.end() && wa->is_array()) {
        for (const json& w : *wa) {
            if (!w.is_object()) continue;
            // One time window with its competing words. The window is kept even when it has no
            // readable word list, and `words` is then empty.
            SpeechWordAlternatives words{Number(w, "start_time"), Number(w, "end_time"), {}};
            if (const auto list = w.find("alternatives"); list != w.end() && list->is_array()) {
                for (const json& one : *list)
                    if (one.is_object())
                        words.words.emplace_back(Text(one, "word"), Number(one, "confidence"));
            }
            result.wordAlternatives.push_back(std::move(words));
        }
    }
    return result;
}

// The service's address as a WebSocket address: https -> wss, http -> ws (for local fakes).
std::string SocketBase(std::string url) {
    // Must come before the scheme is swapped, as the default address is an https one too.
    if (url.empty()) url = SpeechToTextClient::kDefaultUrl;
    if (url.starts_with("https://"))
        url.replace(0, 5, "wss");
    else if (url.starts_with("http://"))
        url.replace(0, 4, "ws");
    while (!url.empty() && url.back() == '/') url.pop_back();
    return url;
}

}  // namespace

// The fields are filled independently, so one message may carry results and speaker labels
// together. OnText decides which of them end the session and which go to a handler.
RecognizeMessage ParseRecognizeMessage(const std::string& text) {
    RecognizeMessage message;
    // With exceptions turned off, broken JSON gives a discarded value, which isn't an object.
    // Broken text and valid non-object JSON such as "[]" therefore both return with `valid` still
    // false.
    const json j = json::parse(text, nullptr, false);
    if (!j.is_object()) return message;
    message.valid = true;
    if (const auto e = j.find("error"); e != j.end())
        message.error = e->is_string() ? e->get<std::string>() : e->dump();
    if (const auto s = j.find("state"); s != j.end() && s->is_string()) message.state = s->get<std::string>();
    if (const auto rs = j.find("results"); rs != j.end() && rs->is_array()) {
        SpeechRecognitionEvent event;
        event.resultIndex = static_cast<int>(Number(j, "result_index"));
        for (const json& r : *rs)
            if (r.is_object()) event.results.push_back(ParseResult(r));
        // Set even when the array is empty: a present but empty "results" still counts as a
        // recognition event.
        message.results = std::move(event);
    }
    if (const auto ls = j.find("speaker_labels"); ls != j.end() && ls->is_array()) {
        SpeakerRecognitionEvent event;
        for (const json& l : *ls) {
            if (!l.is_object()) continue;
            event.labels.push_back({static_cast<int>(Number(l, "speaker")), Number(l, "from"),
                                    Number(l, "to"), Number(l, "confidence"), l.value("final", false)});
        }
        message.speakers = std::move(event);
    }
    return message;
}

// Steps through the interleaved samples one frame at a time, taking the first channel and ignoring
// the others rather than mixing them.
std::string ToLinear16(const media::AudioClip& clip) {
    const std::span<const float> data = clip.Data();
    const auto channels = static_cast<std::size_t>(clip.channels());
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(clip.samples()) * 2);
    for (std::size_t i = 0; i < data.size(); i += channels) {
        const float value = std::clamp(data[i], -1.0f, 1.0f);
        // Scaling by 32767 keeps both ends within 16 bits: 1.0 gives 32767 and -1.0 gives -32767.
        // A sample of 0.5 gives 16383.5, rounded to 16384 (0x4000) and written as the bytes 00 40.
        const auto sample = static_cast<std::int16_t>(std::lround(value * 32767.0f));
        // Going through the unsigned type makes the shift and mask work on the plain bit pattern
        // of a negative sample; the byte order then doesn't depend on the machine.
        const auto bits = static_cast<std::uint16_t>(sample);
        bytes.push_back(static_cast<char>(bits & 0xFF));
        bytes.push_back(static_cast<char>(bits >> 8));
    }
    return bytes;
}

SpeechToTextClient::SpeechToTextClient(std::shared_ptr<TokenCredentials> credentials, LogSink log)
    : credentials_(std::move(credentials)), log_(std::move(log)) {}

SpeechToTextClient::~SpeechToTextClient() {
    // The token callback captures `this`, so a wait still open has to be cancelled before the
    // client goes away.
    if (tokenWait_ != 0 && credentials_) credentials_->CancelWait(tokenWait_);
    // A stopped session still says goodbye to the service after we are gone.
    if (socket_) socket_->Release();
    for (auto& socket : closing_) socket->Release();
}

std::string SpeechToTextClient::StartMessage() const {
    json start = {{"action", "start"},
                  {"content-type", "audio/l16;rate=22050;channels=1;endianness=little-endian"},
                  {"interim_results", EnableInterimResults},
                  {"word_confidence", EnableWordConfidence},
                  {"timestamps", EnableTimestamps},
                  {"max_alternatives", MaxAlternatives},
                  {"inactivity_timeout", InactivityTimeout},
                  {"profanity_filter", ProfanityFilter},
                  {"smart_formatting", SmartFormatting},
                  {"speaker_labels", SpeakerLabels}};
    // Left out when unset, instead of being sent as null or zero.
    if (WordAlternativesThreshold) start["word_alternatives_threshold"] = *WordAlternativesThreshold;
    return start.dump();
}

// Builds the same address as Connect but without the access token, so it can be shown. Without
// credentials it falls back to the default service address.
std::string SpeechToTextClient::RecognizeUrl() const {
    return SocketBase(credentials_ ? credentials_->ServiceUrl() : std::string()) +
           "/v1/recognize?model=" + net::UrlEncode(RecognizeModel);
}

// Starts a session in two steps: the socket object is made here, but it connects only when the
// credentials deliver a token to Connect. True means the session was accepted, not that it is
// connected; later trouble arrives through OnError.
bool SpeechToTextClient::StartListening(RecognizeHandler onRecognize, SpeakerHandler onSpeaker,
                                        std::string customData) {
    if (listening_) return false;
    listening_ = true;
    onRecognize_ = std::move(onRecognize);
    onSpeaker_ = std::move(onSpeaker);
    customData_ = std::move(customData);
    // The silence count and the one-time queue warning belong to a session. The sent and dropped
    // totals are not reset and run on over the client's life.
    silentRun_ = 0;
    queueReported_ = false;
    // A stopped socket may still be inside its own callback: keep it until the next start.
    std::erase_if(closing_, [](const auto& socket) { return !socket->IsConnected(); });
    if (socket_) closing_.push_back(std::move(socket_));

    net::WebSocketEvents events;
    events.onText = [this](const std::string& text) { OnText(text); };
    // A close while listening is a failure. Code 1011 with the reason "busy" is reported as
    // "(1011: busy)", and without a reason as "(1011)".
    events.onClose = [this](int code, const std::string& reason) {
        if (listening_)
            Fail("the service closed the connection (" + std::to_string(code) +
                 (reason.empty() ? "" : ": " + reason) + ")");
    };
    events.onFault = [this](net::WebSocketFault, const std::string& message) {
        if (listening_) Fail(message);
    };
    net::WebSocketOptions options;
    options.handshakeTimeout = ConnectTimeout;
    socket_ = std::make_unique<net::WebSocketClient>(std::move(events), options);
    if (!credentials_) {
        // OnError runs before StartListening returns here, and listening has already ended when
        // the caller sees true.
        Fail("no credentials");
        return true;
    }
    tokenWait_ = credentials_->WithToken([this](const TokenOutcome& outcome) {
        tokenWait_ = 0;
        Connect(outcome);
    });
    return true;
}

void SpeechToTextClient::Connect(const TokenOutcome& outcome) {
    // Listening may have ended between the token request and its answer.
    if (!listening_ || !socket_) return;
    if (!outcome.ok) return Fail("no token: " + outcome.error);
    const std::string base = SocketBase(credentials_->ServiceUrl());
    socket_->Connect(base + "/v1/recognize?access_token=" + net::UrlEncode(outcome.token) +
                     "&model=" + net::UrlEncode(RecognizeModel));
    // Queued now, written first once the upgrade is through (the service takes audio at once).
    socket_->SendText(StartMessage());
}

bool SpeechToTextClient::StopListening() {
    if (!listening_) return false;
    // Cleared before the socket is closed, so the close that follows isn't reported as a lost
    // connection.
    listening_ = false;
    if (tokenWait_ != 0) {
        credentials_->CancelWait(tokenWait_);
        tokenWait_ = 0;
    }
    if (socket_) {
        socket_->SendText(R"({"action":"stop"})");
        socket_->Close(1000);
    }
    return true;
}

bool SpeechToTextClient::OnListen(const AudioBlock& block) {
    if (!listening_ || !socket_ || !block.clip) {
        ++blocksDropped_;
        return false;
    }
    // With the default of 2, the first two quiet blocks in a row are still sent and the third and
    // later ones are held back until a block reaches the threshold. Held-back blocks return false
    // but don't count in blocksDropped_.
    if (DetectSilence && block.maxLevel < SilenceThreshold) {
        if (++silentRun_ > SilentBlocksBeforeCut) return false;
    } else {
        silentRun_ = 0;
    }
    socket_->SendBinary(ToLinear16(*block.clip));
    ++blocksSent_;
    // Trimming runs after the new block is queued, so it is older audio that gives way. With a
    // limit of 16, a 17th waiting message costs one block. The loop also stops when no binary
    // message is left to drop.
    std::size_t dropped = 0;
    while (socket_->QueuedMessages() > MaxQueuedBlocks && socket_->DropOldestBinary()) ++dropped;
    if (dropped > 0) {
        blocksDropped_ += dropped;
        // Reported once per session, however many blocks are lost, and listening goes on.
        if (!queueReported_) {
            queueReported_ = true;
            const std::string message = "the service does not keep up: dropped the oldest unsent audio block";
            Log(SinkLevel::Warning, "Speech to Text: " + message);
            if (OnError) OnError(message);
        }
    }
    return true;
}

void SpeechToTextClient::OnText(const std::string& text) {
    if (!listening_) return;
    const RecognizeMessage message = ParseRecognizeMessage(text);
    if (!message.valid) return Fail("a malformed message from the service");
    if (message.error) return Fail(*message.error);
    if (message.results && onRecognize_) onRecognize_(*message.results, customData_);
    // `listening_` is checked again because the results handler may have called StopListening.
    if (message.speakers && onSpeaker_ && listening_) onSpeaker_(*message.speakers, customData_);
}

void SpeechToTextClient::Fail(const std::string& message) {
    if (!listening_) return;
    // Cleared before Close and OnError: an event raised by the close can't report a second
    // failure, and the error handler may call StartListening at once.
    listening_ = false;
    if (socket_) socket_->Close(1000);
    Log(SinkLevel::Warning, "Speech to Text: " + message);
    // Log redacts its own copy, so the text for the caller needs its own redaction. The message
    // can hold words taken from the service or the token request.
    if (OnError) OnError(credentials_ ? credentials_->Redact(message) : message);
}

void SpeechToTextClient::Log(SinkLevel level, const std::string& line) const {
    if (log_) log_(level, credentials_ ? credentials_->Redact(line) : line);
}

}  // namespace oru::cloud

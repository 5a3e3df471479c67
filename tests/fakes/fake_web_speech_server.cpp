// The fake web text-to-speech endpoint: query checks, queued replies, and the MP3 it speaks.
#include "tests/fakes/fake_web_speech_server.h"

#include <unistd.h>

#include <fstream>
#include <iterator>
#include <optional>
#include <random>

#include "tests/fakes/run_tool.h"

namespace oru::fakes {
namespace {

// Serves text-to-speech requests on a local HTTP server. Start makes the MP3 before it listens, so
// a request can never find it half written. Each request's target goes through ReadQuery, which
// yields the language and the decoded text or nothing; on nothing, Handle answers 400. An accepted
// call is recorded, then gets the oldest queued reply or, with none queued, the MP3. One mutex
// guards the calls and the queue, because the test and the server's handlers both use them.
bool Unreserved(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~';
}

int Hex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The decoded value when it is strictly percent-encoded, nothing otherwise.
std::optional<std::string> StrictDecode(std::string_view value) {
    std::string out;
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (Unreserved(value[i])) {
            out += value[i];
        } else if (value[i] == '%' && i + 2 < value.size() && Hex(value[i + 1]) >= 0 &&
                   Hex(value[i + 2]) >= 0) {
            // "%41" gives 4 * 16 + 1 = 65, the letter A. Bytes are appended one by one, so a UTF-8
            // character sent as several escapes comes out whole, but the result is not checked to
            // be valid UTF-8.
            out += static_cast<char>(Hex(value[i + 1]) * 16 + Hex(value[i + 2]));
            // Skips the two hex digits; the loop's own increment steps past the percent sign.
            i += 2;
        } else {
            return std::nullopt;
        }
    }
    return out;
}

std::optional<WebSpeechCall> ReadQuery(const std::string& target) {
    const std::size_t mark = target.find('?');
    if (mark == std::string::npos) return std::nullopt;
    WebSpeechCall call;
    call.query = target.substr(mark + 1);
    const std::string_view query = call.query;
    if (query.substr(0, 3) != "tl=") return std::nullopt;
    const std::size_t amp = query.find("&q=");
    if (amp == std::string_view::npos) return std::nullopt;
    // For "tl=en&q=Hi" amp is 5, so 5 - 3 = 2 characters are taken from offset 3. A further
    // parameter after q is refused later, since StrictDecode does not accept a raw "&".
    call.language = std::string(query.substr(3, amp - 3));
    if (call.language.empty()) return std::nullopt;
    for (char c : call.language)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-')) return std::nullopt;
    auto text = StrictDecode(query.substr(amp + 3));
    if (!text) return std::nullopt;
    call.text = std::move(*text);
    return call;
}

}  // namespace

FakeWebSpeechServer::FakeWebSpeechServer() {
    std::random_device rd;
    work_ = std::filesystem::temp_directory_path() /
            ("oru-fake-web-tts-" + std::to_string(::getpid()) + "-" + std::to_string(rd()));
    http_.Route("GET", kPath, [this](const RecordedRequest& r) { return Handle(r); });
}

FakeWebSpeechServer::~FakeWebSpeechServer() {
    // Handlers must have ended before the directory and the members they use go away.
    http_.Stop();
    std::error_code ec;
    std::filesystem::remove_all(work_, ec);
}

bool FakeWebSpeechServer::Start() {
    // The bytes stay in memory, so a Start after Stop listens again without running the tools.
    if (mp3_.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(work_, ec);
        const std::string wav = (work_ / "speech.wav").string(), mp3 = (work_ / "speech.mp3").string();
        // Short and mono at 24 kHz, as a web voice answers.
        if (!RunTool({"sox", "-n", "-r", "24000", "-c", "1", "-b", "16", wav, "synth", "0.6", "sine", "440",
                      "vol", "0.5"})) {
            problem_ = "sox could not make the fake's sound (is sox installed? scripts/setup-deps)";
            return false;
        }
        if (!RunTool({"lame", "--quiet", "-b", "48", wav, mp3})) {
            problem_ = "lame could not make the fake's MP3 (is lame installed? scripts/setup-deps)";
            return false;
        }
        std::ifstream in(mp3, std::ios::binary);
        mp3_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        if (mp3_.empty()) {
            problem_ = "lame wrote an empty MP3";
            return false;
        }
    }
    if (!http_.Start()) {
        problem_ = "cannot listen on 127.0.0.1";
        return false;
    }
    return true;
}

void FakeWebSpeechServer::QueueReply(FakeReply reply) {
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(reply));
}

std::vector<WebSpeechCall> FakeWebSpeechServer::Calls() const {
    std::lock_guard lock(mutex_);
    return calls_;
}

FakeReply FakeWebSpeechServer::Handle(const RecordedRequest& request) {
    auto call = ReadQuery(request.target);
    // Returns before the queue is touched, so a rejected request does not use up a queued reply.
    if (!call) return FakeReply::Status(400, "bad query: " + request.target);
    // Recording and dequeuing share one lock, so the order of calls matches the order in which
    // replies are handed out.
    std::lock_guard lock(mutex_);
    calls_.push_back(std::move(*call));
    if (!queue_.empty()) {
        FakeReply reply = std::move(queue_.front());
        queue_.pop_front();
        return reply;
    }
    FakeReply reply;
    reply.body.assign(mp3_.begin(), mp3_.end());
    reply.contentType = "audio/mpeg";
    return reply;
}

}  // namespace oru::fakes

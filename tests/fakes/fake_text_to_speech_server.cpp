// Fake Text-to-Speech v1 service on 127.0.0.1: checks requests as the real one does, lists scripted
// voices, and answers real speech (espeak-ng, resampled by sox) as LINEAR16 WAV, or errors,
// stalls and garbage.
#include "tests/fakes/fake_text_to_speech_server.h"

#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <set>
#include <variant>

#include "tests/fakes/run_tool.h"

namespace oru::fakes {
namespace {

using nlohmann::json;

// Takes three bytes at a time as one 24-bit group and cuts it into four 6-bit indexes into the
// alphabet. A last group of one or two bytes is padded with '=', so the length is a multiple of
// four. The single byte 0x4D gives g = 0x4D0000, indexes 19 and 16, and so "TQ==". Empty input
// gives an empty string.
std::string Base64(const std::vector<std::uint8_t>& bytes) {
    static const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        // Bytes left for this group. The tests on n keep the reads inside the vector, and the
        // missing low bytes stay zero in g.
        const std::size_t n = std::min<std::size_t>(3, bytes.size() - i);
        std::uint32_t g = std::uint32_t{bytes[i]} << 16;
        if (n > 1) g |= std::uint32_t{bytes[i + 1]} << 8;
        if (n > 2) g |= bytes[i + 2];
        out += alphabet[(g >> 18) & 63];
        out += alphabet[(g >> 12) & 63];
        out += n > 1 ? alphabet[(g >> 6) & 63] : '=';
        out += n > 2 ? alphabet[g & 63] : '=';
    }
    return out;
}

FakeReply BadRequest(const std::string& message) {
    return FakeTextToSpeechServer::ErrorReply(400, message, "INVALID_ARGUMENT");
}

bool ValidGender(const std::string& g) {
    return g == "MALE" || g == "FEMALE" || g == "NEUTRAL" || g == "SSML_VOICE_GENDER_UNSPECIFIED";
}

// The body as the service reads it, or the error it answers.
std::variant<SynthesizeCall, FakeReply> ReadCall(const std::string& body) {
    // With exceptions turned off, malformed JSON comes back as a discarded value, so a bad body
    // becomes a 400 reply instead of an exception in the handler.
    const json root = json::parse(body, nullptr, false);
    if (root.is_discarded() || !root.is_object()) return BadRequest("Invalid JSON payload received.");
    // Names allowed in each object, with the top level under "". Each top-level name also has its
    // own entry, which the lookup by section below relies on. A new section therefore needs both:
    // its name under "" and a field set of its own.
    static const std::map<std::string, std::set<std::string>> known = {
        {"", {"input", "voice", "audioConfig"}},
        {"input", {"text", "ssml"}},
        {"voice", {"languageCode", "name", "ssmlGender", "customVoice"}},
        {"audioConfig",
         {"audioEncoding", "speakingRate", "pitch", "volumeGainDb", "sampleRateHertz", "effectsProfileId"}}};
    for (const auto& [name, value] : root.items()) {
        // Must come before known.at(name) below, which would throw for a section that is not in
        // the table.
        if (!known.at("").count(name))
            return BadRequest("Invalid JSON payload received. Unknown name \"" + name +
                              "\": Cannot find field.");
        // The code after this loop calls value() and contains() on the sections as objects, so a
        // string or an array has to be refused here.
        if (!value.is_object())
            return BadRequest("Invalid JSON payload received. Invalid value at '" + name + "'");
        // Checks field names only. The types of the fields that are read are checked further down,
        // while "customVoice" and "effectsProfileId" are accepted by name and their values
        // ignored.
        for (const auto& [field, v] : value.items()) {
            if (!known.at(name).count(field))
                return BadRequest("Invalid JSON payload received. Unknown name \"" + field + "\" at '" +
                                  name + "': Cannot find field.");
        }
    }
    SynthesizeCall call;
    call.body = body;
    // A missing section is read as an empty object, so it ends in the same message as a section
    // without the required field.
    const json input = root.value("input", json::object());
    const bool hasText = input.contains("text"), hasSsml = input.contains("ssml");
    // Equal flags mean both or neither were given, and hasText alone then tells which. Past this
    // point exactly one of the two is present, so the at() below finds it.
    if (hasText == hasSsml) {
        return BadRequest(hasText ? "Either `input.text` or `input.ssml` must be set, not both."
                                  : "Either `input.text` or `input.ssml` is required.");
    }
    const json& text = input.at(hasText ? "text" : "ssml");
    if (!text.is_string()) return BadRequest("Invalid value at 'input'");
    call.text = text.get<std::string>();
    call.ssml = hasSsml;
    // size() counts UTF-8 bytes, not characters: 5000 bytes pass and 5001 are refused, and a text
    // of two-byte letters reaches the limit at 2500 of them.
    if (call.text.size() > 5000) {
        return BadRequest(
            "Either `input.text` or `input.ssml` is longer than the limit of 5000 bytes. This limit is "
            "different from quotas. To fix, reduce the byte length of the characters in this request.");
    }
    const json voice = root.value("voice", json::object());
    // Copies an optional string field. An absent key is fine and leaves `out` at its default;
    // false means the key is there with another type, which includes an explicit null.
    const auto str = [](const json& o, const char* k, std::string& out) {
        if (!o.contains(k)) return true;
        if (!o.at(k).is_string()) return false;
        out = o.at(k).get<std::string>();
        return true;
    };
    if (!str(voice, "languageCode", call.languageCode) || !str(voice, "name", call.name) ||
        !str(voice, "ssmlGender", call.ssmlGender))
        return BadRequest("Invalid value at 'voice'");
    // Catches an absent code and an empty one alike, since both leave the field empty.
    if (call.languageCode.empty()) return BadRequest("Voice language code is required.");
    if (!call.ssmlGender.empty() && !ValidGender(call.ssmlGender))
        return BadRequest(
            "Invalid value at 'voice.ssml_gender' (type.googleapis.com/google.cloud.texttospeech.v1."
            "SsmlVoiceGender), \"" +
            call.ssmlGender + "\"");
    const json config = root.value("audioConfig", json::object());
    if (!str(config, "audioEncoding", call.audioEncoding))
        return BadRequest("Invalid value at 'audio_config'");
    if (call.audioEncoding.empty() || call.audioEncoding == "AUDIO_ENCODING_UNSPECIFIED")
        return BadRequest("AudioConfig.audio_encoding is required.");
    // Same contract as `str` for numbers: an absent key keeps the default of SynthesizeCall, and
    // integers are taken as well as fractions.
    const auto number = [](const json& o, const char* k, double& out) {
        if (!o.contains(k)) return true;
        if (!o.at(k).is_number()) return false;
        out = o.at(k).get<double>();
        return true;
    };
    // The rate goes through a double because `number` writes doubles, and is then cut to an int.
    // It stays 0 when absent, which Speak takes as "do not resample".
    double rate = 0;
    if (!number(config, "speakingRate", call.speakingRate) || !number(config, "pitch", call.pitch) ||
        !number(config, "volumeGainDb", call.volumeGainDb) || !number(config, "sampleRateHertz", rate))
        return BadRequest("Invalid value at 'audio_config'");
    call.sampleRateHertz = static_cast<int>(rate);
    // Has to precede the range check, which would otherwise refuse an explicit 0. It is read as
    // normal speed.
    if (call.speakingRate == 0) call.speakingRate = 1;
    if (call.speakingRate < 0.25 || call.speakingRate > 4)
        return BadRequest("speaking_rate must be between 0.25 and 4.0.");
    if (call.pitch < -20 || call.pitch > 20) return BadRequest("pitch must be between -20.0 and 20.0.");
    if (call.volumeGainDb < -96 || call.volumeGainDb > 16)
        return BadRequest("volume_gain_db must be between -96.0 and 16.0.");
    // 0 passes as "not given", 1 to 7999 are refused, and 8000 to 48000 pass with both ends
    // included.
    if (call.sampleRateHertz < 0 || (call.sampleRateHertz > 0 && call.sampleRateHertz < 8000) ||
        call.sampleRateHertz > 48000)
        return BadRequest("sample_rate_hertz is out of range.");
    return call;
}

}  // namespace

// Makes a work directory of its own and registers both handlers, so only Start is left to the
// caller. The handlers capture `this`, so the object has to stay in place for as long as the
// server runs.
FakeTextToSpeechServer::FakeTextToSpeechServer(std::string validKey)
    : validKey_(std::move(validKey)), voices_(DefaultVoices()) {
    std::random_device rd;
    // The process id and a random number keep test processes running side by side, and several
    // fakes within one process, out of each other's files.
    work_ = std::filesystem::temp_directory_path() /
            ("oru-fake-tts-" + std::to_string(::getpid()) + "-" + std::to_string(rd()));
    std::filesystem::create_directories(work_);
    http_.Route("GET", kVoicesPath, [this](const RecordedRequest& r) { return HandleVoices(r); });
    http_.Route("POST", kSynthesizePath, [this](const RecordedRequest& r) { return HandleSynthesize(r); });
}

FakeTextToSpeechServer::~FakeTextToSpeechServer() {
    // The handlers write into work_ through Speak, so they have to end before the directory is
    // removed.
    http_.Stop();
    std::error_code ec;
    // The overload with an error code keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(work_, ec);
}

// Two male and two female voices for each of the two languages. HandleSynthesize accepts a voice
// name only if it is in the current list, so tests that name one of these depend on the exact
// spelling.
std::vector<FakeVoice> FakeTextToSpeechServer::DefaultVoices() {
    return {
        {{"en-US"}, "en-US-Standard-B", "MALE", 24000},   {{"en-US"}, "en-US-Wavenet-A", "MALE", 24000},
        {{"en-US"}, "en-US-Wavenet-C", "FEMALE", 24000},  {{"en-US"}, "en-US-Standard-C", "FEMALE", 24000},
        {{"vi-VN"}, "vi-VN-Wavenet-A", "FEMALE", 24000},  {{"vi-VN"}, "vi-VN-Wavenet-B", "MALE", 24000},
        {{"vi-VN"}, "vi-VN-Standard-A", "FEMALE", 24000}, {{"vi-VN"}, "vi-VN-Standard-B", "MALE", 24000},
    };
}

// Replaces the whole list. It serves the listing and the name check of a synthesis alike, so a
// voice left out here is refused there too.
void FakeTextToSpeechServer::SetVoices(std::vector<FakeVoice> voices) {
    std::lock_guard lock(mutex_);
    voices_ = std::move(voices);
}

// Queued replies are used up one per request, first in, first out. A request refused for its key
// leaves the queue as it is.
void FakeTextToSpeechServer::QueueVoicesReply(FakeReply reply) {
    std::lock_guard lock(mutex_);
    voicesQueue_.push_back(std::move(reply));
}

void FakeTextToSpeechServer::QueueSynthesizeReply(FakeReply reply) {
    std::lock_guard lock(mutex_);
    synthesizeQueue_.push_back(std::move(reply));
}

// Applies to requests handled from now on. A queued reply that has a delay of its own keeps it.
void FakeTextToSpeechServer::SetSynthesizeDelay(std::chrono::milliseconds delay) {
    std::lock_guard lock(mutex_);
    synthesizeDelay_ = delay;
}

// Returns a copy made under the lock, so a test can walk through it while handlers go on adding
// calls.
std::vector<SynthesizeCall> FakeTextToSpeechServer::SynthesizeCalls() const {
    std::lock_guard lock(mutex_);
    return synthesizeCalls_;
}

std::vector<std::string> FakeTextToSpeechServer::VoicesCalls() const {
    std::lock_guard lock(mutex_);
    return voicesCalls_;
}

FakeReply FakeTextToSpeechServer::ErrorReply(int code, const std::string& message,
                                             const std::string& status) {
    return FakeReply::Json(
        code, json{{"error", {{"code", code}, {"message", message}, {"status", status}}}}.dump());
}

FakeReply FakeTextToSpeechServer::AudioReply(const std::vector<std::uint8_t>& audio) {
    return FakeReply::Json(200, json{{"audioContent", Base64(audio)}}.dump());
}

// Returns the refusal to send, or nullopt to go on. A missing or empty key gives 403, a wrong one
// 400. No lock is needed because validKey_ does not change after construction.
std::optional<FakeReply> FakeTextToSpeechServer::CheckKey(const RecordedRequest& request) const {
    const std::string* key = request.Query("key");
    if (key == nullptr || key->empty()) {
        return ErrorReply(403,
                          "Method doesn't allow unregistered callers (callers without established identity). "
                          "Please use API Key or other form of API consumer identity to call this API.",
                          "PERMISSION_DENIED");
    }
    if (*key != validKey_)
        return ErrorReply(400, "API key not valid. Please pass a valid API key.", "INVALID_ARGUMENT");
    return std::nullopt;
}

FakeReply FakeTextToSpeechServer::HandleVoices(const RecordedRequest& request) {
    if (auto refusal = CheckKey(request)) return *refusal;
    const std::string* code = request.Query("languageCode");
    std::lock_guard lock(mutex_);
    // Recorded before the queue is looked at, so requests answered by a scripted error are counted
    // too. A request without a language is recorded as an empty string.
    voicesCalls_.push_back(code ? *code : "");
    if (!voicesQueue_.empty()) {
        FakeReply reply = std::move(voicesQueue_.front());
        voicesQueue_.pop_front();
        return reply;
    }
    json list = json::array();
    for (const FakeVoice& v : voices_) {
        // The service matches the language case-insensitively and by its prefix ("en" lists en-US).
        const auto matches = [&](const std::string& c) {
            // Without a language to filter by, every voice that has at least one code is listed.
            if (!code || code->empty()) return true;
            if (c.size() < code->size()) return false;
            for (std::size_t i = 0; i < code->size(); ++i)
                if (std::tolower(static_cast<unsigned char>(c[i])) !=
                    std::tolower(static_cast<unsigned char>((*code)[i])))
                    return false;
            // The prefix has to end at a whole part of the code: "en" matches "en-US" because '-'
            // follows, while "e" does not because 'n' follows. Equal lengths are tested first, so
            // the index stays inside the string.
            return c.size() == code->size() || c[code->size()] == '-';
        };
        if (std::any_of(v.languageCodes.begin(), v.languageCodes.end(), matches)) {
            list.push_back({{"languageCodes", v.languageCodes},
                            {"name", v.name},
                            {"ssmlGender", v.ssmlGender},
                            {"naturalSampleRateHertz", v.naturalSampleRateHertz}});
        }
    }
    // A language without voices answers an empty object, not an empty list.
    return FakeReply::Json(200, list.empty() ? "{}" : json{{"voices", list}}.dump());
}

// Checks the key, the body and the voice in that order, then records the call and answers from the
// queue or with real speech. A call refused by one of these three checks is neither recorded nor
// takes a queued reply.
FakeReply FakeTextToSpeechServer::HandleSynthesize(const RecordedRequest& request) {
    if (auto refusal = CheckKey(request)) return *refusal;
    auto read = ReadCall(request.body);
    if (auto* refusal = std::get_if<FakeReply>(&read)) return *refusal;
    SynthesizeCall call = std::get<SynthesizeCall>(std::move(read));
    std::chrono::milliseconds delay{0};
    {
        std::lock_guard lock(mutex_);
        // A voice is looked up only when named, and then it must also have the requested language.
        // This comparison is exact, unlike the one for the list: "en-us" with "en-US-Wavenet-A" is
        // refused.
        if (!call.name.empty()) {
            const auto found = std::find_if(voices_.begin(), voices_.end(),
                                            [&](const FakeVoice& v) { return v.name == call.name; });
            if (found == voices_.end() || std::find(found->languageCodes.begin(), found->languageCodes.end(),
                                                    call.languageCode) == found->languageCodes.end()) {
                return BadRequest("Voice '" + call.name + "' does not exist. Is it misspelled?");
            }
        }
        synthesizeCalls_.push_back(call);
        // Copied while the lock is held, because it is used after the lock is gone.
        delay = synthesizeDelay_;
        if (!synthesizeQueue_.empty()) {
            FakeReply reply = std::move(synthesizeQueue_.front());
            synthesizeQueue_.pop_front();
            // A delay of 0 in the queued reply counts as "not set" and takes the common one.
            if (reply.delay.count() == 0) reply.delay = delay;
            return reply;
        }
    }
    // Comes after the queue, so a scripted reply can still answer a request for another encoding.
    // Such a call has also been recorded by now.
    if (call.audioEncoding != "LINEAR16")
        return BadRequest("The fake speaks LINEAR16 only, not " + call.audioEncoding + ".");
    // Speak takes mutex_ itself, so the block above must have released it: the mutex is not
    // recursive. It also lets other requests go on while the tools run.
    const std::vector<std::uint8_t> wav = Speak(call);
    if (wav.empty()) return ErrorReply(500, "Internal error encountered.", "INTERNAL");
    FakeReply reply = AudioReply(wav);
    reply.delay = delay;
    return reply;
}

// Writes the text to a file, has espeak-ng turn it into a WAV, resamples that with sox if asked,
// and reads the result back. It can be called directly or from several handlers at once. Voice
// name, gender and volume gain have no effect on the sound.
std::vector<std::uint8_t> FakeTextToSpeechServer::Speak(const SynthesizeCall& call) {
    unsigned n = 0;
    {
        std::lock_guard lock(mutex_);
        // The number gives each call its own file names, so syntheses running at the same time do
        // not overwrite each other. The first call uses "speech-1".
        n = ++files_;
    }
    const std::string base = (work_ / ("speech-" + std::to_string(n))).string();
    {
        // The inner block closes the stream, so the text is fully written before espeak-ng opens
        // the file. Binary mode keeps the bytes as they came.
        std::ofstream text(base + ".txt", std::ios::binary);
        text << call.text;
    }
    // espeak-ng knows languages by their first part ("vi", "en"); its speed is in words per minute
    // (175 at rate 1) and its pitch from 0 to 99 (50 at 0 semitones).
    std::string language = call.languageCode.substr(0, call.languageCode.find('-'));
    // The table of voices is not used here; the first part of the code is lowered, so "EN-US" ends
    // up as "en". A code without '-' is taken whole.
    std::transform(language.begin(), language.end(), language.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // Cut to a whole number: rate 1.5 gives 262, and the accepted range 0.25 to 4 gives 43 to 700.
    const int speed = static_cast<int>(175 * call.speakingRate);
    // 2.5 steps per semitone: +4 gives 60 and -20 gives 0. +20 would give 100, so the clamp brings
    // it down to 99.
    const int pitch = std::clamp(static_cast<int>(50 + call.pitch * 2.5), 0, 99);
    std::vector<std::string> speak = {"espeak-ng",           "-w", base + ".wav",        "-s",
                                      std::to_string(speed), "-p", std::to_string(pitch)};
    // Makes espeak-ng interpret the markup instead of reading the tags as text.
    if (call.ssml) speak.push_back("-m");
    // The copy is taken before the input file is added, so that both commands share the options so
    // far and differ only in "-v".
    std::vector<std::string> withVoice = speak;
    withVoice.insert(withVoice.end(), {"-v", language, "-f", base + ".txt"});
    speak.insert(speak.end(), {"-f", base + ".txt"});
    // The command without a voice runs only if the first one fails, so a language espeak-ng does
    // not know is still spoken, in its default voice. If both fail, the empty result becomes a 500
    // in HandleSynthesize.
    if (!RunTool(withVoice) && !RunTool(speak)) return {};
    std::string out = base + ".wav";
    // At 22050 Hz the file already has the wanted rate and sox is skipped. For 24000 the result
    // goes to a second file, since sox cannot safely read and write the same one.
    if (call.sampleRateHertz > 0 && call.sampleRateHertz != 22050) {
        out = base + "-r.wav";
        if (!RunTool({"sox", base + ".wav", "-r", std::to_string(call.sampleRateHertz), "-b", "16", out}))
            return {};
    }
    std::ifstream in(out, std::ios::binary);
    // A file that cannot be opened gives no bytes, which callers treat like a failed tool.
    std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::error_code ec;
    // The "-r.wav" file exists only after resampling; with the error code a missing file does not
    // throw. Files left by the early returns above stay until the destructor removes work_.
    for (const char* suffix : {".txt", ".wav", "-r.wav"}) std::filesystem::remove(base + suffix, ec);
    return bytes;
}

}  // namespace oru::fakes

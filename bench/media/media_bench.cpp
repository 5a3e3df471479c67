// A 10-second LINEAR16 reply of the speech service (24 kHz mono, as its voices speak) taken the way
// the game takes it: JSON read and base64 decoded, WAV decoded into a clip, the clip converted and
// queued on the output (SDL's dummy driver, 48 kHz stereo). Each step alone, then all three; and a
// 10-second MP3 decoded, as the web speech demo takes its replies.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/cloud/base64.h"
#include "platform/cloud/text_to_speech_reply.h"
#include "platform/media/audio_output.h"
#include "platform/media/mpeg_decoder.h"
#include "platform/media/wav_decoder.h"
#include "tests/support/wav_bytes.h"

namespace {

constexpr int kRate = 24000;
constexpr double kSeconds = 10;

std::vector<std::uint8_t> TenSecondWav() {
    std::vector<std::int16_t> samples(static_cast<std::size_t>(kRate * kSeconds));
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<std::int16_t>(8000 * std::sin(static_cast<double>(i) * 0.05));
    return oru::testing::MakeWav(samples, 1, kRate);
}

std::string Reply(const std::vector<std::uint8_t>& wav) {
    return "{\n  \"audioContent\": \"" + oru::cloud::EncodeBase64(wav) + "\"\n}\n";
}

oru::media::AudioOutput& Output() {
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);
    static oru::media::AudioOutput output;
    return output;
}

void SetAudioCounters(benchmark::State& state) {
    state.counters["audio_s"] = kSeconds;
    state.SetItemsProcessed(state.iterations());
}

void BM_ReadReply(benchmark::State& state) {
    const std::string reply = Reply(TenSecondWav());
    for (auto _ : state) benchmark::DoNotOptimize(oru::cloud::ParseSynthesizeReply(200, reply));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * reply.size()));
    SetAudioCounters(state);
}
BENCHMARK(BM_ReadReply)->Unit(benchmark::kMillisecond);

void BM_DecodeWav(benchmark::State& state) {
    const std::vector<std::uint8_t> wav = TenSecondWav();
    for (auto _ : state) benchmark::DoNotOptimize(oru::media::DecodeWav(wav));
    SetAudioCounters(state);
}
BENCHMARK(BM_DecodeWav)->Unit(benchmark::kMillisecond);

void BM_QueueClip(benchmark::State& state) {
    auto clip = oru::media::DecodeWav(TenSecondWav()).Value();
    auto& output = Output();
    if (output.IsSilent()) state.SkipWithError(output.Error().c_str());
    for (auto _ : state) {
        auto voice = output.Play(*clip);
        output.Stop(voice);
    }
    SetAudioCounters(state);
}
BENCHMARK(BM_QueueClip)->Unit(benchmark::kMillisecond);

void BM_ReplyToQueuedVoice(benchmark::State& state) {
    const std::string reply = Reply(TenSecondWav());
    auto& output = Output();
    if (output.IsSilent()) state.SkipWithError(output.Error().c_str());
    for (auto _ : state) {
        const auto parsed = oru::cloud::ParseSynthesizeReply(200, reply);
        const auto clip = oru::media::DecodeWav(parsed.audio);
        auto voice = output.Play(*clip.Value());
        output.Stop(voice);
    }
    SetAudioCounters(state);
}
BENCHMARK(BM_ReplyToQueuedVoice)->Unit(benchmark::kMillisecond);

// The web speech demo's road: a 10-second MP3 from memory into a clip.
void BM_DecodeMpeg(benchmark::State& state) {
    const std::vector<std::uint8_t> mp3 = oru::testing::ReadBytes(ORU_BENCH_MP3);
    if (mp3.empty()) state.SkipWithError("no MP3 made at build time");
    for (auto _ : state) benchmark::DoNotOptimize(oru::media::DecodeMpeg(mp3));
    SetAudioCounters(state);
}
BENCHMARK(BM_DecodeMpeg)->Unit(benchmark::kMillisecond);

}  // namespace

// The main thread's cost of voice streaming: one frame's share of a minute of audio (120 half-second
// blocks) handed to the Speech to Text client and the WebSocket loop polled, against the fake recognizer.
#include <benchmark/benchmark.h>

#include <cmath>

#include "platform/cloud/speech_to_text_client.h"
#include "platform/net/http_client.h"
#include "platform/net/websocket_client.h"
#include "tests/fakes/fake_recognize_server.h"
#include "tests/fakes/fake_token_service.h"

namespace {

using namespace oru;

constexpr int kHalf = 11025;
constexpr int kBlocks = 120;         // a minute
constexpr int kFramesPerBlock = 30;  // 0.5 s at 60 frames a second

cloud::AudioBlock Speechlike(int n) {
    std::vector<float> samples(kHalf);
    for (int i = 0; i < kHalf; ++i)
        samples[static_cast<std::size_t>(i)] = 0.4f * std::sin(0.05f * (i + n * kHalf));
    return {media::AudioClip::FromSamples("Recording", std::move(samples), 1, 22050), 0.4f};
}

// Each iteration is one minute; the counter "per_frame_us" is the main thread's time per frame.
void BM_StreamAMinute(benchmark::State& state) {
    fakes::FakeTokenService iam{"bench-key"};
    fakes::FakeRecognizeServer server;
    if (!iam.Start() || !server.Start()) return state.SkipWithError("fakes did not start");
    net::HttpClient http;
    cloud::TokenSettings settings;
    settings.apiKey = "bench-key";
    settings.tokenUrl = iam.TokenUrl();
    auto credentials =
        std::make_shared<cloud::TokenCredentials>(settings, "http" + server.BaseUrl().substr(2), http);
    while (!credentials->HasTokenData()) {
        http.Wait(std::chrono::milliseconds(5));
        http.Poll();
    }
    std::vector<cloud::AudioBlock> blocks;
    for (int i = 0; i < kBlocks; ++i) blocks.push_back(Speechlike(i));

    double mainThreadSeconds = 0;
    std::size_t frames = 0;
    for (auto _ : state) {
        const std::size_t before = server.AudioBytes();
        cloud::SpeechToTextClient client(credentials);
        client.OnError = [&](const std::string& m) { state.SkipWithError(m.c_str()); };
        client.StartListening([](const cloud::SpeechRecognitionEvent&, const std::string&) {});
        for (int b = 0; b < kBlocks; ++b) {
            for (int f = 0; f < kFramesPerBlock; ++f) {
                const auto start = std::chrono::steady_clock::now();
                if (f == 0) client.OnListen(blocks[static_cast<std::size_t>(b)]);
                net::WebSocketClient::Poll();
                mainThreadSeconds +=
                    std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
                ++frames;
            }
            // The wall time between frames is the socket's, not the main thread's: let it drain.
            net::WebSocketClient::Wait(std::chrono::milliseconds(1));
        }
        while (server.AudioBytes() < before + static_cast<std::size_t>(kBlocks) * 2 * kHalf) {
            net::WebSocketClient::Wait(std::chrono::milliseconds(5));
            net::WebSocketClient::Poll();
        }
        client.StopListening();
    }
    state.counters["per_frame_us"] = frames ? 1e6 * mainThreadSeconds / static_cast<double>(frames) : 0;
    state.counters["blocks_per_minute"] = kBlocks;
}
BENCHMARK(BM_StreamAMinute)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

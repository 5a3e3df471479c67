// The fake token service, recognize endpoint and Language Translator as a program, for runs of the real
// game's VoiceInput scene by hand: prints "token URL", "recognize URL" and "translator URL", then one
// line per text the translator is asked, until stopped (SIGINT, SIGTERM). Key: first argument or "test-key".
#include <csignal>
#include <cstdio>
#include <string>
#include <thread>

#include "tests/fakes/fake_language_translator.h"
#include "tests/fakes/fake_recognize_server.h"
#include "tests/fakes/fake_token_service.h"

namespace {
volatile std::sig_atomic_t g_stop = 0;
void OnSignal(int) {
    g_stop = 1;
}
}  // namespace

int main(int argc, char** argv) {
    using oru::fakes::FakeRecognizeServer;
    const std::string key = argc > 1 ? argv[1] : "test-key";
    oru::fakes::FakeTokenService iam(key);
    FakeRecognizeServer recognizer;
    oru::fakes::FakeLanguageTranslator translator;
    translator.AcceptTokens([&](const std::string& t) { return iam.IsValid(t); });
    recognizer.Script({{2 * 22050, FakeRecognizeServer::Result(0, false, {{"hello my", 0}})},
                       {4 * 22050, FakeRecognizeServer::Result(0, true, {{"hello my name is Sam", 0.93}})}});
    if (!iam.Start() || !recognizer.Start() || !translator.Start()) {
        std::fprintf(stderr, "fake voice services: cannot listen on 127.0.0.1\n");
        return 1;
    }
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    std::printf("token %s\nrecognize %s\ntranslator %s\n", iam.TokenUrl().c_str(),
                ("http" + recognizer.BaseUrl().substr(2)).c_str(), translator.ServiceUrl().c_str());
    std::fflush(stdout);
    std::size_t told = 0;
    while (!g_stop) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        const auto calls = translator.Calls();
        for (; told < calls.size(); ++told)
            std::printf("translate %s: %s\n", calls[told].modelId.c_str(),
                        calls[told].text.empty() ? "" : calls[told].text[0].c_str());
        std::fflush(stdout);
    }
    std::printf("audio bytes %zu\n", recognizer.AudioBytes());
    return 0;
}

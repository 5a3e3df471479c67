// The fake Translation v2, Text-to-Speech v1, token and Language Translator v3 services and the web
// text-to-speech endpoint as a program, for runs of the real game by hand or from a smoke script (the
// translation fake also answers the connectivity probes at "/" and "/generate_204"): prints "translate
// URL", "speech URL", "token URL", "language_translator URL" and "web_tts URL" lines, then one line per
// synthesis, token, Language Translator and web speech request ("web_speech QUERY") it answers, until
// it is stopped (SIGINT, SIGTERM). Key: the first argument or "test-key", for every service.
#include <csignal>
#include <cstdio>
#include <string>
#include <thread>

#include "tests/fakes/fake_language_translator.h"
#include "tests/fakes/fake_text_to_speech_server.h"
#include "tests/fakes/fake_token_service.h"
#include "tests/fakes/fake_translation_server.h"
#include "tests/fakes/fake_web_speech_server.h"

namespace {
volatile std::sig_atomic_t g_stop = 0;
void OnSignal(int) {
    g_stop = 1;
}
}  // namespace

int main(int argc, char** argv) {
    const std::string key = argc > 1 ? argv[1] : "test-key";
    oru::fakes::FakeTranslationServer translate(key);
    oru::fakes::FakeTextToSpeechServer speech(key);
    oru::fakes::FakeTokenService token(key);
    oru::fakes::FakeLanguageTranslator translator;
    oru::fakes::FakeWebSpeechServer webSpeech;
    translator.AcceptTokens([&token](const std::string& bearer) { return token.IsValid(bearer); });
    // The connectivity probes ask the translation fake too, so that the chat road goes on.
    translate.Http().Route("GET", "/", oru::fakes::FakeReply::Status(200, "ok"));
    translate.Http().Route("GET", "/generate_204", oru::fakes::FakeReply::Status(204));
    if (!translate.Start() || !speech.Start() || !token.Start() || !translator.Start()) {
        std::fprintf(stderr, "fake services: cannot listen on 127.0.0.1\n");
        return 1;
    }
    if (!webSpeech.Start()) {
        std::fprintf(stderr, "fake services: web speech: %s\n", webSpeech.Problem().c_str());
        return 1;
    }
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    std::printf("translate %s\nspeech %s\ntoken %s\nlanguage_translator %s\nweb_tts %s\n",
                translate.BaseUrl().c_str(), speech.BaseUrl().c_str(), token.TokenUrl().c_str(),
                translator.ServiceUrl().c_str(), webSpeech.BaseUrl().c_str());
    std::fflush(stdout);
    std::size_t told = 0;
    std::size_t tokensTold = 0;
    std::size_t translationsTold = 0;
    std::size_t webSpeechTold = 0;
    while (!g_stop) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        const auto calls = speech.SynthesizeCalls();
        for (; told < calls.size(); ++told)
            std::printf("synthesize %s %s: %s\n", calls[told].languageCode.c_str(), calls[told].name.c_str(),
                        calls[told].text.c_str());
        const auto issued = token.Issued();
        for (; tokensTold < issued.size(); ++tokensTold) std::printf("token issued\n");
        const auto translated = translator.Calls();
        for (; translationsTold < translated.size(); ++translationsTold)
            std::printf("language_translator %s: %zu text(s)\n", translated[translationsTold].modelId.c_str(),
                        translated[translationsTold].text.size());
        const auto webCalls = webSpeech.Calls();
        for (; webSpeechTold < webCalls.size(); ++webSpeechTold)
            std::printf("web_speech %s\n", webCalls[webSpeechTold].query.c_str());
        std::fflush(stdout);
    }
    return 0;
}

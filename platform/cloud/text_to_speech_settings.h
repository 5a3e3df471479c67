// Where the Text-to-Speech client sends its requests and with which key.
#pragma once

#include <chrono>
#include <string>

namespace oru::cloud {

struct TextToSpeechSettings {
    std::string baseUrl = "https://texttospeech.googleapis.com";
    std::string apiKey;                         // empty by default: nothing is sent without one
    std::chrono::milliseconds timeout{30'000};  // per request, connect included

    // The given settings (or the defaults) with ORU_SPEECH_URL and ORU_SPEECH_KEY in their place
    // when set.
    [[nodiscard]] static TextToSpeechSettings FromEnvironment(TextToSpeechSettings defaults);
    [[nodiscard]] static TextToSpeechSettings FromEnvironment();
};

}  // namespace oru::cloud

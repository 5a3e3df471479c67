// Where the translation client sends its requests and with which key.
#pragma once

#include <chrono>
#include <string>

namespace oru::cloud {

struct TranslationSettings {
    std::string baseUrl = "https://translation.googleapis.com";  // no trailing path needed
    std::string apiKey;                         // empty by default: the service then refuses every request
    std::chrono::milliseconds timeout{30'000};  // per request, connect included

    // The given settings (or the defaults) with ORU_TRANSLATE_URL and ORU_TRANSLATE_KEY taking
    // their place when set.
    [[nodiscard]] static TranslationSettings FromEnvironment(TranslationSettings defaults);
    [[nodiscard]] static TranslationSettings FromEnvironment();
};

}  // namespace oru::cloud

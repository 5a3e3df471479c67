// Where the Text-to-Speech client sends its requests and with which key.
#include "platform/cloud/text_to_speech_settings.h"

#include <cstdlib>

namespace oru::cloud {

TextToSpeechSettings TextToSpeechSettings::FromEnvironment(TextToSpeechSettings defaults) {
    if (const char* url = std::getenv("ORU_SPEECH_URL"); url != nullptr && *url != '\0')
        defaults.baseUrl = url;
    if (const char* key = std::getenv("ORU_SPEECH_KEY"); key != nullptr && *key != '\0')
        defaults.apiKey = key;
    return defaults;
}

TextToSpeechSettings TextToSpeechSettings::FromEnvironment() {
    return FromEnvironment(TextToSpeechSettings{});
}

}  // namespace oru::cloud

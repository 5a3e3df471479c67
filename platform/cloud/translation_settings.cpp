// Where the translation client sends its requests and with which key.
#include "platform/cloud/translation_settings.h"

#include <cstdlib>

namespace oru::cloud {

TranslationSettings TranslationSettings::FromEnvironment(TranslationSettings defaults) {
    if (const char* url = std::getenv("ORU_TRANSLATE_URL"); url != nullptr && *url != '\0')
        defaults.baseUrl = url;
    if (const char* key = std::getenv("ORU_TRANSLATE_KEY"); key != nullptr && *key != '\0')
        defaults.apiKey = key;
    return defaults;
}

TranslationSettings TranslationSettings::FromEnvironment() {
    return FromEnvironment(TranslationSettings{});
}

}  // namespace oru::cloud

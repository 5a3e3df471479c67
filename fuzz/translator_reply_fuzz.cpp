// libFuzzer target of what the token service and Language Translator send back: any status and body
// are read into a token or an error, translations or one error, never a crash.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/cloud/token_reply.h"
#include "platform/cloud/translator_reply.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    const long status = 100 + (data[0] | (data[1] << 8)) % 500;
    const std::string_view body(reinterpret_cast<const char*>(data + 2), size - 2);
    const bool success = status >= 200 && status < 300;

    const auto token = oru::cloud::ParseTokenReply(status, body);
    // A token comes with no error and a positive lifetime; a non-2xx status never gives one.
    if (token.token.empty() == token.error.empty()) std::abort();
    if (!token.token.empty() && (!success || token.lifetime.count() <= 0)) std::abort();

    const auto reply = oru::cloud::ParseTranslatorReply(status, body);
    if (!success && reply.ok) std::abort();
    if (!reply.ok && reply.error.message.empty()) std::abort();
    if (!reply.ok && !reply.reply.translations.empty()) std::abort();
    return 0;
}

// libFuzzer target of what the speech service sends back: any status and body are read into voices
// or audio or one error, never a crash; and base64 of any text is decoded or refused.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/cloud/base64.h"
#include "platform/cloud/text_to_speech_reply.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    const long status = 100 + (data[0] | (data[1] << 8)) % 500;
    const std::string_view body(reinterpret_cast<const char*>(data + 2), size - 2);
    const auto voices = oru::cloud::ParseVoicesReply(status, body);
    const auto audio = oru::cloud::ParseSynthesizeReply(status, body);
    const bool success = status >= 200 && status < 300;
    if (!success && (!voices.error || !audio.error)) std::abort();
    if (voices.error && !voices.voices.empty()) std::abort();
    if (audio.error && !audio.audio.empty()) std::abort();
    if (const auto bytes = oru::cloud::DecodeBase64(body); bytes && bytes->size() > body.size()) std::abort();
    return 0;
}

// libFuzzer target of what the translation service sends back: any status and body are read into
// translations or one error, never a crash; and the UTF-16 length of any bytes is counted or refused.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/cloud/translation_reply.h"
#include "platform/cloud/utf16.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    const long status = 100 + (data[0] | (data[1] << 8)) % 500;
    const std::string_view body(reinterpret_cast<const char*>(data + 2), size - 2);
    const auto reply = oru::cloud::ParseTranslateReply(status, body);
    // A reply is either an error or translations; a non-2xx status is always an error.
    if ((status < 200 || status >= 300) && !reply.error) std::abort();
    if (reply.error && !reply.translations.empty()) std::abort();
    if (auto units = oru::cloud::Utf16Length(body); units && *units > body.size()) std::abort();
    return 0;
}

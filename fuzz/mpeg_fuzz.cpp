// libFuzzer target of the MPEG decoder: any bytes give a clip or an error, never a crash, a read
// past the end of the input or more audio than the limit.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "platform/media/mpeg_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    constexpr double kLimit = 60;
    const oru::media::ClipResult r =
        oru::media::DecodeMpeg(std::span<const std::uint8_t>(data, size), "fuzz", kLimit);
    if (r.Ok() ? r.Value() == nullptr : r.Message().empty()) std::abort();
    if (r.Ok() && (r.Value()->samples() <= 0 || r.Value()->length() > kLimit + 0.1)) std::abort();
    return 0;
}

// libFuzzer target of the WAV decoder: any bytes give a clip or an error, never a crash or a read
// past the end of the input.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "platform/media/wav_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const oru::media::ClipResult r = oru::media::DecodeWav(std::span<const std::uint8_t>(data, size));
    if (r.Ok() ? r.Value() == nullptr : r.Message().empty()) std::abort();
    if (r.Ok() &&
        (r.Value()->samples() <= 0 ||
         r.Value()->Data().size() != static_cast<std::size_t>(r.Value()->samples()) * r.Value()->channels()))
        std::abort();
    return 0;
}

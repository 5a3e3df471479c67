// libFuzzer target of the WAV decoder: any bytes give a clip or an error, never a crash or a read
// past the end of the input.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "platform/media/wav_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const oru::media::ClipResult r = oru::media::DecodeWav(std::span<const std::uint8_t>(data, size));
    if ((r.clip == nullptr) == r.error.empty()) std::abort();
    if (r.clip && (r.clip->samples() <= 0 ||
                   r.clip->Data().size() != static_cast<std::size_t>(r.clip->samples()) * r.clip->channels()))
        std::abort();
    return 0;
}

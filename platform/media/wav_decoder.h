// WAV files (RIFF, linear PCM and the other encodings SDL reads) from memory into a clip.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "platform/media/clip_result.h"

namespace oru::media {

// Reads a whole WAV file held in memory. Empty, truncated (a data chunk shorter than its header
// says) or non-WAV input gives an error and no clip; nothing is read past the end of `bytes`.
ClipResult DecodeWav(std::span<const std::uint8_t> bytes, std::string name = "wav");

}  // namespace oru::media

// MPEG audio (MP3 and its layers I and II) from memory into a clip, through libmpg123.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "platform/media/clip_result.h"

namespace oru::media {

// Decodes every whole frame of an MPEG audio stream held in memory (ID3 tags are skipped). Input
// with no frame at all (empty, cut before the first frame, not MPEG) gives an error and no clip;
// MPEG has no length header, so a stream cut mid-way keeps the frames before the cut. A stream
// that decodes to more than `maxSeconds` is refused.
ClipResult DecodeMpeg(std::span<const std::uint8_t> bytes, std::string name = "mpeg",
                      double maxSeconds = 600);

}  // namespace oru::media

// What a decoder hands back: a clip, or the reason there is none.
#pragma once

#include <memory>

#include "platform/base/result.h"
#include "platform/media/audio_clip.h"

namespace oru::media {

// A decoded clip (never null), or the failure that says why there is none.
using ClipResult = Result<std::shared_ptr<AudioClip>>;

}  // namespace oru::media

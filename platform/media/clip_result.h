// What a decoder hands back: a clip, or the reason there is none.
#pragma once

#include <memory>
#include <string>

#include "platform/media/audio_clip.h"

namespace oru::media {

struct [[nodiscard]] ClipResult {
    std::shared_ptr<AudioClip> clip;  // set exactly when error is empty
    std::string error;

    explicit operator bool() const { return clip != nullptr; }
    static ClipResult Fail(std::string why) { return ClipResult{nullptr, std::move(why)}; }
};

}  // namespace oru::media

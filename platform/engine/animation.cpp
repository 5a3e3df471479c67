// Sampling of key lists and the playing of clips.
#include "platform/engine/animation.h"

#include <algorithm>

#include "platform/engine/engine.h"
#include "platform/engine/log.h"

namespace oru {

// Finds the pose of a transform at a moment in a clip by blending the keys around it, and moves
// that moment forward frame by frame. Play picks a clip by name and rewinds the clock, then each
// Update adds the frame's time, samples the three key lists through Apply and stops once the last
// key is reached. Length and the sampling both rely on keys being in time order.
float AnimationClip::Length() const {
    float end = 0;
    for (const auto* keys : {&position, &rotation, &scale})
        if (!keys->empty()) end = std::max(end, keys->back().time);
    return end;
}

std::optional<Vec3> SampleKeys(const std::vector<Vec3Key>& keys, float t) {
    if (keys.empty()) return std::nullopt;
    // These two returns leave only times strictly between the first and last key, so the search
    // below finds a key that has another before it.
    if (t <= keys.front().time) return keys.front().value;
    if (t >= keys.back().time) return keys.back().value;
    // The first key after t; the one before it is at or before t.
    auto next = std::upper_bound(keys.begin(), keys.end(), t,
                                 [](float time, const Vec3Key& k) { return time < k.time; });
    const Vec3Key& b = *next;
    const Vec3Key& a = *(next - 1);
    const float span = b.time - a.time;
    // Keys at 1 s and 3 s sampled at 1.5 s give 0.5 / 2 = 0.25, a quarter of the way from a to b.
    const float k = span > 0 ? (t - a.time) / span : 1.0f;
    return a.value + (b.value - a.value) * k;
}

bool Animation::Play(std::string_view clipName) {
    for (std::size_t i = 0; i < clips.size(); ++i) {
        if (clips[i].name != clipName) continue;
        current_ = static_cast<int>(i);
        time_ = 0;
        // Poses the object at once instead of waiting for the next Update.
        Apply(clips[i], 0);
        return true;
    }
    Log::WarningF("Animation: \"{}\" has no clip named \"{}\"", Owner() ? Owner()->name() : "", clipName);
    return false;
}

bool Animation::IsPlaying(std::string_view clipName) const {
    return current_ >= 0 && clips[static_cast<std::size_t>(current_)].name == clipName;
}

void Animation::Update() {
    // The clip list is public and may have shrunk since Play, so a stale index ends playback here.
    if (current_ < 0 || static_cast<std::size_t>(current_) >= clips.size()) {
        current_ = -1;
        return;
    }
    const AnimationClip& clip = clips[static_cast<std::size_t>(current_)];
    time_ += Engine::Current().DeltaTime();
    const float length = clip.Length();
    // The time is capped at the length, so a frame that overshoots still lands on the last keys:
    // 1.01 s into a 1 s clip samples at 1 s. Stopping comes after this, or that final pose would
    // be lost.
    Apply(clip, static_cast<float>(std::min(time_, static_cast<double>(length))));
    if (time_ >= length) current_ = -1;
}

void Animation::Apply(const AnimationClip& clip, float t) {
    Transform& tr = gameObject().transform;
    if (auto p = SampleKeys(clip.position, t)) tr.localPosition = *p;
    if (auto r = SampleKeys(clip.rotation, t)) tr.SetLocalEulerAngles(*r);
    if (auto s = SampleKeys(clip.scale, t)) tr.localScale = *s;
}

}  // namespace oru

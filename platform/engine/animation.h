// Named clips of keyframed position, rotation and scale, and the component that plays them.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/types.h"

namespace oru {

struct Vec3Key {
    float time = 0;  // seconds from the start of the clip
    Vec3 value;
};

// One clip: a key list per property of the transform, each in time order. A property whose list is
// empty is left as it is. Rotation keys are Euler angles (degrees) and are blended angle by angle,
// so keys 0 and 360 about one axis make one whole turn.
struct AnimationClip {
    std::string name;
    std::vector<Vec3Key> position;
    std::vector<Vec3Key> rotation;
    std::vector<Vec3Key> scale;

    // The time of the last key of any property (0 for a clip without keys).
    float Length() const;
};

// The value of a key list at time t: the first key's before it, the last key's after it, and a
// straight blend between the two keys around t. No keys: nothing.
std::optional<Vec3> SampleKeys(const std::vector<Vec3Key>& keys, float t);

// Plays one clip of its list at a time on its object's transform, from the frame's Update. Playing a
// clip starts it from its beginning (whether it or another was playing); at its end the last keys
// stay and it stops.
class Animation : public Cloneable<Animation> {
  public:
    std::vector<AnimationClip> clips;

    // False, with one warning line and nothing else changed, when no clip has that name.
    bool Play(std::string_view clipName);
    void Stop() { current_ = -1; }
    bool isPlaying() const { return current_ >= 0; }
    bool IsPlaying(std::string_view clipName) const;
    // Seconds since the playing clip started (0 when none plays).
    double PlayTime() const { return current_ >= 0 ? time_ : 0; }

    void Update() override;

  private:
    void Apply(const AnimationClip& clip, float t);
    int current_ = -1;
    double time_ = 0;
};

}  // namespace oru

// The spin of RotationCube: the countdown lives in the component, no engine timer.
#include "game/screens/rotation_cube.h"

#include "platform/engine/engine.h"

namespace oru::game {

void RotationCube::DrawSpeeds() {
    RandomSource& random = Engine::Current().Random();
    const float x = static_cast<float>(random.Range(5, 10));
    const float y = static_cast<float>(random.Range(5, 10));
    const float z = static_cast<float>(random.Range(5, 10));
    rotateDir = {x, y, z};
    ramdonTime = static_cast<float>(random.Range(2, 5));
}

void RotationCube::Update() {
    const float dt = static_cast<float>(Engine::Current().DeltaTime());
    ramdonTime -= dt;
    // Twice the drawn speed, in degrees per second; new speeds drawn below apply from the next frame.
    gameObject().transform.Rotate(rotateDir * (dt * 2));
    if (ramdonTime <= 0) DrawSpeeds();
}

}  // namespace oru::game

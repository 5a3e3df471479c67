// World-to-screen projection and the look-up of the main camera.
#include "platform/engine/camera.h"

namespace oru {

// Brings a world point into the camera's frame by undoing its object's position and then its
// rotation, and scales x and y from there to canvas pixels.
Vec3 Camera::WorldToView(Vec3 world) const {
    const GameObject& o = gameObject();
    return o.WorldRotation().Inverse().Rotate(world - o.WorldPosition());
}

Vec3 Camera::WorldToScreen(Vec3 world) const {
    const Vec3 v = WorldToView(world);
    const Vec2 c{viewportSize.x / 2, viewportSize.y / 2};
    if (orthographic) return {c.x + v.x * orthographicScale, c.y + v.y * orthographicScale, v.z};
    if (v.z <= 0) return {c.x, c.y, v.z};
    // With focalLength 1000 and depth 2000, k is 0.5: x 100 lands 50 pixels right of the centre.
    const float k = focalLength / v.z;
    return {c.x + v.x * k, c.y + v.y * k, v.z};
}

Camera* Camera::Main() {
    for (Camera* c : GameObject::FindAllActive<Camera>())
        if (c->isMain) return c;
    return nullptr;
}

}  // namespace oru

// Orientations in 3D: unit quaternions, their Euler-angle form and turns of vectors.
//
// The engine's space: x to the right, y down, z away from the viewer (into the screen), so that the
// plane z = 0 lines up with the canvas (see camera.h). A positive angle turns by the right-hand rule
// about its axis. Euler angles are degrees (x, y, z); an orientation given by them is made by turning
// first about z, then about x, then about y, each about the fixed axes of the parent (the same as y,
// then x, then z about the object's own axes as they turn).
#pragma once

#include "platform/engine/types.h"

namespace oru {

struct Quaternion {
    float w = 1, x = 0, y = 0, z = 0;

    static Quaternion Identity() { return {}; }
    // A turn of `degrees` about `axis` (which need not be of unit length; a zero axis gives no turn).
    static Quaternion AngleAxis(float degrees, Vec3 axis);
    // The orientation of Euler angles in the engine's convention (z, then x, then y).
    static Quaternion Euler(Vec3 degrees);

    // This turn after `o` (o is applied first): q * o.
    Quaternion operator*(const Quaternion& o) const;
    Quaternion Inverse() const { return {w, -x, -y, -z}; }
    Quaternion Normalized() const;
    // v turned by this orientation.
    Vec3 Rotate(Vec3 v) const;
    // Euler angles that give this orientation, each in (-180, 180]; x in [-90, 90]. At x = ±90 the
    // z turn is folded into y.
    Vec3 ToEuler() const;
    // The angle in degrees between two orientations (0 for the same one, whatever the sign).
    static float AngleBetween(const Quaternion& a, const Quaternion& b);
};

}  // namespace oru

// The camera that projects the world onto the canvas, and the main camera of the open scenes.
#pragma once

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/types.h"

namespace oru {

// A camera looks along its object's own +z axis, with its own +x to the right of the screen and +y
// down, from its object's world position. Screen points are canvas pixels (origin top-left, y down);
// the view axis meets the screen at the centre of `viewportSize`.
//
// Perspective: a point at depth d in front of the camera lands focalLength / d canvas pixels from the
// centre per world unit. The scenes place the main camera at (w/2, h/2, -focalLength) of a w×h canvas,
// unturned: then the plane z = 0 maps one world unit to one canvas pixel and onto itself, so a pointer
// position taken as a world point at depth 0 projects to where the pointer is.
class Camera : public Cloneable<Camera, Component> {
  public:
    bool isMain = false;
    bool orthographic = false;
    float focalLength = 1000;     // perspective: canvas pixels per world unit at depth 1
    float orthographicScale = 1;  // orthographic: canvas pixels per world unit
    Vec2 viewportSize{540, 960};  // canvas pixels
    float nearClip = 1;           // nearer points (world units of depth) are not drawn

    // x, y: canvas pixels; z: depth in front of the camera in world units. A point with z at or below
    // zero is behind the camera and has no place on the screen (its x, y are the centre).
    Vec3 WorldToScreen(Vec3 world) const;
    // The point in the camera's own frame (x right, y down, z the depth).
    Vec3 WorldToView(Vec3 world) const;

    // The first camera marked main on an active object of the open scenes, or null.
    static Camera* Main();
};

}  // namespace oru

// A solid cube drawn in the world through the main camera: its size and the colours of its faces.
#pragma once

#include <array>

#include "platform/engine/component.h"
#include "platform/engine/types.h"

namespace oru {

// The cube is centred on its object and turns and scales with it. The window shades each face by
// how much it faces the light, so a turn shows even on a cube of one colour.
class CubeRenderer : public Cloneable<CubeRenderer, Component> {
  public:
    enum Face { Right, Left, Bottom, Top, Back, Front };  // +x, -x, +y, -y, +z, -z
    float size = 1;                     // edge length in world units (before the object's scale)
    std::array<Color, 6> faceColors{};  // by Face

    void SetColor(Color c) { faceColors.fill(c); }
};

}  // namespace oru

// Drawing of the world's objects through the main camera: shaded, depth-sorted cube faces.
#pragma once

#include <array>
#include <vector>

#include "imgui.h"
#include "platform/engine/camera.h"
#include "platform/engine/cube_renderer.h"
#include "platform/render/letterbox.h"

namespace oru::render {

// One cube face as the camera sees it: its corners in canvas pixels, its shaded colour, its depth.
struct ScreenFace {
    std::array<Vec2, 4> corners;
    Color color;
    float depth = 0;  // mean depth of the corners in front of the camera
};

// The faces of the cubes that turn towards the camera and lie wholly beyond its near plane, shaded
// by how squarely they face the light (above, left and in front of the scene), the farthest first.
std::vector<ScreenFace> ProjectCubes(const std::vector<CubeRenderer*>& cubes, const Camera& camera);

// Draws the cubes of the open scenes through the main camera (nothing without one), inside the
// canvas area of the letterbox. Answers the number of faces drawn.
std::size_t PaintWorld(ImDrawList& list, const Letterbox& lb);

}  // namespace oru::render

// Cube faces projected, culled, shaded and sorted, then filled into the draw list (the SDL renderer
// draws them as triangles).
#include "platform/render/world_painter.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/game_object.h"
#include "platform/render/ui_painter.h"

namespace oru::render {
namespace {

// Towards the light: up (-y), to the left (-x) and in front (-z, towards the viewer).
Vec3 LightDirection() {
    const Vec3 l{-0.35f, -0.75f, -0.55f};
    // Scaled to unit length, so its dot product with a unit normal is the cosine of the angle
    // between them.
    return l * (1.0f / std::sqrt(Dot(l, l)));
}

// In each row of the table u cross v equals normal, and the row number is also the index into
// faceColors. Reordering rows or swapping u and v breaks one or the other.
struct FaceAxes {
    Vec3 normal, u, v;
};

// By CubeRenderer::Face: +x, -x, +y, -y, +z, -z.
constexpr std::array<FaceAxes, 6> kFaces{{
    {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
    {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
    {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}},
    {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
    {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},
    {{0, 0, -1}, {0, 1, 0}, {1, 0, 0}},
}};

}  // namespace

std::vector<ScreenFace> ProjectCubes(const std::vector<CubeRenderer*>& cubes, const Camera& camera) {
    std::vector<ScreenFace> faces;
    const Vec3 light = LightDirection();
    const Vec3 eye = camera.gameObject().WorldPosition();
    const Vec3 viewAxis = camera.gameObject().WorldRotation().Rotate({0, 0, 1});
    for (const CubeRenderer* cube : cubes) {
        const GameObject& o = cube->gameObject();
        // Half the edge: a cube of size 2 has h = 1, so its +x face is centred at (1, 0, 0) with
        // corners at (1, ±1, ±1) before the transform.
        const float h = cube->size / 2;
        const Quaternion turn = o.WorldRotation();
        for (std::size_t f = 0; f < kFaces.size(); ++f) {
            const FaceAxes& a = kFaces[f];
            const Vec3 centre = o.TransformPoint(a.normal * h);
            // The normal of the face as drawn, from two of its edges (scaling included).
            const Vec3 eu = o.TransformPoint(a.normal * h + a.u * h) - centre;
            const Vec3 ev = o.TransformPoint(a.normal * h + a.v * h) - centre;
            Vec3 n = Cross(eu, ev);
            const float len = std::sqrt(Dot(n, n));
            if (len <= 0) continue;  // scaled flat
            n = n * (1.0f / len);
            if (Dot(n, turn.Rotate(a.normal)) < 0) n = -n;  // a mirroring scale
            // An orthographic view looks along one direction everywhere, while in perspective the
            // direction depends on where the face is.
            const Vec3 toEye = camera.orthographic ? -viewAxis : eye - centre;
            if (Dot(n, toEye) <= 0) continue;  // turned away
            ScreenFace face;
            bool inFront = true;
            float depth = 0;
            // The signs walk round the rim, (-1,-1), (1,-1), (1,1), (-1,1), so the outline does
            // not cross itself.
            const float su[4] = {-1, 1, 1, -1}, sv[4] = {-1, -1, 1, 1};
            for (int k = 0; k < 4; ++k) {
                const Vec3 s = camera.WorldToScreen(
                    o.TransformPoint(a.normal * h + a.u * (h * su[k]) + a.v * (h * sv[k])));
                // A single corner nearer than the near plane drops the whole face; nothing is
                // clipped.
                if (s.z < camera.nearClip) inFront = false;
                face.corners[static_cast<std::size_t>(k)] = {s.x, s.y};
                depth += s.z;
            }
            if (!inFront) continue;
            face.depth = depth / 4;
            const Color base = cube->faceColors[f];
            // Brightness runs from 0.62 for a face turned from the light to 1 for one square to
            // it. A cosine of 0.5 gives 0.81.
            const float k = 0.62f + 0.38f * std::max(0.0f, Dot(n, light));
            face.color = {base.r * k, base.g * k, base.b * k, base.a};
            faces.push_back(face);
        }
    }
    // There is no depth buffer, so nearer faces must be drawn later. The stable sort keeps faces
    // of equal depth in cube and face order.
    std::stable_sort(faces.begin(), faces.end(),
                     [](const ScreenFace& a, const ScreenFace& b) { return a.depth > b.depth; });
    return faces;
}

std::size_t PaintWorld(ImDrawList& list, const Letterbox& lb) {
    Camera* camera = Camera::Main();
    if (!camera) return 0;
    const auto cubes = GameObject::FindAllActive<CubeRenderer>();
    if (cubes.empty()) return 0;
    const auto faces = ProjectCubes(cubes, *camera);
    const Rect area = lb.ToWindow(lb.CanvasRect());
    list.PushClipRect({area.x, area.y}, {area.x + area.w, area.y + area.h}, true);
    for (const ScreenFace& f : faces) {
        std::array<ImVec2, 4> pts;
        for (std::size_t k = 0; k < 4; ++k) {
            const Vec2 w = lb.ToWindow(f.corners[k]);
            pts[k] = {w.x, w.y};
        }
        // ImGui's smoothed fill wants the corners clockwise on the screen (y down).
        float area2 = 0;
        // Sums to twice the signed area. The unit square (0,0), (1,0), (1,1), (0,1) gives 2, which
        // is clockwise with y down; a negative sum means the corners are reversed.
        for (std::size_t k = 0; k < 4; ++k) {
            const ImVec2 &p = pts[k], &q = pts[(k + 1) % 4];
            area2 += p.x * q.y - q.x * p.y;
        }
        if (area2 < 0) std::reverse(pts.begin(), pts.end());
        list.AddConvexPolyFilled(pts.data(), 4, ToImColor(f.color));
        const Color edge{f.color.r * 0.7f, f.color.g * 0.7f, f.color.b * 0.7f, f.color.a};
        // The outline is 1.5 canvas pixels wide but at least one window pixel: a scale of 2 gives
        // 3, and 0.5 gives 1 instead of 0.75.
        list.AddPolyline(pts.data(), 4, ToImColor(edge), ImDrawFlags_Closed, std::max(1.0f, 1.5f * lb.scale));
    }
    list.PopClipRect();
    return faces.size();
}

}  // namespace oru::render

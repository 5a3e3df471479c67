// The uniform scale that fits a canvas's reference size into the window, centred, with bars around it.
#pragma once

#include <algorithm>

#include "platform/engine/types.h"

namespace oru::render {

// Maps points and rectangles between canvas units and window pixels with one scale and one offset
// that Fit works out, so a window position over the bars lands outside CanvasRect.
struct Letterbox {
    float scale = 1;
    Vec2 offset;  // window pixels of the canvas's top-left corner
    Vec2 canvasSize{540, 960};

    static Letterbox Fit(Vec2 canvas, Vec2 window) {
        Letterbox l;
        l.canvasSize = canvas;
        // A size of zero or less keeps the scale at 1, so ToCanvas has a nonzero divisor.
        if (canvas.x <= 0 || canvas.y <= 0 || window.x <= 0 || window.y <= 0) return l;
        // A 540x960 canvas in a 1080x1080 window gets min(2, 1.125) = 1.125 and an x offset of
        // (1080 - 607.5) / 2 = 236.25.
        l.scale = std::min(window.x / canvas.x, window.y / canvas.y);
        l.offset = {(window.x - canvas.x * l.scale) / 2, (window.y - canvas.y * l.scale) / 2};
        return l;
    }
    Vec2 ToWindow(Vec2 c) const { return {offset.x + c.x * scale, offset.y + c.y * scale}; }
    Vec2 ToCanvas(Vec2 w) const { return {(w.x - offset.x) / scale, (w.y - offset.y) / scale}; }
    Rect ToWindow(const Rect& r) const {
        return {offset.x + r.x * scale, offset.y + r.y * scale, r.w * scale, r.h * scale};
    }
    Rect CanvasRect() const { return {0, 0, canvasSize.x, canvasSize.y}; }
};

inline Rect Intersect(const Rect& a, const Rect& b) {
    const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

inline bool Overlaps(const Rect& a, const Rect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

}  // namespace oru::render

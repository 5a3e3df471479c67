// The order the window draws and hit-tests the UI in, and the visible slice of a vertical layout.
#pragma once

#include <cstddef>
#include <utility>
#include <vector>

#include "platform/engine/game_object.h"
#include "platform/engine/ui/canvas.h"

namespace oru {
class Engine;
}

namespace oru::render {

// Canvas roots of the open scenes (the persistent one first) that are active, by sortOrder, then in
// scene and root order.
std::vector<GameObject*> CanvasRootsInDrawOrder(const Engine& engine);

// The canvas a UI object belongs to (the Canvas of its root), or null.
Canvas* CanvasOf(const GameObject& object);

// Positions [first, last) in layout.childIndices of the children whose rows can meet the canvas rows
// [clipTop, clipBottom); layoutTop is the layout object's top. The rows are stacked without overlap,
// so two binary searches find them: a long chat log costs only what is on screen.
std::pair<std::size_t, std::size_t> VisibleRange(const VerticalLayout& layout, float layoutTop, float clipTop,
                                                 float clipBottom);

// Calls f(child) for the active children of o that can be seen through clip, in hierarchy order (or
// backwards, for hit tests that look for the topmost first), until f answers false.
template <class F>
void ForEachVisibleChild(const GameObject& o, const Rect& clip, bool backwards, F&& f) {
    const std::size_t n = o.ChildCount();
    if (n == 0) return;
    if (auto v = o.GetComponent<VerticalLayout>(); v && !v->childIndices.empty()) {
        auto [first, last] = VisibleRange(*v, o.computedRect.y, clip.y, clip.y + clip.h);
        for (std::size_t k = 0; k < last - first; ++k) {
            const std::size_t pos = backwards ? last - 1 - k : first + k;
            const int index = v->childIndices[pos];
            if (index < 0 || static_cast<std::size_t>(index) >= n) continue;  // laid out before a removal
            GameObject* c = o.GetChild(static_cast<std::size_t>(index));
            if (c && c->activeSelf() && !f(*c)) return;
        }
        return;
    }
    for (std::size_t k = 0; k < n; ++k) {
        GameObject* c = o.GetChild(backwards ? n - 1 - k : k);
        if (c && c->activeSelf() && !f(*c)) return;
    }
}

}  // namespace oru::render

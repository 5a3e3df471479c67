// Canvas order and the binary search over a vertical layout's rows.
#include "platform/render/ui_walk.h"

#include <algorithm>

#include "platform/engine/engine.h"
#include "platform/engine/scene.h"

namespace oru::render {

std::vector<GameObject*> CanvasRootsInDrawOrder(const Engine& engine) {
    std::vector<GameObject*> roots;
    for (Scene* s : engine.OpenScenes())
        for (const auto& root : s->roots())
            if (root->activeSelf() && root->GetComponent<Canvas>()) roots.push_back(root.get());
    std::stable_sort(roots.begin(), roots.end(), [](GameObject* a, GameObject* b) {
        return a->GetComponent<Canvas>()->sortOrder < b->GetComponent<Canvas>()->sortOrder;
    });
    return roots;
}

Canvas* CanvasOf(const GameObject& object) {
    const GameObject* o = &object;
    while (o->parent()) o = o->parent();
    return o->GetComponent<Canvas>();
}

std::pair<std::size_t, std::size_t> VisibleRange(const VerticalLayout& layout, float layoutTop, float clipTop,
                                                 float clipBottom) {
    const auto& tops = layout.childTops;
    const std::size_t n = std::min(tops.size(), layout.childIndices.size());
    if (n == 0 || clipBottom <= clipTop) return {0, 0};
    const auto begin = tops.begin(), end = tops.begin() + static_cast<std::ptrdiff_t>(n);
    // The row that starts at or above the clip's top may reach into it; every later row that starts
    // above the clip's bottom is visible.
    auto first = std::upper_bound(begin, end, clipTop - layoutTop);
    if (first != begin) --first;
    auto last = std::lower_bound(first, end, clipBottom - layoutTop);
    return {static_cast<std::size_t>(first - begin), static_cast<std::size_t>(last - begin)};
}

}  // namespace oru::render

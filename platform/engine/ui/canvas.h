// The canvas a UI tree is laid out in (a reference size scaled to the window) and the layout pass.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "platform/engine/component.h"
#include "platform/engine/types.h"

namespace oru {

class Scene;
class GameObject;

// Measures text for layout: the size of a text at a font size wrapped to a width. The window installs
// the real font's measure; without a window a simple estimate stands in.
using TextMeasureFn = std::function<Vec2(std::string_view text, float fontSize, float wrapWidth)>;

class Canvas : public Cloneable<Canvas, Component> {
  public:
    Vec2 referenceSize{540, 960};
    int sortOrder = 0;  // higher draws later (on top)

    // Lays out every canvas of the open scenes now, if anything changed since the last layout.
    static void ForceUpdateCanvases();
    static std::uint64_t ForcedUpdateCount();
    // Anything that changes what the UI shows bumps the revision; layout runs only on a change.
    static void MarkDirty();
    // A scroll view's position changed and nothing else: its content is moved, not laid out again.
    static void MarkScrolled(class ScrollView& view);
    static std::uint64_t Revision();
    static void SetTextMeasure(TextMeasureFn fn);
    // Moves whenever the measure function changes, so cached text sizes are measured again.
    static std::uint64_t MeasureGeneration();
    static Vec2 MeasureText(std::string_view text, float fontSize, float wrapWidth);
    // Lays out the UI of the open scenes if the revision moved.
    static void LayoutIfDirty();
    // Lays out one canvas tree (its root object) at once.
    static void Layout(GameObject& canvasRoot);
};

// Stacks the active children top to bottom; the object grows to fit them (a chat log's content).
class VerticalLayout : public Cloneable<VerticalLayout, Component> {
  public:
    float spacing = 8;
    float paddingTop = 8, paddingBottom = 8, paddingLeft = 8, paddingRight = 8;
    bool fitHeight = true;  // the object's height becomes the height of its children
    // Filled by the layout pass: each active child's top, for finding the visible ones quickly.
    std::vector<float> childTops;
    std::vector<int> childIndices;
};

// How a child of a vertical layout is placed across: stretched, or at one side with a width cap.
class LayoutElement : public Cloneable<LayoutElement, Component> {
  public:
    enum class Align { Stretch, Start, End } align = Align::Stretch;
    float maxWidthFraction = 1.0f;  // of the layout's inner width
    float minHeight = 0;
};

}  // namespace oru

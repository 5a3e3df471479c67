// The layout pass: anchored rectangles, vertical stacks, scroll offsets, text heights.
#include "platform/engine/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/scene.h"
#include "platform/engine/ui/widgets.h"

namespace oru {
namespace {

// Starts one ahead of g_laidOut, so the first LayoutIfDirty does a full pass.
std::uint64_t g_revision = 1;
std::uint64_t g_laidOut = 0;
std::uint64_t g_forced = 0;
TextMeasureFn g_measure;
std::vector<Ref<ScrollView>> g_scrolled;
std::uint64_t g_measureGeneration = 1;

// Without a font: an average glyph is about half the font size wide; words wrap whole.
Vec2 EstimateText(std::string_view text, float fontSize, float wrapWidth) {
    const float glyph = fontSize * 0.52f, line = fontSize * 1.25f;
    float x = 0, widest = 0;
    int lines = 1;
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '\n') {
            widest = std::max(widest, x);
            x = 0;
            ++lines;
            ++i;
            continue;
        }
        std::size_t j = i;
        int glyphs = 0;
        while (j < text.size() && text[j] != ' ' && text[j] != '\n') {
            // Skips UTF-8 continuation bytes, so an accented letter stored in two bytes counts as
            // one glyph.
            if ((static_cast<unsigned char>(text[j]) & 0xC0) != 0x80) ++glyphs;
            ++j;
        }
        const float word = glyphs * glyph;
        // The x > 0 test keeps a word wider than the wrap width on a line of its own instead of
        // leaving an empty line before it; the returned width is capped at the end.
        if (x > 0 && x + word > wrapWidth) {
            widest = std::max(widest, x);
            x = 0;
            ++lines;
        }
        x += word;
        if (j < text.size() && text[j] == ' ') {
            x += glyph;
            ++j;
        }
        i = j;
    }
    widest = std::max(widest, x);
    return {std::min(widest, wrapWidth), lines * line};
}

// Anchors are fractions of the parent and offsets are pixels added to them: in a parent 540 wide
// at x 0, anchors 0 and 1 with offsets 10 and -10 give x 10 and width 520. Crossed edges give size
// 0, not a negative one.
Rect Anchored(const RectLayout& r, const Rect& parent) {
    const float x0 = parent.x + r.anchorMin.x * parent.w + r.offsetMin.x;
    const float y0 = parent.y + r.anchorMin.y * parent.h + r.offsetMin.y;
    const float x1 = parent.x + r.anchorMax.x * parent.w + r.offsetMax.x;
    const float y1 = parent.y + r.anchorMax.y * parent.h + r.offsetMax.y;
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// A fitted text's measured height replaces the fixed one, and minHeight then acts as a floor under
// either.
float PreferredHeight(GameObject& o, float width) {
    float h = o.rect.FixedHeight();
    if (auto t = o.GetComponent<Text>(); t && t->fitHeight) h = t->MeasuredSize(width).y;
    if (auto le = o.GetComponent<LayoutElement>()) h = std::max(h, le->minHeight);
    return h;
}

// Declared early because LayoutTree and LayoutChildren call each other down the tree.
void LayoutTree(GameObject& o, const Rect& rect);

// Computed rects are in canvas coordinates, not relative to the parent, so a move must reach every
// descendant.
void TranslateTree(GameObject& o, float dy) {
    o.computedRect.y += dy;
    for (std::size_t i = 0; i < o.ChildCount(); ++i) TranslateTree(*o.GetChild(i), dy);
}

// Position 1 shows the top and 0 the bottom. Content 1000 high in a view of 400 has a range of
// 600, so position 0.25 gives a shift of 450. Content that fits gives 0.
float ScrollShift(const ScrollView& scroll, const GameObject& view, const GameObject& content) {
    const float range = std::max(0.0f, content.computedRect.h - view.computedRect.h);
    const float pos = std::clamp(scroll.verticalNormalizedPosition(), 0.0f, 1.0f);
    return range * (1 - pos);
}

void LayoutChildren(GameObject& o) {
    const Rect& self = o.computedRect;
    if (auto v = o.GetComponent<VerticalLayout>()) {
        v->childTops.clear();
        v->childIndices.clear();
        const float innerW = std::max(0.0f, self.w - v->paddingLeft - v->paddingRight);
        float y = self.y + v->paddingTop;
        for (std::size_t i = 0; i < o.ChildCount(); ++i) {
            GameObject& c = *o.GetChild(i);
            if (!c.activeSelf()) continue;
            float w = innerW, x = self.x + v->paddingLeft;
            auto le = c.GetComponent<LayoutElement>();
            if (le && le->align != LayoutElement::Align::Stretch) {
                // With an inner width of 500 and a fraction of 0.8 the cap is 400; a text measured
                // 300 wide gets 301, and End alignment then moves it right by 199.
                const float cap = innerW * std::clamp(le->maxWidthFraction, 0.05f, 1.0f);
                w = cap;
                if (auto t = c.GetComponent<Text>()) w = std::min(cap, t->MeasuredSize(cap).x + 1);
                if (le->align == LayoutElement::Align::End) x += innerW - w;
            }
            // Needs the final width, since a wrapped text's height depends on it.
            const float h = PreferredHeight(c, w);
            // Kept relative to this object's top, so the entries stay right when TranslateTree
            // moves the whole stack. childIndices maps each entry back to its child, as inactive
            // children are skipped.
            v->childTops.push_back(y - self.y);
            v->childIndices.push_back(static_cast<int>(i));
            LayoutTree(c, {x, y, w, h});
            y += h + v->spacing;
        }
        // Takes back the gap added after the last child, so spacing lies only between children.
        if (!v->childTops.empty()) y -= v->spacing;
        if (v->fitHeight) o.computedRect.h = std::max(0.0f, y + v->paddingBottom - self.y);
        return;
    }
    auto scroll = o.GetComponent<ScrollView>();
    for (std::size_t i = 0; i < o.ChildCount(); ++i) {
        GameObject& c = *o.GetChild(i);
        Rect r = Anchored(c.rect, self);
        if (auto t = c.GetComponent<Text>(); t && t->fitHeight) r.h = t->MeasuredSize(r.w).y;
        // Must come before the scroll shift: a VerticalLayout on the content may change its height
        // here, and the shift depends on that height.
        LayoutTree(c, r);
        if (scroll && scroll->content.Get() == &c) {
            // The content hangs from the view's top; the position says how far it is pulled up.
            const float shift = (r.y - self.y) + ScrollShift(*scroll, o, c);
            if (shift != 0) TranslateTree(c, -shift);
            // The baseline from which LayoutIfDirty works out later scroll moves.
            scroll->appliedShift = ScrollShift(*scroll, o, c);
        }
    }
}

void LayoutTree(GameObject& o, const Rect& rect) {
    o.computedRect = rect;
    LayoutChildren(o);
}

}  // namespace

void Canvas::MarkDirty() {
    ++g_revision;
}
// Leaves the revision alone, so a scroll by itself takes the cheap path in LayoutIfDirty.
void Canvas::MarkScrolled(ScrollView& view) {
    g_scrolled.emplace_back(&view);
}
std::uint64_t Canvas::Revision() {
    return g_revision;
}
std::uint64_t Canvas::MeasureGeneration() {
    return g_measureGeneration;
}
void Canvas::SetTextMeasure(TextMeasureFn fn) {
    g_measure = std::move(fn);
    ++g_measureGeneration;
    MarkDirty();
}
Vec2 Canvas::MeasureText(std::string_view text, float fontSize, float wrapWidth) {
    return g_measure ? g_measure(text, fontSize, wrapWidth) : EstimateText(text, fontSize, wrapWidth);
}

void Canvas::Layout(GameObject& canvasRoot) {
    auto c = canvasRoot.GetComponent<Canvas>();
    const Vec2 size = c ? c->referenceSize : Vec2{540, 960};
    LayoutTree(canvasRoot, {0, 0, size.x, size.y});
}

void Canvas::LayoutIfDirty() {
    // The list is taken before the branch: a full layout works out the shifts afresh, so pending
    // scroll entries can be dropped.
    auto scrolled = std::move(g_scrolled);
    g_scrolled.clear();
    if (g_laidOut == g_revision) {
        // Scrolling alone: move each content by the change of its shift.
        for (auto& ref : scrolled) {
            // The view or its content may be gone by now, hence the null checks.
            ScrollView* scroll = ref.Get();
            GameObject* content = scroll ? scroll->content.Get() : nullptr;
            if (!content || !scroll->Owner()) continue;
            const float shift = ScrollShift(*scroll, *scroll->Owner(), *content);
            // A shift going from 450 to 300 moves the content down by 150. A view listed twice
            // moves once, because its second entry finds the shift already applied.
            if (shift != scroll->appliedShift) TranslateTree(*content, scroll->appliedShift - shift);
            scroll->appliedShift = shift;
        }
        return;
    }
    // Recorded before the pass, so a MarkDirty raised during it causes another layout next time.
    g_laidOut = g_revision;
    auto* e = Engine::TryCurrent();
    if (!e) return;
    for (Scene* s : e->OpenScenes())
        for (const auto& root : s->roots())
            if (root->GetComponent<Canvas>()) Layout(*root);
}

void Canvas::ForceUpdateCanvases() {
    // Counts calls, including those that find nothing to lay out.
    ++g_forced;
    LayoutIfDirty();
}

std::uint64_t Canvas::ForcedUpdateCount() {
    return g_forced;
}

}  // namespace oru

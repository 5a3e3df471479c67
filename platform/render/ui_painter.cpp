// Drawing of each UI component; only what can be seen is visited, so a long chat log costs its screenful.
#include "platform/render/ui_painter.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <string>

#include "imgui_internal.h"
#include "platform/engine/ui/canvas.h"
#include "platform/render/sprite_cache.h"
#include "platform/render/ui_walk.h"

namespace oru::render {
namespace {

// Draws laid-out canvases into an ImGui draw list, scaling canvas units to window pixels by the
// current letterbox. BeginFrame comes first in a frame, as it clears the counters, the focused
// field's record and the queued strokes. PaintCanvas then walks one tree, parents before children,
// and puts an open drop-down list on top. Polylines met on the way are only queued; PaintPolylines
// draws them in a separate step after the canvases. Line breaks and shape meshes are cached by
// component id and stamped with the frame that last used them. Hover, press, focus and the open
// list are read from the pointer router.
constexpr std::size_t kLongLine = 1024;  // bytes past which a line is cut to its row before drawing

// Alpha has its own factor, so darkening by k leaves the opacity alone: 0.84 turns a white channel
// into 214 of 255.
Color Scaled(Color c, float k, float alpha = 1) {
    return {c.r * k, c.g * k, c.b * k, c.a * alpha};
}

// Without a Text to set the size it follows the control's height: 48 high gives 20.16, while 100
// high would give 42 and is held at 30.
float ChromeFontSize(const GameObject& o) {
    if (auto t = o.GetComponent<Text>()) return t->fontSize;
    return std::clamp(o.computedRect.h * 0.42f, 14.0f, 30.0f);
}

}  // namespace

ImU32 ToImColor(const Color& c) {
    auto ch = [](float v) { return static_cast<ImU32>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    return IM_COL32(ch(c.r), ch(c.g), ch(c.b), ch(c.a));
}

void UiPainter::BeginFrame() {
    stats_ = {};
    field_ = {};
    polylines_.clear();
    ++frame_;
    // The sweep runs on every 256th frame and drops entries more than 256 frames old, so an unused
    // entry lasts between 257 and 512 frames. One last used at frame 700 survives the sweep at 768
    // and goes at 1024.
    if (frame_ % 256 == 0) {
        std::erase_if(meshes_, [this](const auto& e) { return frame_ > e.second.lastUsed + 256; });
        std::erase_if(texts_, [this](const auto& e) { return frame_ > e.second.lastUsed + 256; });
    }
}

void UiPainter::PaintCanvas(ImDrawList& list, GameObject& root, const Letterbox& lb) {
    // Set before any drawing, since the paint functions scale by lb_.
    lb_ = lb;
    const Rect area = lb.CanvasRect();
    list.PushClipRect(W(0, 0), W(area.w, area.h), true);
    PaintTree(list, root, area);
    // Drawn after the whole tree and outside the clips of its scroll views, so the list covers its
    // neighbours and is cut only by the canvas edge.
    if (Dropdown* d = router_.OpenDropdown();
        d && d->Owner() && CanvasOf(*d->Owner()) == root.GetComponent<Canvas>())
        PaintDropdownList(list, *d->Owner(), *d);
    list.PopClipRect();
}

void UiPainter::PaintTree(ImDrawList& list, GameObject& o, const Rect& clip) {
    // An object outside the clip is not drawn, yet its children are still walked, as they may lie
    // elsewhere.
    if (Overlaps(o.computedRect, clip)) PaintSelf(list, o, clip);
    // Queued without the overlap test, because the points are canvas positions that need not lie
    // in the object's rectangle. The letterbox is stored with each stroke, as the next canvas
    // replaces lb_.
    if (auto pl = o.GetComponent<Polyline>(); pl && pl->points.size() > 1) polylines_.push_back({pl, lb_});
    if (o.ChildCount() == 0) return;
    auto scroll = o.GetComponent<ScrollView>();
    Rect childClip = clip;
    if (scroll) {
        // The draw list's clip cuts the pixels; childClip also goes down the recursion, so that
        // rows out of view are skipped and not merely hidden.
        childClip = Intersect(clip, o.computedRect);
        list.PushClipRect(W(childClip.x, childClip.y),
                          W(childClip.x + childClip.w, childClip.y + childClip.h), true);
    }
    if (childClip.w > 0 && childClip.h > 0)
        ForEachVisibleChild(o, childClip, false, [&](GameObject& c) {
            PaintTree(list, c, childClip);
            return true;
        });
    // The pop matches the push above even when the visible area was empty, and the scrollbar comes
    // after the children to lie over them.
    if (scroll) {
        list.PopClipRect();
        PaintScrollbar(list, o, *scroll);
    }
}

// The order of the checks is the order of the layers: picture, vector art, then field, list or
// label, then toggle. An object with several of these still counts once in the statistics.
void UiPainter::PaintSelf(ImDrawList& list, GameObject& o, const Rect& clip) {
    bool drew = false;
    if (auto img = o.GetComponent<Image>()) {
        PaintImage(list, o, *img);
        drew = true;
    }
    if (auto art = o.GetComponent<VectorArt>()) {
        PaintVectorArt(list, o, *art);
        drew = true;
    }
    // Fields and lists use a Text of their own object as their text style, not as a label.
    if (auto f = o.GetComponent<InputField>()) {
        PaintField(list, o, *f);
        drew = true;
    } else if (auto d = o.GetComponent<Dropdown>()) {
        PaintDropdown(list, o, *d);
        drew = true;
    } else if (auto t = o.GetComponent<Text>()) {
        PaintText(list, *t, o.computedRect, clip);
        drew = true;
    }
    if (auto tg = o.GetComponent<Toggle>()) {
        PaintToggle(list, o, *tg);
        drew = true;
    }
    if (drew) ++stats_.objects;
}

void UiPainter::PaintImage(ImDrawList& list, const GameObject& o, const Image& image) {
    const Rect& r = o.computedRect;
    const float radius = image.cornerRadius * lb_.scale;
    Color c = image.color;
    if (auto b = o.GetComponent<oru::Button>()) {
        // The usual button states: greyed when it cannot be pressed, darker under the pointer and held.
        if (!b->interactable)
            c = Scaled(c, 0.82f, 0.55f);
        else if (router_.IsPressed(o))
            c = Scaled(c, 0.84f);
        else if (router_.IsHovered(o))
            c = Scaled(c, 0.94f);
    }
    const ImVec2 a = W(r.x, r.y), b = W(r.x + r.w, r.y + r.h);
    // Only a nearly opaque button gets the shadow, which would show through a paler one, and
    // losing it while pressed makes the button look pushed down.
    if (auto btn = o.GetComponent<oru::Button>();
        btn && btn->interactable && c.a > 0.9f && !router_.IsPressed(o)) {
        // A soft shadow lifts pressable buttons off the card they sit on.
        const float dy = 2.5f * lb_.scale;
        list.AddRectFilled(ImVec2(a.x, a.y + dy), ImVec2(b.x, b.y + dy), ToImColor(palette_.shadow), radius);
    }
    if (c.a > 0) list.AddRectFilled(a, b, ToImColor(c), radius);
    // The sprite is drawn over the fill with plain white, so the image colour does not tint it and
    // shows only through its transparent parts. A picture that cannot be loaded leaves just the
    // fill.
    if (!image.sprite.empty() && sprites_) {
        if (ImTextureID tex = sprites_->Get(image.sprite))
            list.AddImageRounded(tex, a, b, ImVec2(0, 0), ImVec2(1, 1), IM_COL32_WHITE, radius);
    }
    if (image.borderWidth > 0 && image.borderColor.a > 0) {
        // ImGui centres a stroke on its path, so the path moves in by half the width to keep the
        // border inside the rectangle: a 4 pixel border with radius 10 is drawn 2 pixels in with
        // radius 8.
        const float bw = image.borderWidth * lb_.scale, in = bw / 2;
        list.AddRect(ImVec2(a.x + in, a.y + in), ImVec2(b.x - in, b.y - in), ToImColor(image.borderColor),
                     std::max(0.0f, radius - in), 0, bw);
    }
}

void UiPainter::PaintLine(ImDrawList& list, std::string_view text, float fontSize, bool bold, Color color,
                          Vec2 rowTopLeft, float rowWidth, Text::Align align, bool fitRow) {
    const float px = fontSize * lb_.scale;
    // The font may be baked at another size than px, so its advances have to be scaled before use:
    // one baked at 20 and drawn at 24 gives k = 1.2 below.
    ImFont* font = fonts_.ForPixels(px, bold);
    const float room = rowWidth * lb_.scale;
    // Centred and right-aligned lines are not cut here, because their position depends on the full
    // width.
    if (align == Text::Align::Left && !fitRow && text.size() > kLongLine) {
        // A line far wider than its row (an unwrapped label given a huge text): only the part that
        // can show is measured and drawn, not megabytes past the row's end.
        const float k = px / font->FontSize;
        float x = 0;
        std::size_t i = 0;
        // The test comes before the advance is added, so the character that crosses the edge is
        // kept and shows its visible part.
        while (i < text.size() && x <= room)
            x += font->GetCharAdvance(static_cast<ImWchar>(NextCodepoint(text, i))) * k;
        text = text.substr(0, i);
    }
    const char* b = text.data();
    const char* e = b + text.size();
    float size = px, dy = 0;
    float w = font->CalcTextSizeA(size, FLT_MAX, 0, b, e).x;
    if (fitRow && w > room + 0.5f && w > 0 && room > 0) {
        // Layout measures with the regular face; a bold line a little wider is narrowed to its row.
        size = px * room / w;
        dy = (px - size) / 2;
        w = room;
    }
    // When an unfitted line is wider than the room the offset turns negative: centred text then
    // overhangs both sides equally and right-aligned text runs out on the left.
    ImVec2 at = W(rowTopLeft);
    if (align == Text::Align::Center)
        at.x += (room - w) / 2;
    else if (align == Text::Align::Right)
        at.x += room - w;
    list.AddText(font, size, ImVec2(at.x, at.y + dy), ToImColor(color), b, e);
    ++stats_.lines;
}

// Slot and generation together make the key, so a new object in a reused slot does not get the old
// one's lines. The text's revision, font size, wrap width and measure generation must all match,
// or the text is broken again. Use the returned reference at once, as a later call may replace the
// entry.
const std::vector<TextLine>& UiPainter::LinesFor(const Text& t, float wrapWidth) {
    const ObjectId id = t.Id();
    const std::uint64_t key = (static_cast<std::uint64_t>(id.slot) << 32) | id.generation;
    const std::uint64_t measure = Canvas::MeasureGeneration();
    auto it = texts_.find(key);
    if (it == texts_.end() || it->second.revision != t.revision() || it->second.fontSize != t.fontSize ||
        it->second.wrapWidth != wrapWidth || it->second.measure != measure) {
        std::string tabless;
        std::string_view text = t.text();
        if (text.find('\t') != std::string_view::npos) {
            // A tab breaks and draws as a space (the same byte count, so the lines fit either text).
            tabless.assign(text);
            std::replace(tabless.begin(), tabless.end(), '\t', ' ');
            text = tabless;
        }
        CachedLines entry{t.revision(), t.fontSize, wrapWidth,
                          measure,      frame_,     fonts_.Break(text, t.fontSize, wrapWidth)};
        it = texts_.insert_or_assign(key, std::move(entry)).first;
        ++stats_.laidOut;
    }
    it->second.lastUsed = frame_;
    return it->second.lines;
}

void UiPainter::PaintText(ImDrawList& list, const Text& t, const Rect& rect, const Rect& clip) {
    ++stats_.texts;
    if (t.background.a > 0) {
        list.AddRectFilled(W(rect.x, rect.y), W(rect.x + rect.w, rect.y + rect.h), ToImColor(t.background),
                           t.cornerRadius * lb_.scale);
    }
    if (t.text().empty() || t.color.a <= 0) return;
    const Rect inner{rect.x + t.padding, rect.y + t.padding, std::max(0.0f, rect.w - 2 * t.padding),
                     std::max(0.0f, rect.h - 2 * t.padding)};
    const float fs = t.fontSize;
    // Without wrapping the width is so large that in practice only newlines break the text.
    const auto& lines = LinesFor(t, t.wrap ? std::max(1.0f, inner.w) : 1e9f);
    const float lineH = fs * kLineSpacing;
    const float total = lineH * static_cast<float>(lines.size());
    // Text taller than its box starts at the top even when centring is asked for, so its beginning
    // stays in view.
    const float top = inner.y + (t.centerVertically && total < inner.h ? (inner.h - total) / 2 : 0);
    // Must come before rowAt is used, which divides by lineH.
    if (lineH <= 0) return;
    // Only the lines inside the clip are visited.
    const auto rowAt = [&](float y) {
        // Clamped while still a float, because converting a negative float to an unsigned type is
        // undefined.
        return static_cast<std::size_t>(
            std::clamp((y - top) / lineH, 0.0f, static_cast<float>(lines.size())));
    };
    // At font size 20 a row is 24 high. With top 0, a clip from 240 to 480 and 100 lines, first is
    // 216 / 24 = 9 and end is 20 + 1 = 21, one spare row above; the exact test in the loop drops
    // rows that miss the clip.
    const std::size_t first = rowAt(clip.y - lineH), end = std::min(lines.size(), rowAt(clip.y + clip.h) + 1);
    std::string tabless;
    for (std::size_t k = first; k < end; ++k) {
        const float y = top + lineH * static_cast<float>(k);
        if (y > clip.y + clip.h || y + lineH < clip.y) continue;
        const TextLine& l = lines[k];
        std::string_view line = std::string_view(t.text()).substr(l.begin, l.end - l.begin);
        if (line.find('\t') != std::string_view::npos) {
            tabless.assign(line);
            std::replace(tabless.begin(), tabless.end(), '\t', ' ');
            line = tabless;
        }
        // The extra line spacing is split above and below the text: 2 units each at font size 20.
        // Only wrapped lines may be narrowed to fit.
        PaintLine(list, line, fs, t.bold, t.color, {inner.x, y + (lineH - fs) / 2}, inner.w, t.align, t.wrap);
    }
}

void UiPainter::PaintField(ImDrawList& list, const GameObject& o, const InputField& field) {
    const Rect& r = o.computedRect;
    const bool focused = router_.Focused() == &field;
    const float radius = std::min(r.h / 2, 18.0f) * lb_.scale;
    // An Image on the same object has already been painted by PaintSelf and takes the place of
    // this default frame.
    if (!o.GetComponent<Image>()) {
        list.AddRectFilled(W(r.x, r.y), W(r.x + r.w, r.y + r.h), ToImColor(palette_.field), radius);
        list.AddRect(W(r.x, r.y), W(r.x + r.w, r.y + r.h), ToImColor(palette_.fieldBorder), radius, 0,
                     1.5f * lb_.scale);
    }
    if (focused)
        list.AddRect(W(r.x, r.y), W(r.x + r.w, r.y + r.h), ToImColor(palette_.accent), radius, 0,
                     2.0f * lb_.scale);
    const Text* style = o.GetComponent<Text>();
    const float fs = ChromeFontSize(o);
    const Color color = style ? style->color : palette_.text;
    const float pad = std::max(12.0f, r.h * 0.3f);
    // The focused field's text is not drawn here. Its rectangle, padding, font size and colour are
    // recorded in field_, with the measures in window pixels, so the editor's text can stand in
    // the same place.
    if (focused) {
        field_.visible = true;
        field_.window = lb_.ToWindow(r);
        field_.padding = pad * lb_.scale;
        field_.pixels = fs * lb_.scale;
        field_.bold = style && style->bold;
        field_.text = color;
        return;
    }
    const bool empty = field.text().empty();
    const std::string& shown = empty ? field.placeholder : field.text();
    if (shown.empty()) return;
    const Color c = empty ? Color{color.r, color.g, color.b, color.a * 0.45f} : color;
    const Rect inner{r.x + pad, r.y, std::max(0.0f, r.w - 2 * pad), r.h};
    list.PushClipRect(W(inner.x, inner.y), W(inner.x + inner.w, inner.y + inner.h), true);
    // One line, cut at the field's edge, as a closed text field shows it.
    const std::string_view line = std::string_view(shown).substr(0, shown.find('\n'));
    PaintLine(list, line, fs, style && style->bold, c, {inner.x, r.y + (r.h - fs) / 2}, inner.w,
              Text::Align::Left, false);
    list.PopClipRect();
}

void UiPainter::PaintToggle(ImDrawList& list, const GameObject& o, const Toggle& toggle) {
    const Rect& r = o.computedRect;
    // In a rectangle 48 high the track is 36 by 64.8 and ends 4 units from the right edge. The
    // knob below then has radius 15, leaving a gap of 3 around it.
    const float h = std::min(r.h * 0.75f, 36.0f), w = h * 1.8f;
    const float x = r.x + r.w - w - 4, y = r.y + (r.h - h) / 2;
    const float alpha = toggle.interactable ? 1.0f : 0.5f;
    Color track = toggle.isOn() ? palette_.trackOn : palette_.trackOff;
    if (router_.IsHovered(o) && toggle.interactable) track = Scaled(track, 0.94f);
    list.AddRectFilled(W(x, y), W(x + w, y + h), ToImColor(Scaled(track, 1, alpha)), h / 2 * lb_.scale);
    const float knobR = h / 2 - 3;
    const float cx = toggle.isOn() ? x + w - h / 2 : x + h / 2;
    // The shadow is the same circle one unit lower, so it has to be drawn before the knob.
    list.AddCircleFilled(W(cx, y + h / 2 + 1), knobR * lb_.scale, ToImColor(palette_.shadow), 32);
    list.AddCircleFilled(W(cx, y + h / 2), knobR * lb_.scale, ToImColor({1, 1, 1, alpha}), 32);
}

void UiPainter::PaintDropdown(ImDrawList& list, const GameObject& o, const Dropdown& d) {
    const Rect& r = o.computedRect;
    const float radius = std::min(r.h / 2, 14.0f) * lb_.scale;
    if (!o.GetComponent<Image>()) {
        Color bg = palette_.field;
        if (router_.IsHovered(o)) bg = Scaled(bg, 0.97f);
        list.AddRectFilled(W(r.x, r.y), W(r.x + r.w, r.y + r.h), ToImColor(bg), radius);
        list.AddRect(W(r.x, r.y), W(r.x + r.w, r.y + r.h), ToImColor(palette_.fieldBorder), radius, 0,
                     1.5f * lb_.scale);
    }
    const Text* style = o.GetComponent<Text>();
    const float fs = ChromeFontSize(o);
    const float pad = std::max(12.0f, r.h * 0.3f);
    const Color color = style ? style->color : palette_.text;
    // The chevron: a small triangle at the right end, pointing down (up while open).
    const float cs = std::min(r.h * 0.22f, 9.0f), cx = r.x + r.w - pad - cs, cy = r.y + r.h / 2;
    const bool open = router_.OpenDropdown() == &d;
    // y grows downwards, so dir = 1 puts the flat side above the tip and -1 turns the triangle
    // over.
    const float dir = open ? -1.0f : 1.0f;
    list.AddTriangleFilled(W(cx - cs, cy - dir * cs / 2), W(cx + cs, cy - dir * cs / 2),
                           W(cx, cy + dir * cs / 2), ToImColor(Scaled(color, 1, 0.7f)));
    if (d.options.empty()) return;
    // A value outside the options shows the nearest valid one instead of reading past the vector.
    const std::string& caption =
        d.options[static_cast<std::size_t>(std::clamp(d.value(), 0, static_cast<int>(d.options.size()) - 1))];
    // Three pads are taken off: before the caption, between caption and chevron, and after the
    // chevron. With width 300, pad 14.4 and cs 9 the caption gets 238.8.
    const Rect inner{r.x + pad, r.y, std::max(0.0f, r.w - 3 * pad - 2 * cs), r.h};
    list.PushClipRect(W(inner.x, inner.y), W(inner.x + inner.w, inner.y + inner.h), true);
    PaintLine(list, caption, fs, style && style->bold, color, {inner.x, r.y + (r.h - fs) / 2}, inner.w,
              Text::Align::Left, false);
    list.PopClipRect();
}

void UiPainter::PaintDropdownList(ImDrawList& list, const GameObject& o, const Dropdown& d) {
    Canvas* canvas = CanvasOf(o);
    if (!canvas) return;
    // The rectangle and row height come from the functions the router hit-tests with, so a change
    // made only here would make clicks pick a different row than the one drawn.
    const Rect box = DropdownListRect(o, d, canvas->referenceSize);
    const float rowH = DropdownRowHeight(o);
    const float radius = 12 * lb_.scale;
    list.AddRectFilled(W(box.x, box.y + 3), W(box.x + box.w, box.y + box.h + 3), ToImColor(palette_.shadow),
                       radius);
    list.AddRectFilled(W(box.x, box.y), W(box.x + box.w, box.y + box.h), ToImColor(palette_.field), radius);
    const int hovered = router_.HoveredOption();
    const float fs = ChromeFontSize(o);
    const float pad = std::max(12.0f, rowH * 0.3f);
    const Text* style = o.GetComponent<Text>();
    for (std::size_t i = 0; i < d.options.size(); ++i) {
        const float y = box.y + rowH * static_cast<float>(i);
        const bool selected = static_cast<int>(i) == d.value();
        if (selected || static_cast<int>(i) == hovered) {
            // A row that is both selected and hovered keeps the stronger selected tint.
            const Color tint = selected
                                   ? Color{palette_.accent.r, palette_.accent.g, palette_.accent.b, 0.22f}
                                   : Color{palette_.accent.r, palette_.accent.g, palette_.accent.b, 0.10f};
            list.AddRectFilled(W(box.x + 4, y + 2), W(box.x + box.w - 4, y + rowH - 2), ToImColor(tint),
                               radius * 0.7f);
        }
        list.PushClipRect(W(box.x + pad, y), W(box.x + box.w - pad, y + rowH), true);
        PaintLine(list, d.options[i], fs, style && style->bold, style ? style->color : palette_.text,
                  {box.x + pad, y + (rowH - fs) / 2}, box.w - 2 * pad, Text::Align::Left, false);
        list.PopClipRect();
    }
    list.AddRect(W(box.x, box.y), W(box.x + box.w, box.y + box.h), ToImColor(palette_.fieldBorder), radius, 0,
                 1.0f * lb_.scale);
}

void UiPainter::PaintScrollbar(ImDrawList& list, const GameObject& view, const ScrollView& scroll) {
    const GameObject* content = scroll.content.Get();
    const Rect& v = view.computedRect;
    // Content that fits, give or take half a unit, needs no bar.
    if (!content || content->computedRect.h <= v.h + 0.5f || v.h <= 0) return;
    // The thumb takes the share of the view that is visible: a view of 600 over content of 2400
    // gives 150. Very long content stops at 24 so the thumb stays visible.
    const float thumb = std::max(24.0f, v.h * v.h / content->computedRect.h);
    const float pos = std::clamp(scroll.verticalNormalizedPosition(), 0.0f, 1.0f);
    // Position 1 is the top and 0 the bottom, hence the 1 - pos.
    const float y = v.y + (v.h - thumb) * (1 - pos);
    const float x = v.x + v.w - 6;
    list.AddRectFilled(W(x, y + 2), W(x + 4, y + thumb - 2), ToImColor({0.2f, 0.15f, 0.3f, 0.18f}),
                       2 * lb_.scale);
}

// The shape is hashed on each call, and a different hash rebuilds the mesh, so edits to a shape
// show without any notice to the painter. The index must lie within art.shapes.
const ShapeMesh& UiPainter::MeshFor(const VectorArt& art, std::size_t index) {
    const ObjectId id = art.Id();
    const auto key = std::make_pair((static_cast<std::uint64_t>(id.slot) << 32) | id.generation, index);
    const VectorShape& shape = art.shapes[index];
    const std::uint64_t h = ShapeHash(shape);
    auto it = meshes_.find(key);
    if (it == meshes_.end() || it->second.hash != h) {
        it = meshes_.insert_or_assign(key, CachedMesh{h, frame_, BuildShapeMesh(shape)}).first;
    }
    it->second.lastUsed = frame_;
    return it->second.mesh;
}

void UiPainter::FillMesh(ImDrawList& list, const ShapeMesh& mesh, Vec2 origin, Vec2 size, ImU32 color) {
    if (mesh.triangles.empty() || mesh.outline.empty()) return;
    const ImVec2 uv = list._Data->TexUvWhitePixel;
    const int vtx = static_cast<int>(mesh.outline.size()), idx = static_cast<int>(mesh.triangles.size());
    // ImGui's default index type has 16 bits, so a larger mesh could not be addressed.
    if (vtx >= 65536) return;
    list.PrimReserve(idx, vtx);
    // Read after PrimReserve, which may start a new vertex range and reset the counter, and before
    // the vertices are written, as each write advances it. The vertices and indices written must
    // match the reserved counts exactly.
    const auto base = static_cast<unsigned>(list._VtxCurrentIdx);
    for (const Vec2& p : mesh.outline)
        list.PrimWriteVtx(W(origin.x + p.x * size.x, origin.y + p.y * size.y), uv, color);
    for (auto i : mesh.triangles) list.PrimWriteIdx(static_cast<ImDrawIdx>(base + i));
}

void UiPainter::PaintVectorArt(ImDrawList& list, const GameObject& o, const VectorArt& art) {
    const Rect& r = o.computedRect;
    // Also guards the divisions below.
    if (art.box.x <= 0 || art.box.y <= 0 || r.w <= 0 || r.h <= 0) return;
    // The drawing keeps its aspect and sits centred in the object's rectangle.
    const float k = std::min(r.w / art.box.x, r.h / art.box.y);
    const Vec2 size{art.box.x * k, art.box.y * k};
    const Vec2 origin{r.x + (r.w - size.x) / 2, r.y + (r.h - size.y) / 2};
    // Stroke widths and corner radii are fractions of the drawing's shorter side: 0.02 on a side
    // of 100 is 2 canvas units. Points are fractions of the full width and height.
    const float unit = std::min(size.x, size.y);
    auto at = [&](Vec2 p) { return W(origin.x + p.x * size.x, origin.y + p.y * size.y); };
    std::vector<ImVec2> pts;
    for (std::size_t i = 0; i < art.shapes.size(); ++i) {
        const VectorShape& s = art.shapes[i];
        const ImU32 fill = ToImColor(s.fill), stroke = ToImColor(s.stroke);
        const float sw = s.strokeWidth * unit * lb_.scale;
        const bool hasFill = s.fill.a > 0, hasStroke = s.stroke.a > 0 && sw > 0;
        pts.clear();
        switch (s.kind) {
            case VectorShape::Kind::Polygon:
            case VectorShape::Kind::Bezier: {
                const ShapeMesh& mesh = MeshFor(art, i);
                if (hasFill) FillMesh(list, mesh, origin, size, fill);
                // These points serve both the smoothing line and the stroke. Only a nearly opaque
                // fill gets the smoothing line, since a translucent one would show darker where it
                // overlaps the fill.
                for (const Vec2& p : mesh.outline) pts.push_back(at(p));
                // A hair of the fill colour along the edge gives the triangles a smooth border.
                if (hasFill && s.fill.a >= 0.99f && pts.size() > 2)
                    list.AddPolyline(pts.data(), static_cast<int>(pts.size()), fill, ImDrawFlags_Closed,
                                     1.0f);
                if (hasStroke && pts.size() > 1)
                    list.AddPolyline(pts.data(), static_cast<int>(pts.size()), stroke, ImDrawFlags_Closed,
                                     sw);
                break;
            }
            case VectorShape::Kind::Ellipse: {
                if (s.points.size() < 2) break;
                // The second point holds the two radii, not a position.
                const Vec2 c = s.points[0], rad = s.points[1];
                const float rpx = std::max(rad.x * size.x, rad.y * size.y) * lb_.scale;
                // One segment for every 2 pixels of the larger radius: 100 pixels give 50
                // segments, small ellipses keep 24 and huge ones stop at 128.
                const int n = std::clamp(static_cast<int>(rpx / 2), 24, 128);
                for (int k2 = 0; k2 < n; ++k2) {
                    const float a = 2 * IM_PI * static_cast<float>(k2) / static_cast<float>(n);
                    pts.push_back(at({c.x + rad.x * std::cos(a), c.y + rad.y * std::sin(a)}));
                }
                if (hasFill) list.AddConvexPolyFilled(pts.data(), n, fill);
                if (hasStroke) list.AddPolyline(pts.data(), n, stroke, ImDrawFlags_Closed, sw);
                break;
            }
            case VectorShape::Kind::RoundRect: {
                if (s.points.size() < 2) break;
                // The third point is optional and only its x is read; without it the corners are
                // square.
                const float radius = s.points.size() > 2 ? s.points[2].x * unit * lb_.scale : 0;
                const ImVec2 a = at(s.points[0]), b = at(s.points[1]);
                // Sorting the corners lets the shape give any two opposite ones.
                const ImVec2 lo(std::min(a.x, b.x), std::min(a.y, b.y)),
                    hi(std::max(a.x, b.x), std::max(a.y, b.y));
                if (hasFill) list.AddRectFilled(lo, hi, fill, radius);
                if (hasStroke) list.AddRect(lo, hi, stroke, radius, 0, sw);
                break;
            }
            case VectorShape::Kind::Line: {
                for (const Vec2& p : s.points) pts.push_back(at(p));
                // A line without a stroke colour takes the fill colour, and one without a width is
                // one canvas unit thick.
                const ImU32 col = s.stroke.a > 0 ? stroke : fill;
                const float width = sw > 0 ? sw : lb_.scale;
                if (pts.size() > 1) list.AddPolyline(pts.data(), static_cast<int>(pts.size()), col, 0, width);
                break;
            }
        }
    }
}

void UiPainter::PaintPolylines(ImDrawList& list) {
    std::vector<ImVec2> pts;
    for (const Pending& p : polylines_) {
        pts.clear();
        // A point where the last one is (a pen held still) would give the stroke no direction there,
        // and ImGui draws spikes at such a joint.
        for (const Vec2& v : p.line->points) {
            // The stroke's own letterbox is used, as lb_ now holds that of the last canvas
            // painted. Each point is compared with the last one kept, so very small steps add up
            // until they count.
            const ImVec2 q{p.lb.offset.x + v.x * p.lb.scale, p.lb.offset.y + v.y * p.lb.scale};
            if (!pts.empty() && std::fabs(pts.back().x - q.x) < 0.01f &&
                std::fabs(pts.back().y - q.y) < 0.01f)
                continue;
            pts.push_back(q);
        }
        // A stroke whose points all fall together draws nothing, not even a dot.
        if (pts.size() < 2) continue;
        const float w = std::max(1.0f, p.line->width * p.lb.scale);
        const ImU32 col = ToImColor(p.line->color);
        list.AddPolyline(pts.data(), static_cast<int>(pts.size()), col, 0, w);
        // Round ends, as a pen leaves them.
        list.AddCircleFilled(pts.front(), w / 2, col, 16);
        list.AddCircleFilled(pts.back(), w / 2, col, 16);
    }
}

}  // namespace oru::render

// Draws the UI model of a canvas into an ImGui draw list: images, bubbles, widgets, vector art, lines.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "imgui.h"
#include "platform/engine/game_object.h"
#include "platform/engine/ui/vector_art.h"
#include "platform/engine/ui/widgets.h"
#include "platform/render/font_set.h"
#include "platform/render/letterbox.h"
#include "platform/render/pointer_router.h"
#include "platform/render/vector_mesh.h"

namespace oru::render {

class SpriteCache;

// Where and how the focused input field sits this frame: the text editor draws its text there.
struct FieldLook {
    bool visible = false;
    Rect window;        // window pixels
    float padding = 0;  // window pixels left and right of the text
    float pixels = 16;  // font size on screen
    bool bold = false;
    Color text;
};

struct PaintStats {
    std::size_t objects = 0;  // objects whose own graphic was drawn
    std::size_t texts = 0;
    std::size_t lines = 0;
    std::size_t laidOut = 0;  // texts broken into lines anew
};

// The soft palette of the window's own chrome (fields, switches, lists) where the model has no colour.
struct Palette {
    Color letterbox = Color::Rgb(0xE9E4F0);
    Color canvas = Color::Rgb(0xFBF8FF);
    Color field = Color::Rgb(0xFFFFFF);
    Color fieldBorder = Color::Rgb(0xDDD5EA);
    Color accent = Color::Rgb(0xA48AD8);
    Color text = Color::Rgb(0x34303F);
    Color trackOff = Color::Rgb(0xD9D4E1);
    Color trackOn = Color::Rgb(0x8FD3C1);
    Color shadow{0.25f, 0.2f, 0.35f, 0.14f};
};

class UiPainter {
  public:
    UiPainter(FontSet& fonts, const PointerRouter& router) : fonts_(fonts), router_(router) {}
    void SetSprites(SpriteCache* sprites) { sprites_ = sprites; }

    // Draws one canvas tree; its open drop-down list goes on top of it.
    void PaintCanvas(ImDrawList& list, GameObject& root, const Letterbox& lb);
    // The pointer lines met while drawing and those queued, over the UI.
    void PaintPolylines(ImDrawList& list);
    // A line outside every canvas, drawn by PaintPolylines in the canvas pixels of lb.
    void QueuePolyline(const Polyline& line, const Letterbox& lb) {
        if (line.points.size() > 1) polylines_.push_back({&line, lb});
    }
    void BeginFrame();
    const PaintStats& Stats() const { return stats_; }
    const FieldLook& Field() const { return field_; }
    const Palette& Colors() const { return palette_; }

    // A block of text laid out as the canvas measured it, inside rect (canvas pixels).
    void PaintText(ImDrawList& list, const Text& text, const Rect& rect, const Rect& clip);

  private:
    void PaintTree(ImDrawList& list, GameObject& o, const Rect& clip);
    void PaintSelf(ImDrawList& list, GameObject& o, const Rect& clip);
    void PaintImage(ImDrawList& list, const GameObject& o, const Image& image);
    void PaintField(ImDrawList& list, const GameObject& o, const InputField& field);
    void PaintToggle(ImDrawList& list, const GameObject& o, const Toggle& toggle);
    void PaintDropdown(ImDrawList& list, const GameObject& o, const Dropdown& dropdown);
    void PaintDropdownList(ImDrawList& list, const GameObject& o, const Dropdown& dropdown);
    void PaintVectorArt(ImDrawList& list, const GameObject& o, const VectorArt& art);
    void PaintScrollbar(ImDrawList& list, const GameObject& view, const ScrollView& scroll);
    // One line of text in a row of the given width (canvas pixels), aligned in it; fitRow narrows a
    // line that comes out wider than its row.
    void PaintLine(ImDrawList& list, std::string_view text, float fontSize, bool bold, Color color,
                   Vec2 rowTopLeft, float rowWidth, Text::Align align, bool fitRow);
    void FillMesh(ImDrawList& list, const ShapeMesh& mesh, Vec2 origin, Vec2 size, ImU32 color);
    const ShapeMesh& MeshFor(const VectorArt& art, std::size_t index);
    // The lines of a text at a wrap width, broken once and kept while the text, its size and the
    // width stay the same: a frame over a megabyte answer costs what one over a short answer does.
    const std::vector<TextLine>& LinesFor(const Text& text, float wrapWidth);

    ImVec2 W(Vec2 c) const { return {lb_.offset.x + c.x * lb_.scale, lb_.offset.y + c.y * lb_.scale}; }
    ImVec2 W(float x, float y) const { return W(Vec2{x, y}); }

    FontSet& fonts_;
    const PointerRouter& router_;
    SpriteCache* sprites_ = nullptr;
    Letterbox lb_;
    Palette palette_;
    PaintStats stats_;
    FieldLook field_;
    struct Pending {
        const Polyline* line;
        Letterbox lb;
    };
    std::vector<Pending> polylines_;
    struct CachedMesh {
        std::uint64_t hash;
        std::uint64_t lastUsed;
        ShapeMesh mesh;
    };
    std::map<std::pair<std::uint64_t, std::size_t>, CachedMesh> meshes_;
    struct CachedLines {
        std::uint64_t revision;
        float fontSize;
        float wrapWidth;
        std::uint64_t measure;
        std::uint64_t lastUsed;
        std::vector<TextLine> lines;
    };
    std::unordered_map<std::uint64_t, CachedLines> texts_;  // by the text's object id
    std::uint64_t frame_ = 0;
};

ImU32 ToImColor(const Color& c);

}  // namespace oru::render

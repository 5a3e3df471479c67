// The window's fonts: DejaVu Sans (regular and bold) with Vietnamese, baked at the pixel sizes drawn.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "imgui.h"
#include "platform/base/result.h"
#include "platform/engine/types.h"
#include "platform/render/text_layout.h"

namespace oru::render {

// Text is laid out with one fixed font (so a measure never changes under a cached layout) and drawn
// with a font baked near the pixel size on screen (so it stays crisp at any window scale). Sizes are
// baked as they are asked for: a missing size is drawn from the nearest one for a frame and baked
// before the next.
class FontSet {
  public:
    // Reads the font files. Without a readable regular font ImGui's built-in font stands in (no
    // Vietnamese) and the answer is a failure that says so.
    Status Load(const std::filesystem::path& regular, const std::filesystem::path& bold);

    // Rebuilds the atlas of the current ImGui context. Only outside an ImGui frame.
    void Build();
    bool WantsRebuild() const { return wantsRebuild_; }

    // The font to draw at this many pixels; notes a size it lacks for the next Build.
    ImFont* ForPixels(float px, bool bold);
    ImFont* LayoutFont(bool bold) const { return bold && boldLayout_ ? boldLayout_ : layout_; }
    // Counts frames, so sizes no longer drawn are dropped at the next rebuild.
    void NextFrame() { ++frame_; }

    // Layout in canvas units (the measure the canvas wraps with) with the regular layout font.
    float Advance(char32_t c, float fontSize) const;
    std::vector<TextLine> Break(std::string_view text, float fontSize, float wrapWidth) const;
    Vec2 Measure(std::string_view text, float fontSize, float wrapWidth) const;
    // True when every character of the text has a glyph of its own (no '?' stand-in).
    bool HasGlyphs(std::string_view text) const;
    bool UsesFallbackFont() const { return regularData_.empty(); }
    std::size_t BakedSizeCount() const { return baked_.size(); }

  private:
    struct Baked {
        int px;
        bool bold;
        std::uint64_t lastUsed;
        ImFont* font;
    };
    ImFont* Add(bool bold, int px);

    std::vector<char> regularData_, boldData_;
    ImVector<ImWchar> ranges_;
    ImFont* layout_ = nullptr;
    ImFont* boldLayout_ = nullptr;
    std::vector<Baked> baked_;
    bool wantsRebuild_ = false;
    std::uint64_t frame_ = 0;
};

}  // namespace oru::render

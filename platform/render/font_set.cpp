// Font files, glyph ranges, the size-by-size atlas and the layout measure.
#include "platform/render/font_set.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>

namespace oru::render {
namespace {

constexpr int kLayoutPx = 32;  // the layout font: fixed, whatever the window's scale
constexpr int kDebugPx = 16;   // debug panels
constexpr int kMinPx = 6, kMaxPx = 160;
constexpr std::size_t kMaxBaked = 24;
constexpr std::uint64_t kForgetAfterFrames = 600;

bool ReadFile(const std::filesystem::path& path, std::vector<char>& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !out.empty();
}

bool CloseEnough(int baked, float px) {
    // Half a pixel covers what ForPixels loses by rounding; above 12.5 px the 4% share takes over,
    // so for 100 px a baked 96 to 104 will do.
    return std::fabs(static_cast<float>(baked) - px) <= std::max(0.5f, px * 0.04f);
}

}  // namespace

Status FontSet::Load(const std::filesystem::path& regular, const std::filesystem::path& bold) {
    regularData_.clear();
    boldData_.clear();
    ImFontGlyphRangesBuilder b;
    ImFontAtlas& atlas = *ImGui::GetIO().Fonts;
    b.AddRanges(atlas.GetGlyphRangesDefault());
    b.AddRanges(atlas.GetGlyphRangesVietnamese());
    // Dashes, quotes, ellipsis; currency (the dong sign); arrows; a few symbols bots like to send.
    static const ImWchar extra[] = {0x2000, 0x206F, 0x20A0, 0x20CF, 0x2190, 0x2199, 0x2605,
                                    0x2606, 0x2661, 0x2665, 0x2713, 0x2714, 0};
    b.AddRanges(extra);
    ranges_.clear();
    // The atlas keeps a pointer to these ranges until it is built, so they live in a member, not a
    // local.
    b.BuildRanges(&ranges_);
    Status status;
    // If the regular font fails, bold is not tried and both stay empty, which makes Add use the
    // built-in font. A missing bold file is not reported as an error.
    if (!ReadFile(regular, regularData_)) {
        regularData_.clear();
        status = Status::Error("cannot read the font " + regular.string() + "; using the built-in font");
    } else if (!ReadFile(bold, boldData_)) {
        boldData_.clear();  // bold falls back to regular
    }
    wantsRebuild_ = true;
    return status;
}

ImFont* FontSet::Add(bool bold, int px) {
    ImFontAtlas& atlas = *ImGui::GetIO().Fonts;
    ImFontConfig cfg;
    cfg.SizePixels = static_cast<float>(px);
    cfg.OversampleH = px < 28 ? 2 : 1;  // sub-pixel positioning matters only for small text
    cfg.OversampleV = 1;
    cfg.FontDataOwnedByAtlas = false;  // the bytes stay ours across rebuilds
    std::snprintf(cfg.Name, sizeof cfg.Name, "DejaVu Sans%s %dpx", bold ? " Bold" : "", px);
    std::vector<char>& data = bold && !boldData_.empty() ? boldData_ : regularData_;
    if (data.empty()) return atlas.AddFontDefault(&cfg);
    return atlas.AddFontFromMemoryTTF(data.data(), static_cast<int>(data.size()), cfg.SizePixels, &cfg,
                                      ranges_.Data);
}

// Clearing the atlas destroys its fonts, so the stored font pointers are all renewed here. Run it
// outside an ImGui frame, while the atlas is unlocked; ForPixels only requests it through
// wantsRebuild_.
void FontSet::Build() {
    ImFontAtlas& atlas = *ImGui::GetIO().Fonts;
    atlas.Clear();
    // Keep the sizes drawn lately, the newest first when there are too many.
    std::erase_if(baked_, [this](const Baked& b) { return frame_ > b.lastUsed + kForgetAfterFrames; });
    std::sort(baked_.begin(), baked_.end(),
              [](const Baked& a, const Baked& b) { return a.lastUsed > b.lastUsed; });
    if (baked_.size() > kMaxBaked) baked_.resize(kMaxBaked);
    ImFont* debug = Add(false, kDebugPx);
    layout_ = Add(false, kLayoutPx);
    boldLayout_ = boldData_.empty() ? nullptr : Add(true, kLayoutPx);
    for (auto& b : baked_) b.font = Add(b.bold, b.px);
    atlas.Build();
    ImGui::GetIO().FontDefault = debug;
    // ForPixels takes the first size close enough, so ascending order makes that the smallest one.
    std::sort(baked_.begin(), baked_.end(), [](const Baked& a, const Baked& b) { return a.px < b.px; });
    wantsRebuild_ = false;
}

ImFont* FontSet::ForPixels(float px, bool bold) {
    if (!layout_) return ImGui::GetFont();
    if (boldData_.empty()) bold = false;
    ImFont* best = LayoutFont(bold);
    // Distance is the log of the size ratio, so twice and half the size are equally far. For 40
    // px, the layout's 32 scores 0.22 and a baked 48 scores 0.18, so 48 wins.
    float bestDistance = std::fabs(std::log(best->FontSize / std::max(1.0f, px)));
    for (auto& b : baked_) {
        if (b.bold != bold || !b.font) continue;
        if (CloseEnough(b.px, px)) {
            b.lastUsed = frame_;
            return b.font;
        }
        const float d = std::fabs(std::log(static_cast<float>(b.px) / std::max(1.0f, px)));
        if (d < bestDistance) {
            best = b.font;
            bestDistance = d;
        }
    }
    if (CloseEnough(kLayoutPx, px)) return best;
    const int want = std::clamp(static_cast<int>(std::lround(px)), kMinPx, kMaxPx);
    // Until Build runs, the same size can be asked for again and again; this keeps one entry for
    // it. Clamped sizes need it too: 200 px is stored as 160, which is not close enough to match
    // above.
    const bool known = std::any_of(baked_.begin(), baked_.end(),
                                   [&](const Baked& b) { return b.bold == bold && b.px == want; });
    if (!known) {
        baked_.push_back({want, bold, frame_, nullptr});
        wantsRebuild_ = true;
    }
    // The nearest font stands in for now; the caller scales it to the wanted size, as FieldEditor
    // does.
    return best;
}

float FontSet::Advance(char32_t c, float fontSize) const {
    if (!layout_) return fontSize * 0.5f;
    if (c == '\t') c = ' ';
    const float a =
        c <= 0xFFFF ? layout_->GetCharAdvance(static_cast<ImWchar>(c)) : layout_->FallbackAdvanceX;
    // Widths scale linearly from the fixed layout size, so they do not depend on which sizes are
    // baked: an advance of 18 at 32 px becomes 9 at 16.
    return a * fontSize / layout_->FontSize;
}

std::vector<TextLine> FontSet::Break(std::string_view text, float fontSize, float wrapWidth) const {
    return BreakLines(text, wrapWidth, [this, fontSize](char32_t c) { return Advance(c, fontSize); });
}

Vec2 FontSet::Measure(std::string_view text, float fontSize, float wrapWidth) const {
    return LinesSize(Break(text, fontSize, wrapWidth), fontSize);
}

bool FontSet::HasGlyphs(std::string_view text) const {
    if (!layout_) return false;
    // NextCodepoint moves i on by reference; the loop has no step of its own.
    for (std::size_t i = 0; i < text.size();) {
        const char32_t c = NextCodepoint(text, i);
        if (c == '\n' || c == '\r' || c == '\t') continue;
        // The plain lookup would return a substitute glyph for a missing character and hide the
        // gap.
        if (c > 0xFFFF || !layout_->FindGlyphNoFallback(static_cast<ImWchar>(c))) return false;
    }
    return true;
}

}  // namespace oru::render

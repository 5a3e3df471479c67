// Greedy line breaking shared by the text measure and the drawing, so the layout wraps exactly as drawn.
#pragma once

#include <cstddef>
#include <functional>
#include <string_view>
#include <vector>

#include "platform/engine/types.h"

namespace oru::render {

// Line height as a multiple of the font size: Vietnamese stacks accents above capitals, so lines get air.
inline constexpr float kLineSpacing = 1.2f;

struct TextLine {
    std::size_t begin = 0, end = 0;  // bytes of the text, trailing spaces left out
    float width = 0;                 // in the units the advances are given in
};

// Decodes one UTF-8 character at text[i], moving i past it; a broken sequence reads as U+FFFD, one byte.
char32_t NextCodepoint(std::string_view text, std::size_t& i);

// The advance of one character at the font size being laid out.
using AdvanceFn = std::function<float(char32_t)>;

// Breaks at spaces so that no line is wider than wrapWidth; a word wider than a line is cut between
// characters; '\n' always breaks. An empty text has no lines. Breaking again at a width at least as
// wide as the widest line gives the same lines (bubbles sized to their text rely on that).
std::vector<TextLine> BreakLines(std::string_view text, float wrapWidth, const AdvanceFn& advance);

// Width of the widest line and the height of all lines at a font size.
Vec2 LinesSize(const std::vector<TextLine>& lines, float fontSize);

}  // namespace oru::render

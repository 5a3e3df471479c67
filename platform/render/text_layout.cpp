// Line breaking: words at spaces, characters inside a word too long for a line.
#include "platform/render/text_layout.h"

#include <algorithm>

namespace oru::render {

char32_t NextCodepoint(std::string_view text, std::size_t& i) {
    const auto b0 = static_cast<unsigned char>(text[i]);
    int extra = 0;
    char32_t c = 0;
    if (b0 < 0x80) {
        ++i;
        return b0;
    } else if ((b0 & 0xE0) == 0xC0) {
        extra = 1;
        c = b0 & 0x1F;
    } else if ((b0 & 0xF0) == 0xE0) {
        extra = 2;
        c = b0 & 0x0F;
    } else if ((b0 & 0xF8) == 0xF0) {
        extra = 3;
        c = b0 & 0x07;
    } else {
        ++i;
        return 0xFFFD;
    }
    if (i + extra >= text.size()) {
        ++i;
        return 0xFFFD;
    }
    for (int k = 1; k <= extra; ++k) {
        const auto b = static_cast<unsigned char>(text[i + k]);
        if ((b & 0xC0) != 0x80) {
            ++i;
            return 0xFFFD;
        }
        c = (c << 6) | (b & 0x3F);
    }
    i += extra + 1;
    return c;
}

namespace {

bool IsSpace(char32_t c) {
    return c == ' ' || c == '\t';
}

}  // namespace

std::vector<TextLine> BreakLines(std::string_view text, float wrapWidth, const AdvanceFn& advance) {
    std::vector<TextLine> lines;
    if (text.empty()) return lines;
    std::size_t i = 0;
    while (true) {
        // One line from i: content width runs up to the last non-space; a break after a space run is
        // remembered so a word that overflows moves down whole.
        TextLine line{i, i, 0};
        float x = 0;
        std::size_t breakAt = std::string_view::npos;  // where the next line would start
        TextLine atBreak{};
        bool hardBreak = false, reachedEnd = true;
        std::size_t j = i;
        while (j < text.size()) {
            const std::size_t start = j;
            const char32_t c = NextCodepoint(text, j);
            if (c == '\n') {
                hardBreak = true;
                reachedEnd = false;
                i = j;
                break;
            }
            if (c == '\r') continue;
            const float a = advance(c);
            if (IsSpace(c)) {
                if (line.end > line.begin) {
                    atBreak = line;
                    breakAt = j;
                }
                x += a;
                continue;
            }
            if (x + a > wrapWidth && line.end > line.begin) {
                reachedEnd = false;
                if (breakAt != std::string_view::npos) {
                    line = atBreak;
                    i = breakAt;
                } else {
                    i = start;
                }
                break;
            }
            x += a;
            line.end = j;
            line.width = x;
        }
        lines.push_back(line);
        if (reachedEnd) break;
        if (!hardBreak) {
            // A soft break: spaces at the start of the next line are skipped.
            while (i < text.size() && IsSpace(static_cast<unsigned char>(text[i]))) ++i;
            if (i >= text.size()) break;
        }
    }
    return lines;
}

Vec2 LinesSize(const std::vector<TextLine>& lines, float fontSize) {
    float w = 0;
    for (const auto& l : lines) w = std::max(w, l.width);
    return {w, static_cast<float>(lines.size()) * fontSize * kLineSpacing};
}

}  // namespace oru::render

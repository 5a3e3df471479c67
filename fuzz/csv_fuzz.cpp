// libFuzzer target of the greeting CSV's text rules: any bytes decode to valid UTF-8, lines hold no line
// end, and the fields of a line joined by commas give the line back.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "game/store/csv_text.h"

namespace {

bool IsValidUtf8(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size()) {
        const auto b = static_cast<unsigned char>(s[i]);
        std::size_t n = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
        if (n == 0 || i + n > s.size()) return false;
        for (std::size_t k = 1; k < n; ++k)
            if ((static_cast<unsigned char>(s[i + k]) >> 6) != 0x2) return false;
        i += n;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text =
        oru::game::DecodeText(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!IsValidUtf8(text)) std::abort();
    oru::game::LineReader reader(text);
    std::size_t lines = 0;
    while (auto line = reader.Next()) {
        if (line->find_first_of("\r\n") != std::string_view::npos) std::abort();
        std::string joined;
        bool first = true;
        for (std::string_view field : oru::game::SplitFields(*line, ',')) {
            if (!first) joined += ',';
            first = false;
            if (field.find(',') != std::string_view::npos) std::abort();
            joined += field;
        }
        if (joined != *line) std::abort();
        if (++lines > text.size()) std::abort();  // each line takes at least one character of the text
    }
    return 0;
}

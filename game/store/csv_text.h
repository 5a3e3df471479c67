// The greeting CSV's text rules: decoding by byte-order mark, lines at LF / CR / CR LF, a cut at every comma.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace oru::game {

// The file's bytes as UTF-8 text, read the way a text reader with byte-order-mark detection reads
// them: a mark selects UTF-8, UTF-16 (LE, BE) or UTF-32 (LE, BE) and is dropped; without one the bytes
// are UTF-8. Every ill-formed sequence becomes U+FFFD, so the result is always valid UTF-8.
[[nodiscard]] std::string DecodeText(std::string_view bytes);

// Lines of a text: a line ends at a line feed, a carriage return, or a carriage return followed by a
// line feed, and the end is not part of the line. A last line without an end is read too; an end at the
// very end of the text makes no extra, empty line. An empty text has no lines.
class LineReader {
  public:
    explicit LineReader(std::string_view text) : text_(text) {}
    [[nodiscard]] bool AtEnd() const { return pos_ >= text_.size(); }
    // The next line (a view into the text), or none at the end.
    [[nodiscard]] std::optional<std::string_view> Next();

  private:
    std::string_view text_;
    std::size_t pos_ = 0;
};

// Cuts a line at every separator, with no quoting and no trimming; empty fields count, so a line with
// n separators gives n + 1 fields and an empty line gives one empty field.
[[nodiscard]] std::vector<std::string_view> SplitFields(std::string_view line, char separator);

}  // namespace oru::game

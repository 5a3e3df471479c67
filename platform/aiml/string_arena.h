// Append-only text storage: loaded words and templates live here once, read back as stable string_views.
#pragma once

#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

namespace oru::aiml {

class StringArena {
  public:
    // Copies text into the arena; the view stays valid as long as the arena lives.
    std::string_view Store(std::string_view text);
    std::size_t BytesUsed() const { return bytesUsed_; }

  private:
    static constexpr std::size_t kBlockSize = 256 * 1024;
    std::vector<std::unique_ptr<char[]>> blocks_;
    char* cursor_ = nullptr;
    std::size_t room_ = 0;
    std::size_t bytesUsed_ = 0;
};

}  // namespace oru::aiml

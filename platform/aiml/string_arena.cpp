// Append-only text storage in fixed blocks, so stored views never move.
#include "platform/aiml/string_arena.h"

#include <cstring>

namespace oru::aiml {

std::string_view StringArena::Store(std::string_view text) {
    if (text.empty()) return {};
    bytesUsed_ += text.size();
    if (text.size() > kBlockSize / 4) {
        // Large texts get a block of their own so the shared block is not wasted.
        auto& block = blocks_.emplace_back(std::make_unique<char[]>(text.size()));
        std::memcpy(block.get(), text.data(), text.size());
        return {block.get(), text.size()};
    }
    if (text.size() > room_) {
        blocks_.emplace_back(std::make_unique<char[]>(kBlockSize));
        cursor_ = blocks_.back().get();
        room_ = kBlockSize;
    }
    std::memcpy(cursor_, text.data(), text.size());
    std::string_view stored(cursor_, text.size());
    cursor_ += text.size();
    room_ -= text.size();
    return stored;
}

}  // namespace oru::aiml

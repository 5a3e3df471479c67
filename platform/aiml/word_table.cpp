// Interned pattern words in an open-addressing table.
#include "platform/aiml/word_table.h"

namespace oru::aiml {

WordTable::WordTable() : slots_(1024, kNotFound) {
    for (std::string_view fixed : {"_", "*", "<THAT>", "<TOPIC>", "<NOTHING>"}) Intern(fixed);
}

std::uint64_t WordTable::Hash(std::string_view word) {
    std::uint64_t hash = 1469598103934665603ull;
    for (char c : word) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ull;
    }
    return hash ^ (hash >> 29);
}

std::uint32_t WordTable::Find(std::string_view word) const {
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t slot = Hash(word) & mask;; slot = (slot + 1) & mask) {
        const std::uint32_t id = slots_[slot];
        if (id == kNotFound) return kNotFound;
        if (words_[id] == word) return id;
    }
}

std::uint32_t WordTable::Intern(std::string_view word) {
    if (const std::uint32_t found = Find(word); found != kNotFound) return found;
    if ((words_.size() + 1) * 10 > slots_.size() * 7) Grow();
    const auto id = static_cast<std::uint32_t>(words_.size());
    words_.push_back(text_.Store(word));
    const std::size_t mask = slots_.size() - 1;
    std::size_t slot = Hash(word) & mask;
    while (slots_[slot] != kNotFound) slot = (slot + 1) & mask;
    slots_[slot] = id;
    return id;
}

void WordTable::Grow() {
    std::vector<std::uint32_t> bigger(slots_.size() * 2, kNotFound);
    const std::size_t mask = bigger.size() - 1;
    for (std::uint32_t id = 0; id < words_.size(); ++id) {
        std::size_t slot = Hash(words_[id]) & mask;
        while (bigger[slot] != kNotFound) slot = (slot + 1) & mask;
        bigger[slot] = id;
    }
    slots_.swap(bigger);
}

}  // namespace oru::aiml

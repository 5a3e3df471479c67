// Interned pattern words in an open-addressing table.
#include "platform/aiml/word_table.h"

namespace oru::aiml {

WordTable::WordTable() : slots_(1024) {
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
    const std::uint64_t hash = Hash(word);
    const auto tag = static_cast<std::uint32_t>(hash >> 32);
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t slot = hash & mask;; slot = (slot + 1) & mask) {
        const Slot& entry = slots_[slot];
        if (entry.id == kNotFound) return kNotFound;
        if (entry.hash == tag && words_[entry.id] == word) return entry.id;
    }
}

std::uint32_t WordTable::Intern(std::string_view word) {
    if (const std::uint32_t found = Find(word); found != kNotFound) return found;
    if ((words_.size() + 1) * 10 > slots_.size() * 6) Grow();
    const auto id = static_cast<std::uint32_t>(words_.size());
    words_.push_back(text_.Store(word));
    const std::uint64_t hash = Hash(word);
    const std::size_t mask = slots_.size() - 1;
    std::size_t slot = hash & mask;
    while (slots_[slot].id != kNotFound) slot = (slot + 1) & mask;
    slots_[slot] = Slot{static_cast<std::uint32_t>(hash >> 32), id};
    return id;
}

void WordTable::Grow() {
    std::vector<Slot> bigger(slots_.size() * 2);
    const std::size_t mask = bigger.size() - 1;
    for (const Slot& entry : slots_) {
        if (entry.id == kNotFound) continue;
        std::size_t slot = Hash(words_[entry.id]) & mask;
        while (bigger[slot].id != kNotFound) slot = (slot + 1) & mask;
        bigger[slot] = entry;
    }
    slots_.swap(bigger);
}

}  // namespace oru::aiml

// Interned pattern words in an open-addressing table whose slots hold each word's first bytes.
#include "platform/aiml/word_table.h"

#include <bit>
#include <cstring>

namespace oru::aiml {

namespace {

// Maps each distinct word to a dense id, which is its index in words_, through a hash table with
// linear probing. Find and Intern both compute a word's head and hash and let Probe find its slot;
// Intern alone fills free slots and grows the table. Slots keep the first eight bytes and the
// size, so the stored text is read only for longer words.
std::uint64_t Mix(std::uint64_t value) {
    value ^= value >> 32;
    value *= 0xd6e8feb86659fd93ull;
    value ^= value >> 32;
    return value;
}

}  // namespace

// The slot count must be a power of two, because Probe and Grow use size - 1 as a mask. The order
// of the fixed words must match the constants kUnderscore to kNothing, since ids are given out
// from 0.
WordTable::WordTable() : slots_(1024) {
    for (std::string_view fixed : {"_", "*", "<THAT>", "<TOPIC>", "<NOTHING>"}) Intern(fixed);
}

inline std::uint64_t WordTable::Head(std::string_view word) {
    const char* const bytes = word.data();
    const std::size_t size = word.size();
    if constexpr (std::endian::native == std::endian::little) {
        // Two overlapping loads cover 4 to 7 bytes (the shared bytes are the same on both sides), three
        // cover 1 to 3: a copy of variable length would be a call for every word.
        const auto load = [bytes](std::size_t at, std::size_t count) {
            std::uint64_t value = 0;
            std::memcpy(&value, bytes + at, count);
            return value;
        };
        if (size >= kHeadBytes) return load(0, 8);
        // For "HELLO" the loads are "HELL" and "ELLO", the second shifted by one byte.
        if (size >= 4) return load(0, 4) | (load(size - 4, 4) << (8 * (size - 4)));
        if (size == 0) return 0;
        // With one or two bytes some loads read the same byte into the same place, which the OR
        // leaves unchanged.
        return load(0, 1) | (load(size / 2, 1) << (8 * (size / 2))) | (load(size - 1, 1) << (8 * (size - 1)));
    }
    std::uint64_t head = 0;
    for (std::size_t i = 0; i < size && i < kHeadBytes; ++i)
        head |= static_cast<std::uint64_t>(static_cast<unsigned char>(bytes[i])) << (8 * i);
    return head;
}

inline std::uint64_t WordTable::Hash(std::string_view word, std::uint64_t head) {
    // The size goes in because zero padding alone would not tell a word from the same word
    // followed by zero bytes.
    std::uint64_t hash = Mix(head ^ (word.size() * 0x9e3779b97f4a7c15ull));
    for (std::size_t at = kHeadBytes; at < word.size(); at += kHeadBytes) {
        std::uint64_t chunk = 0;
        std::memcpy(&chunk, word.data() + at, word.size() - at < kHeadBytes ? word.size() - at : kHeadBytes);
        hash = Mix(hash ^ chunk);
    }
    return hash;
}

inline std::size_t WordTable::Probe(std::string_view word, std::uint64_t head, std::uint64_t hash) const {
    const std::size_t mask = slots_.size() - 1;
    // Ends because Intern keeps at least four slots in ten free.
    for (std::size_t slot = hash & mask;; slot = (slot + 1) & mask) {
        const Slot& entry = slots_[slot];
        if (entry.id == kNotFound) return slot;
        if (entry.head != head || entry.size != word.size()) continue;
        // Equal heads and sizes settle words of up to eight bytes.
        if (word.size() <= kHeadBytes) return slot;
        const std::size_t rest = word.size() - kHeadBytes;
        if (std::memcmp(words_[entry.id].data() + kHeadBytes, word.data() + kHeadBytes, rest) == 0)
            return slot;
    }
}

std::uint32_t WordTable::Find(std::string_view word) const {
    const std::uint64_t head = Head(word);
    // A free slot's id is kNotFound, so a miss needs no test.
    return slots_[Probe(word, head, Hash(word, head))].id;
}

std::uint32_t WordTable::Intern(std::string_view word) {
    const std::uint64_t head = Head(word);
    const std::uint64_t hash = Hash(word, head);
    std::size_t slot = Probe(word, head, hash);
    if (slots_[slot].id != kNotFound) return slots_[slot].id;
    // With 1024 slots, 614 words fit and the 615th makes the table grow.
    if ((words_.size() + 1) * 10 > slots_.size() * 6) {
        Grow();
        // Growing moves the entries, so the slot found before is stale; the hash still holds.
        slot = Probe(word, head, hash);
    }
    const auto id = static_cast<std::uint32_t>(words_.size());
    words_.push_back(text_.Store(word));
    slots_[slot] = Slot{head, static_cast<std::uint32_t>(word.size()), id};
    return id;
}

void WordTable::Grow() {
    std::vector<Slot> bigger(slots_.size() * 2);
    const std::size_t mask = bigger.size() - 1;
    for (const Slot& entry : slots_) {
        if (entry.id == kNotFound) continue;
        // Words in the table are distinct, so the first free slot will do without comparing.
        std::size_t slot = Hash(words_[entry.id], entry.head) & mask;
        while (bigger[slot].id != kNotFound) slot = (slot + 1) & mask;
        bigger[slot] = entry;
    }
    slots_.swap(bigger);
}

}  // namespace oru::aiml

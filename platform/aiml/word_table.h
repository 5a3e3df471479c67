// Interned pattern words: every distinct upper-case word of the knowledge gets a small integer id.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/aiml/string_arena.h"

namespace oru::aiml {

class WordTable {
  public:
    static constexpr std::uint32_t kNotFound = UINT32_MAX;
    // Ids fixed at construction: the two wildcards and the path markers.
    static constexpr std::uint32_t kUnderscore = 0;
    static constexpr std::uint32_t kStar = 1;
    static constexpr std::uint32_t kThatMarker = 2;
    static constexpr std::uint32_t kTopicMarker = 3;
    // Stands in for an empty <that> or topic: matches wildcards only.
    static constexpr std::uint32_t kNothing = 4;

    WordTable();

    std::uint32_t Intern(std::string_view word);
    // kNotFound for a word no pattern uses; matching allocates nothing.
    std::uint32_t Find(std::string_view word) const;
    std::string_view Word(std::uint32_t id) const { return words_[id]; }
    std::size_t Count() const { return words_.size(); }

    static bool IsMarker(std::uint32_t id) { return id == kThatMarker || id == kTopicMarker; }

  private:
    static constexpr std::size_t kHeadBytes = 8;
    // The first bytes of a word, zero padded: most words are this short and compare here alone.
    static std::uint64_t Head(std::string_view word);
    static std::uint64_t Hash(std::string_view word, std::uint64_t head);
    // The slot holding the word, or else the free slot where it would go.
    std::size_t Probe(std::string_view word, std::uint64_t head, std::uint64_t hash) const;
    void Grow();

    StringArena text_;
    std::vector<std::string_view> words_;
    struct Slot {
        std::uint64_t head = 0;
        std::uint32_t size = 0;
        std::uint32_t id = kNotFound;  // kNotFound marks a free slot
    };
    std::vector<Slot> slots_;  // open addressing over word ids
};

}  // namespace oru::aiml

// The pattern trie: input words, then <that> words, then topic words, each path ending in a category.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/aiml/word_table.h"

namespace oru::aiml {

// One wildcard's share of the path: tokens [begin, end).
struct Capture {
    std::uint32_t begin = 0;
    std::uint32_t end = 0;
};

class Graphmaster {
  public:
    static constexpr std::uint32_t kNoCategory = UINT32_MAX;

    Graphmaster();

    // Path: word ids with the <that> and topic markers between the three parts. A path already
    // present gets the new category (the one loaded last wins). Returns true when the path is new.
    bool Insert(std::span<const std::uint32_t> path, std::uint32_t category);

    // Finds the category of the best path by the standard order (_ before a word before *), trying
    // the shortest wildcard first. Captures are filled in path order. The step budget bounds the
    // backtracking; a search that spends it fails and sets exhausted.
    struct MatchState {
        std::vector<Capture> captures;
        std::size_t steps = 0;
        std::size_t stepBudget = 0;
        bool exhausted = false;
    };
    std::uint32_t Match(std::span<const std::uint32_t> path, MatchState& state) const;

    // Starts fetching the memory that inserting this path will read first, so that work done before the
    // insert overlaps the cache misses. Only a hint: it changes nothing.
    void Prefetch(std::span<const std::uint32_t> path) const;

    // Makes room for about this many more nodes, so that a large load does not regrow as it goes.
    void Reserve(std::size_t nodes);

    std::size_t CategoryCount() const { return categoryCount_; }
    std::size_t NodeCount() const { return nodes_.size(); }
    std::size_t MemoryBytes() const;

  private:
    static constexpr std::uint32_t kNoNode = 0;  // the root is never anyone's child
    static constexpr std::uint32_t kMoreWords = 0x80000000u;
    static constexpr std::uint32_t kWordMask = 0x7fffffffu;
    static constexpr std::uint32_t kNoWord = kWordMask;  // word ids stay far below it
    static constexpr std::size_t kMaxLoadTenths = 6;     // edge table at most 60% full: short probes

    // Wildcards and the markers have slots of their own. A node's first word edge is kept in the node,
    // since below the first words of a pattern nearly every node has one word child at most; only the
    // further ones go through the shared edge table.
    //
    // Most categories have neither <that> nor topic: their path ends in "<THAT> * <TOPIC> *". That tail
    // is not made of nodes; the category sits in plainCategory of the node where the input ends. It is
    // the last choice below that node in the matching order, so matching tries it after the marker
    // child, exactly where the four nodes would have been tried.
    struct Node {
        std::uint32_t underscore = kNoNode;
        std::uint32_t star = kNoNode;
        // <THAT> below an input node, <TOPIC> below a <that> node: a node lies in one part only.
        std::uint32_t marker = kNoNode;
        std::uint32_t category = kNoCategory;
        std::uint32_t plainCategory = kNoCategory;
        // The first word child's word id in the low bits; the top bit is set when the edge table holds
        // further word children. Packed so that a node takes 28 bytes, not 32.
        std::uint32_t wordAndMore = kNoWord;
        std::uint32_t wordChild = kNoNode;

        std::uint32_t Word() const { return wordAndMore & kWordMask; }
        bool MoreWords() const { return (wordAndMore & kMoreWords) != 0; }
    };
    static_assert(sizeof(Node) == 28);
    static bool HasSlot(std::uint32_t word) { return word <= WordTable::kTopicMarker; }
    std::uint32_t* SlotOf(Node& node, std::uint32_t word);
    std::uint32_t Child(const Node& node, std::uint32_t index, std::uint32_t word) const;
    std::uint32_t ChildOrNew(std::uint32_t node, std::uint32_t word);

    // Further word edges of every node in one open-addressing table keyed by (node, word).
    struct Edge {
        std::uint32_t node = 0;
        std::uint32_t word = 0;
        std::uint32_t target = kNoNode;  // kNoNode marks a free slot
    };
    static std::size_t EdgeHash(std::uint32_t node, std::uint32_t word);
    std::uint32_t FindEdge(std::uint32_t node, std::uint32_t word) const;
    // The edge's target, made (with a new node) when absent.
    std::uint32_t FindOrAddEdge(std::uint32_t node, std::uint32_t word);
    void RehashEdges(std::size_t size);
    std::uint32_t NewNode();

    std::uint32_t MatchFrom(std::uint32_t node, std::uint32_t position, std::span<const std::uint32_t> path,
                            MatchState& state) const;
    std::uint32_t MatchWildcard(std::uint32_t child, std::uint32_t position,
                                std::span<const std::uint32_t> path, MatchState& state) const;
    // The plain tail "<THAT> * <TOPIC> *" from the <that> marker at position.
    std::uint32_t MatchPlain(std::uint32_t category, std::uint32_t position,
                             std::span<const std::uint32_t> path, MatchState& state) const;

    std::vector<Node> nodes_;
    // The root's word children by word id: nearly every pattern word can start a pattern, and every
    // insert and every match passes here first.
    std::vector<std::uint32_t> rootWords_;
    std::vector<Edge> edges_;
    std::size_t edgeCount_ = 0;
    std::size_t categoryCount_ = 0;
};

}  // namespace oru::aiml

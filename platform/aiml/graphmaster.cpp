// The pattern trie over interned words, with the AIML 1.0.1 matching order.
#include "platform/aiml/graphmaster.h"

namespace oru::aiml {

Graphmaster::Graphmaster() : nodes_(1), edgeKeys_(1024, 0), edgeTargets_(1024, kNoNode) {}

std::size_t Graphmaster::EdgeHash(std::uint64_t key) {
    key ^= key >> 33;
    key *= 0xff51afd7ed558ccdull;
    key ^= key >> 33;
    key *= 0xc4ceb9fe1a85ec53ull;
    key ^= key >> 33;
    return static_cast<std::size_t>(key);
}

std::uint32_t Graphmaster::FindEdge(std::uint32_t node, std::uint32_t word) const {
    const std::uint64_t key = EdgeKey(node, word);
    const std::size_t mask = edgeKeys_.size() - 1;
    for (std::size_t slot = EdgeHash(key) & mask;; slot = (slot + 1) & mask) {
        const std::uint32_t target = edgeTargets_[slot];
        if (target == kNoNode) return kNoNode;
        if (edgeKeys_[slot] == key) return target;
    }
}

std::uint32_t Graphmaster::NewNode() {
    nodes_.emplace_back();
    return static_cast<std::uint32_t>(nodes_.size() - 1);
}

std::uint32_t Graphmaster::AddEdge(std::uint32_t node, std::uint32_t word) {
    if ((edgeCount_ + 1) * 10 > edgeKeys_.size() * 7) GrowEdges();
    const std::uint32_t child = NewNode();
    const std::uint64_t key = EdgeKey(node, word);
    const std::size_t mask = edgeKeys_.size() - 1;
    std::size_t slot = EdgeHash(key) & mask;
    while (edgeTargets_[slot] != kNoNode) slot = (slot + 1) & mask;
    edgeKeys_[slot] = key;
    edgeTargets_[slot] = child;
    ++edgeCount_;
    return child;
}

void Graphmaster::GrowEdges() {
    std::vector<std::uint64_t> keys(edgeKeys_.size() * 2, 0);
    std::vector<std::uint32_t> targets(edgeTargets_.size() * 2, kNoNode);
    const std::size_t mask = keys.size() - 1;
    for (std::size_t i = 0; i < edgeKeys_.size(); ++i) {
        if (edgeTargets_[i] == kNoNode) continue;
        std::size_t slot = EdgeHash(edgeKeys_[i]) & mask;
        while (targets[slot] != kNoNode) slot = (slot + 1) & mask;
        keys[slot] = edgeKeys_[i];
        targets[slot] = edgeTargets_[i];
    }
    edgeKeys_.swap(keys);
    edgeTargets_.swap(targets);
}

bool Graphmaster::Insert(std::span<const std::uint32_t> path, std::uint32_t category) {
    std::uint32_t node = 0;
    for (const std::uint32_t word : path) {
        std::uint32_t next = kNoNode;
        if (word == WordTable::kUnderscore) {
            next = nodes_[node].underscore;
            if (next == kNoNode) {
                next = NewNode();
                nodes_[node].underscore = next;
            }
        } else if (word == WordTable::kStar) {
            next = nodes_[node].star;
            if (next == kNoNode) {
                next = NewNode();
                nodes_[node].star = next;
            }
        } else {
            next = FindEdge(node, word);
            if (next == kNoNode) next = AddEdge(node, word);
        }
        node = next;
    }
    const bool fresh = nodes_[node].category == kNoCategory;
    if (fresh) ++categoryCount_;
    nodes_[node].category = category;
    return fresh;
}

std::uint32_t Graphmaster::Match(std::span<const std::uint32_t> path, MatchState& state) const {
    state.captures.clear();
    state.exhausted = false;
    state.steps = 0;
    // One capture per wildcard at most, and a path never holds more wildcards than tokens.
    if (state.captures.capacity() < path.size()) state.captures.reserve(path.size());
    return MatchFrom(0, 0, path, state);
}

std::uint32_t Graphmaster::MatchWildcard(std::uint32_t child, std::uint32_t position,
                                         std::span<const std::uint32_t> path, MatchState& state) const {
    const auto size = static_cast<std::uint32_t>(path.size());
    // A wildcard takes one word or more and never crosses a marker.
    if (position >= size || WordTable::IsMarker(path[position])) return kNoCategory;
    state.captures.push_back(Capture{position, position + 1});
    for (std::uint32_t end = position + 1; end <= size; ++end) {
        state.captures.back().end = end;
        const std::uint32_t found = MatchFrom(child, end, path, state);
        if (found != kNoCategory) return found;
        if (state.exhausted || end == size || WordTable::IsMarker(path[end])) break;
    }
    state.captures.pop_back();
    return kNoCategory;
}

std::uint32_t Graphmaster::MatchFrom(std::uint32_t node, std::uint32_t position,
                                     std::span<const std::uint32_t> path, MatchState& state) const {
    if (++state.steps > state.stepBudget) {
        state.exhausted = true;
        return kNoCategory;
    }
    const Node& here = nodes_[node];
    if (position == path.size()) return here.category;

    if (here.underscore != kNoNode) {
        const std::uint32_t found = MatchWildcard(here.underscore, position, path, state);
        if (found != kNoCategory || state.exhausted) return found;
    }
    if (const std::uint32_t child = FindEdge(node, path[position]); child != kNoNode) {
        const std::uint32_t found = MatchFrom(child, position + 1, path, state);
        if (found != kNoCategory || state.exhausted) return found;
    }
    if (here.star != kNoNode) return MatchWildcard(here.star, position, path, state);
    return kNoCategory;
}

std::size_t Graphmaster::MemoryBytes() const {
    return nodes_.capacity() * sizeof(Node) + edgeKeys_.capacity() * sizeof(std::uint64_t) +
           edgeTargets_.capacity() * sizeof(std::uint32_t);
}

}  // namespace oru::aiml

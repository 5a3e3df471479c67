// The pattern trie over interned words, with the AIML 1.0.1 matching order.
#include "platform/aiml/graphmaster.h"

namespace oru::aiml {

Graphmaster::Graphmaster() : nodes_(1), edges_(1024) {}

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
    const std::size_t mask = edges_.size() - 1;
    for (std::size_t slot = EdgeHash(key) & mask;; slot = (slot + 1) & mask) {
        const Edge& edge = edges_[slot];
        if (edge.target == kNoNode) return kNoNode;
        if (edge.key == key) return edge.target;
    }
}

std::uint32_t Graphmaster::NewNode() {
    nodes_.emplace_back();
    return static_cast<std::uint32_t>(nodes_.size() - 1);
}

std::uint32_t Graphmaster::FindOrAddEdge(std::uint32_t node, std::uint32_t word, bool& added) {
    if ((edgeCount_ + 1) * 10 > edges_.size() * kMaxLoadTenths) RehashEdges(edges_.size() * 2);
    const std::uint64_t key = EdgeKey(node, word);
    const std::size_t mask = edges_.size() - 1;
    // One probe sequence serves both the lookup and the insert.
    std::size_t slot = EdgeHash(key) & mask;
    for (; edges_[slot].target != kNoNode; slot = (slot + 1) & mask) {
        if (edges_[slot].key == key) {
            added = false;
            return edges_[slot].target;
        }
    }
    const std::uint32_t child = NewNode();
    edges_[slot] = Edge{key, child};
    ++edgeCount_;
    added = true;
    return child;
}

std::uint32_t Graphmaster::AppendEdge(std::uint32_t node, std::uint32_t word) {
    if ((edgeCount_ + 1) * 10 > edges_.size() * kMaxLoadTenths) RehashEdges(edges_.size() * 2);
    const std::uint64_t key = EdgeKey(node, word);
    const std::size_t mask = edges_.size() - 1;
    std::size_t slot = EdgeHash(key) & mask;
    while (edges_[slot].target != kNoNode) slot = (slot + 1) & mask;
    const std::uint32_t child = NewNode();
    edges_[slot] = Edge{key, child};
    ++edgeCount_;
    return child;
}

void Graphmaster::RehashEdges(std::size_t size) {
    std::vector<Edge> bigger(size);
    const std::size_t mask = bigger.size() - 1;
    for (const Edge& edge : edges_) {
        if (edge.target == kNoNode) continue;
        std::size_t slot = EdgeHash(edge.key) & mask;
        while (bigger[slot].target != kNoNode) slot = (slot + 1) & mask;
        bigger[slot] = edge;
    }
    edges_.swap(bigger);
}

std::uint32_t Graphmaster::Node::*Graphmaster::SlotOf(std::uint32_t word) {
    switch (word) {
        case WordTable::kUnderscore: return &Node::underscore;
        case WordTable::kStar: return &Node::star;
        case WordTable::kThatMarker: return &Node::that;
        case WordTable::kTopicMarker: return &Node::topic;
        default: return nullptr;
    }
}

std::uint32_t Graphmaster::Child(std::uint32_t node, std::uint32_t word) const {
    if (auto slot = SlotOf(word)) return nodes_[node].*slot;
    return FindEdge(node, word);
}

bool Graphmaster::Insert(std::span<const std::uint32_t> path, std::uint32_t category) {
    std::uint32_t node = 0;
    // Below a node made by this insert nothing exists yet, so the lookups can be skipped.
    bool fresh = false;
    for (const std::uint32_t word : path) {
        std::uint32_t next = kNoNode;
        if (auto slot = SlotOf(word)) {
            next = nodes_[node].*slot;
            if (next == kNoNode) {
                next = NewNode();
                nodes_[node].*slot = next;
                fresh = true;
            }
        } else if (fresh) {
            next = AppendEdge(node, word);
        } else {
            bool added = false;
            next = FindOrAddEdge(node, word, added);
            fresh = added;
        }
        node = next;
    }
    const bool added = nodes_[node].category == kNoCategory;
    if (added) ++categoryCount_;
    nodes_[node].category = category;
    return added;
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
    if (const std::uint32_t child = Child(node, path[position]); child != kNoNode) {
        const std::uint32_t found = MatchFrom(child, position + 1, path, state);
        if (found != kNoCategory || state.exhausted) return found;
    }
    if (here.star != kNoNode) return MatchWildcard(here.star, position, path, state);
    return kNoCategory;
}

void Graphmaster::Reserve(std::size_t nodes) {
    nodes_.reserve(nodes_.size() + nodes);
    // Word edges are fewer than nodes; keep the table under 70% full for them.
    std::size_t size = edges_.size();
    while ((edgeCount_ + nodes / 2) * 10 > size * kMaxLoadTenths) size *= 2;
    if (size != edges_.size()) RehashEdges(size);
}

std::size_t Graphmaster::MemoryBytes() const {
    return nodes_.capacity() * sizeof(Node) + edges_.capacity() * sizeof(Edge);
}

}  // namespace oru::aiml

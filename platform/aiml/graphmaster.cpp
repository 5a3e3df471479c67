// The pattern trie over interned words, with the AIML 1.0.1 matching order.
#include "platform/aiml/graphmaster.h"

namespace oru::aiml {

// Stores word-id paths in a trie and finds the best category for a path by depth-first search with
// backtracking. Insert walks or grows the trie one word at a time through ChildOrNew, while Match
// resets the caller's state and recurses through MatchFrom, which hands wildcards and plain tails
// to helpers sharing that state. Nodes refer to one another by index into nodes_, and index 0 is
// both the root and "no node", so the root is made here before anything else. The edge table
// starts at a power of two and only doubles, because every probe wraps with a mask.
Graphmaster::Graphmaster() : nodes_(1), edges_(1024) {}

// Node and word are packed into one key, so different pairs never share a key before mixing.
// Callers keep only the low bits of the result, and the shifts bring the node's high bits down
// into them.
std::size_t Graphmaster::EdgeHash(std::uint32_t node, std::uint32_t word) {
    std::uint64_t key = (static_cast<std::uint64_t>(node) << 32) | word;
    key ^= key >> 33;
    key *= 0xff51afd7ed558ccdull;
    key ^= key >> 33;
    key *= 0xc4ceb9fe1a85ec53ull;
    key ^= key >> 33;
    return static_cast<std::size_t>(key);
}

// Linear probing ends at the first free slot. One always exists because FindOrAddEdge keeps the
// table partly empty, and no edge is ever removed, so a free slot proves the edge absent.
std::uint32_t Graphmaster::FindEdge(std::uint32_t node, std::uint32_t word) const {
    const std::size_t mask = edges_.size() - 1;
    for (std::size_t slot = EdgeHash(node, word) & mask;; slot = (slot + 1) & mask) {
        const Edge& edge = edges_[slot];
        if (edge.target == kNoNode) return kNoNode;
        if (edge.node == node && edge.word == word) return edge.target;
    }
}

// Growing nodes_ can move every node, so a Node reference or pointer taken before this call must
// not be used after it. Indices stay valid.
std::uint32_t Graphmaster::NewNode() {
    nodes_.emplace_back();
    return static_cast<std::uint32_t>(nodes_.size() - 1);
}

std::uint32_t Graphmaster::FindOrAddEdge(std::uint32_t node, std::uint32_t word) {
    // Growth comes before probing, since a rehash would make a slot found earlier meaningless.
    // With 1024 slots the limit is 6144 tenths, so adding the 615th edge (6150) doubles the table.
    if ((edgeCount_ + 1) * 10 > edges_.size() * kMaxLoadTenths) RehashEdges(edges_.size() * 2);
    const std::size_t mask = edges_.size() - 1;
    // One probe sequence serves both the lookup and the insert.
    std::size_t slot = EdgeHash(node, word) & mask;
    for (; edges_[slot].target != kNoNode; slot = (slot + 1) & mask) {
        if (edges_[slot].node == node && edges_[slot].word == word) return edges_[slot].target;
    }
    const std::uint32_t child = NewNode();
    edges_[slot] = Edge{node, word, child};
    ++edgeCount_;
    // Child looks in the edge table only when this bit is set, so without it the new edge would
    // never be found by a match.
    nodes_[node].wordAndMore |= kMoreWords;
    return child;
}

// The size must be a power of two larger than the edge count. Edges are already unique, so each
// one takes the first free slot without comparing keys.
void Graphmaster::RehashEdges(std::size_t size) {
    std::vector<Edge> bigger(size);
    const std::size_t mask = bigger.size() - 1;
    for (const Edge& edge : edges_) {
        if (edge.target == kNoNode) continue;
        std::size_t slot = EdgeHash(edge.node, edge.word) & mask;
        while (bigger[slot].target != kNoNode) slot = (slot + 1) & mask;
        bigger[slot] = edge;
    }
    edges_.swap(bigger);
}

std::uint32_t* Graphmaster::SlotOf(Node& node, std::uint32_t word) {
    switch (word) {
        case WordTable::kUnderscore:
            return &node.underscore;
        case WordTable::kStar:
            return &node.star;
        case WordTable::kThatMarker:
        case WordTable::kTopicMarker:
            return &node.marker;
        default:
            return nullptr;
    }
}

std::uint32_t Graphmaster::ChildOrNew(std::uint32_t node, std::uint32_t word) {
    // For words with a slot of their own. The pointer is good only for this test and is looked up
    // again after a node is made.
    if (const std::uint32_t* slot = SlotOf(nodes_[node], word)) {
        if (*slot != kNoNode) return *slot;
        const std::uint32_t child = NewNode();
        *SlotOf(nodes_[node], word) = child;  // NewNode may have moved the nodes
        return child;
    }
    if (node == 0) {
        // The table is indexed by word id, so it grows to hold the highest id seen at the start of
        // a path. Widening before adding one keeps the sum from wrapping.
        if (word >= rootWords_.size()) rootWords_.resize(std::size_t{word} + 1, kNoNode);
        if (rootWords_[word] == kNoNode) {
            const std::uint32_t child = NewNode();
            rootWords_[word] = child;
        }
        return rootWords_[word];
    }
    // This reference is dead once NewNode runs, so the lines after it index nodes_ again. The
    // first word child is kept in the node, and a second, different word goes to the edge table.
    const Node& here = nodes_[node];
    if (here.Word() == word) return here.wordChild;
    if (here.Word() != kNoWord) return FindOrAddEdge(node, word);
    const std::uint32_t child = NewNode();
    nodes_[node].wordAndMore = word | (nodes_[node].wordAndMore & kMoreWords);
    nodes_[node].wordChild = child;
    return child;
}

std::uint32_t Graphmaster::Child(const Node& node, std::uint32_t index, std::uint32_t word) const {
    if (index == 0) return word < rootWords_.size() ? rootWords_[word] : kNoNode;
    if (node.Word() == word) return node.wordChild;
    // The flag spares a probe for every node with no more than one word child.
    if (!node.MoreWords() || word == WordTable::kNotFound) return kNoNode;
    return FindEdge(index, word);
}

void Graphmaster::Prefetch(std::span<const std::uint32_t> path) const {
#if defined(__GNUC__)
    // Children of wildcards and markers are not in rootWords_, so a path starting with one has
    // nothing to fetch here.
    if (path.empty() || HasSlot(path[0]) || path[0] >= rootWords_.size()) return;
    const std::uint32_t first = rootWords_[path[0]];
    if (first == kNoNode) return;
    __builtin_prefetch(&nodes_[first]);
    // Below the first word, the second word's edge is most often in the table.
    if (path.size() > 1 && !HasSlot(path[1]))
        __builtin_prefetch(&edges_[EdgeHash(first, path[1]) & (edges_.size() - 1)]);
#else
    (void)path;
#endif
}

bool Graphmaster::Insert(std::span<const std::uint32_t> path, std::uint32_t category) {
    const std::size_t size = path.size();
    // HELLO <THAT> * <TOPIC> * has five tokens: only HELLO is walked and the category goes to
    // plainCategory of its node. HELLO <THAT> WELL <TOPIC> * walks all five and uses category of
    // the last node.
    const bool plain = size >= 4 && path[size - 4] == WordTable::kThatMarker &&
                       path[size - 3] == WordTable::kStar && path[size - 2] == WordTable::kTopicMarker &&
                       path[size - 1] == WordTable::kStar;
    std::uint32_t node = 0;
    for (const std::uint32_t word : path.first(plain ? size - 4 : size)) node = ChildOrNew(node, word);
    // The reference is safe to hold because no node is made after it. Only a path without a
    // category raises the count; a repeated path just has its category replaced.
    std::uint32_t& slot = plain ? nodes_[node].plainCategory : nodes_[node].category;
    const bool added = slot == kNoCategory;
    if (added) ++categoryCount_;
    slot = category;
    return added;
}

// stepBudget is the caller's to set and is not reset here; left at 0, the first step already
// exhausts the search.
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
    // The capture is pushed before recursing so that captures stay in path order. It remains on
    // success and is popped on failure, leaving the vector as the caller had it. For "* B" against
    // A A B, [0, 1) fails and [0, 2) lets B match.
    state.captures.push_back(Capture{position, position + 1});
    for (std::uint32_t end = position + 1; end <= size; ++end) {
        state.captures.back().end = end;
        const std::uint32_t found = MatchFrom(child, end, path, state);
        if (found != kNoCategory) return found;
        // The test follows the attempt at this end, so the child still gets to see the marker or
        // the end of the path before the wildcard stops growing.
        if (state.exhausted || end == size || WordTable::IsMarker(path[end])) break;
    }
    state.captures.pop_back();
    return kNoCategory;
}

std::uint32_t Graphmaster::MatchPlain(std::uint32_t category, std::uint32_t position,
                                      std::span<const std::uint32_t> path, MatchState& state) const {
    const auto size = static_cast<std::uint32_t>(path.size());
    // For A <THAT> X Y <TOPIC> Z, position is 1, thatBegin 2 and topic 4. The captures become [2,
    // 4) and [5, 6), and the steps grow by 5. A missing topic marker leaves topic at size, which
    // fails the check below.
    const std::uint32_t thatBegin = position + 1;
    std::uint32_t topic = thatBegin;
    while (topic < size && path[topic] != WordTable::kTopicMarker) ++topic;
    // Each "*" takes one word or more.
    if (topic == thatBegin || topic + 1 >= size) return kNoCategory;
    // The steps the four nodes would have taken: both markers and a try per word.
    state.steps += size - position;
    if (state.steps > state.stepBudget) {
        state.exhausted = true;
        return kNoCategory;
    }
    state.captures.push_back(Capture{thatBegin, topic});
    state.captures.push_back(Capture{topic + 1, size});
    return category;
}

std::uint32_t Graphmaster::MatchFrom(std::uint32_t node, std::uint32_t position,
                                     std::span<const std::uint32_t> path, MatchState& state) const {
    // Each visit to a node costs a step. Once the budget is spent, exhausted makes all callers
    // return at once instead of trying their other branches.
    if (++state.steps > state.stepBudget) {
        state.exhausted = true;
        return kNoCategory;
    }
    const Node& here = nodes_[node];
    // Wildcards are not tried at the end of the path, since each needs at least one word.
    if (position == path.size()) return here.category;
    const std::uint32_t word = path[position];

    // Wildcards never take a marker: only the marker child and the plain tail can follow one.
    if (WordTable::IsMarker(word)) {
        if (here.marker != kNoNode) {
            const std::uint32_t found = MatchFrom(here.marker, position + 1, path, state);
            if (found != kNoCategory || state.exhausted) return found;
        }
        // Reached only when the marker child is absent or failed, so a specific <that> or topic
        // wins over the plain tail.
        if (word == WordTable::kThatMarker && here.plainCategory != kNoCategory)
            return MatchPlain(here.plainCategory, position, path, state);
        return kNoCategory;
    }
    if (here.underscore != kNoNode) {
        const std::uint32_t found = MatchWildcard(here.underscore, position, path, state);
        if (found != kNoCategory || state.exhausted) return found;
    }
    if (const std::uint32_t child = Child(here, node, word); child != kNoNode) {
        const std::uint32_t found = MatchFrom(child, position + 1, path, state);
        if (found != kNoCategory || state.exhausted) return found;
    }
    // The last choice, so its result is returned as it is, failure included.
    if (here.star != kNoNode) return MatchWildcard(here.star, position, path, state);
    return kNoCategory;
}

// Takes the number of nodes to add, not a total. Reserve(10000) on an empty table expects 2500
// edges and doubles 1024 up to 8192, as 4096 slots allow only 2457. Finding the size first means a
// single rehash.
void Graphmaster::Reserve(std::size_t nodes) {
    nodes_.reserve(nodes_.size() + nodes);
    // Further word edges are a small share of the nodes: most sit in their node.
    std::size_t size = edges_.size();
    while ((edgeCount_ + nodes / 4) * 10 > size * kMaxLoadTenths) size *= 2;
    if (size != edges_.size()) RehashEdges(size);
}

// Counts allocated capacity rather than elements in use, so it includes room from Reserve.
std::size_t Graphmaster::MemoryBytes() const {
    return nodes_.capacity() * sizeof(Node) + rootWords_.capacity() * sizeof(std::uint32_t) +
           edges_.capacity() * sizeof(Edge);
}

}  // namespace oru::aiml

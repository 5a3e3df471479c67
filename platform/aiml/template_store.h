// Compiled templates: every template element becomes one small node, its texts stored once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace oru::aiml {

enum class TemplateKind : std::uint8_t {
    Sequence,  // the template itself, and any element whose content is simply evaluated in order
    Text,
    Star,
    That,
    ThatStar,
    TopicStar,
    Input,
    Get,
    Set,
    Bot,
    Srai,
    Sr,
    Random,
    Li,
    ConditionBlock,   // <condition name value>
    ConditionSingle,  // <condition name> with <li value>
    ConditionMulti,   // <condition> with <li name value>
    Think,
    Person,
    Person2,
    Gender,
    Formal,
    Uppercase,
    Lowercase,
    Sentence,
    Date,
    Id,
    Size,
    Version,
    Gossip,
    Learn,
    System,
    Javascript,
    Foreign,  // an element of another namespace (HTML...): start tag in text, end tag in value
};

// A piece of TemplateStore::text: offsets instead of views keep nodes small and the text in one block.
struct TextRef {
    std::uint32_t offset = 0;
    std::uint32_t size = 0;
    bool empty() const { return size == 0; }
};

struct TemplateNode {
    static constexpr std::uint32_t kNone = UINT32_MAX;
    static constexpr std::uint8_t kHasValue = 1;  // an <li> with a value (else the default <li>)

    TextRef text;  // Text: the text; Get/Set/Bot/conditions/li: the upper-case name; Date: format
    // Conditions and li: the fitted value pattern; Foreign: the end tag. The elements with an index
    // attribute have no value: they keep their two indices here, so that a node takes 28 bytes, not 32.
    TextRef value;
    std::uint32_t firstChild = kNone;
    std::uint32_t nextSibling = kNone;
    TemplateKind kind = TemplateKind::Sequence;
    std::uint8_t flags = 0;

    // Index attributes: the first dimension, and the second (the sentence of <that>); 1 when not given.
    std::size_t Index1() const { return value.offset; }
    std::size_t Index2() const { return value.size; }
    void SetIndices(std::uint32_t first, std::uint32_t second) { value = TextRef{first, second}; }
};
static_assert(sizeof(TemplateNode) == 28);

struct TemplateStore {
    // Offsets and indices are 32-bit: a template that would pass these is refused rather than wrapped.
    static constexpr std::size_t kMaxTextBytes = UINT32_MAX;
    static constexpr std::size_t kMaxNodes = UINT32_MAX - 1;

    std::vector<TemplateNode> nodes;
    std::string text;  // every node's texts back to back

    std::string_view View(TextRef ref) const { return {text.data() + ref.offset, ref.size}; }
    TextRef Store(std::string_view piece) {
        const TextRef ref{static_cast<std::uint32_t>(text.size()), static_cast<std::uint32_t>(piece.size())};
        text += piece;
        return ref;
    }
    std::size_t MemoryBytes() const { return nodes.capacity() * sizeof(TemplateNode) + text.capacity(); }
};

}  // namespace oru::aiml

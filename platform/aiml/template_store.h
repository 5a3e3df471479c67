// Compiled templates: every template element becomes one small node, its texts stored once.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/aiml/string_arena.h"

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

struct TemplateNode {
    static constexpr std::uint32_t kNone = UINT32_MAX;
    static constexpr std::uint8_t kHasValue = 1;  // an <li> with a value (else the default <li>)

    std::string_view text;   // Text: the text; Get/Set/Bot/conditions/li: the upper-case name; Date: format
    std::string_view value;  // conditions and li: the fitted value pattern; Foreign: the end tag
    std::uint32_t firstChild = kNone;
    std::uint32_t nextSibling = kNone;
    TemplateKind kind = TemplateKind::Sequence;
    std::uint8_t flags = 0;
    std::int16_t index1 = 1;  // index attributes: first dimension
    std::int16_t index2 = 1;  // second dimension (sentence of <that>)
};

struct TemplateStore {
    std::vector<TemplateNode> nodes;
    StringArena text;
};

}  // namespace oru::aiml

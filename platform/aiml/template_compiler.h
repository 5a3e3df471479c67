// Turns the XML of one <template> into compiled template nodes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/aiml/template_store.h"
#include "platform/aiml/xml_tree.h"
#include "platform/base/result.h"

namespace oru::aiml {

// Tells AIML elements from others: documents without the AIML namespace count as AIML, elements of
// any other namespace (by prefix or by their own xmlns) are passed through unchanged.
class AimlNames {
  public:
    // Reads the prefix that the document element uses for AIML ("" when none).
    explicit AimlNames(XmlNode documentElement);
    // The AIML local name of an element, or empty for an element of another namespace.
    std::string_view LocalName(XmlNode element) const;

  private:
    std::string prefix_;
};

class TemplateCompiler {
  public:
    static constexpr int kMaxDepth = 200;

    TemplateCompiler(TemplateStore& store, const AimlNames& names) : store_(store), names_(names) {}

    // Returns the index of the template's root node.
    Result<std::uint32_t> Compile(XmlNode templateElement);

  private:
    std::uint32_t CompileNode(XmlNode node, int depth);
    std::uint32_t CompileElement(XmlNode element, std::string_view local, int depth);
    // Compiles the children as a sibling chain; returns the first (kNone when none) and counts them.
    std::uint32_t CompileChildren(XmlNode element, int depth, bool onlyListItems, std::uint32_t& count);
    void CompileChildrenOf(std::uint32_t parent, XmlNode element, int depth, bool onlyListItems);
    // The <li> items of a <random>, each as one node: the item's only node, or an Li node around several.
    void CompileRandomItems(std::uint32_t random, XmlNode element, int depth);
    // Sets the error when depth passes kMaxDepth.
    bool TooDeep(int depth);
    std::uint32_t NewNode(TemplateKind kind);
    std::uint32_t ForeignNode(XmlNode element, int depth);

    TemplateStore& store_;
    const AimlNames& names_;
    std::string error_;
};

}  // namespace oru::aiml

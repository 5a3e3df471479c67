// A flat, read-only XML element tree in document order: what the AIML loader walks, whoever parsed the text.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace pugi {
class xml_document;
}  // namespace pugi

namespace oru::aiml {

class XmlNode;

// Nodes hold views into the parsed text (or into the pugixml document it was taken from), which must
// outlive the tree. Comments, processing instructions and the declaration are left out, except that a
// pugixml document's other nodes inside elements stay as Other, so that an element holding only such a
// node still counts as having children.
class XmlTree {
  public:
    static constexpr std::uint32_t kNone = UINT32_MAX;
    enum class Kind : std::uint8_t { Element, Text, Other };
    struct Attribute {
        std::string_view name;
        std::string_view value;
    };
    struct Node {
        std::string_view text;  // an element's name; a text's (or CDATA section's) characters
        std::uint32_t firstChild = kNone;
        std::uint32_t nextSibling = kNone;
        std::uint32_t firstAttribute = 0;
        std::uint32_t attributeCount = 0;
        Kind kind = Kind::Element;
    };

    void Clear();
    // Room for this many nodes, so that a tree of up to that size is built without regrowing.
    void Reserve(std::size_t nodes) { nodes_.reserve(nodes); }
    // The document element of a pugixml document and everything below it.
    void Assign(const pugi::xml_document& document);

    // The document element; empty when the document has none.
    XmlNode Root() const;
    // The tree written out in one line per node (kind, depth, text, attributes), for comparing two trees.
    std::string Describe() const;

    // ---- Building, in document order
    // Adds a node as the last child of parent (kNone: the document element) and returns its index.
    std::uint32_t Add(std::uint32_t parent, std::uint32_t lastChild, Kind kind, std::string_view text);
    void AddAttribute(std::uint32_t element, std::string_view name, std::string_view value);

    const Node& At(std::uint32_t index) const { return nodes_[index]; }
    std::span<const Attribute> AttributesOf(const Node& node) const {
        return {attributes_.data() + node.firstAttribute, node.attributeCount};
    }

  private:
    // Called before the vector would regrow inside push_back, so that Add stays small enough to inline.
    void Grow();

    std::vector<Node> nodes_;
    std::vector<Attribute> attributes_;
    std::uint32_t root_ = kNone;
};

// A handle on one node of a tree; empty (false) when a lookup finds nothing, so chained reads stay short.
class XmlNode {
  public:
    XmlNode() = default;
    XmlNode(const XmlTree* tree, std::uint32_t index) : tree_(tree), index_(index) {}

    explicit operator bool() const { return index_ != XmlTree::kNone; }
    XmlTree::Kind Kind() const { return Get().kind; }
    bool IsElement() const { return Get().kind == XmlTree::Kind::Element; }
    bool IsText() const { return Get().kind == XmlTree::Kind::Text; }
    std::string_view Name() const { return Get().text; }
    std::string_view Text() const { return Get().text; }
    XmlNode FirstChild() const { return {tree_, Get().firstChild}; }
    XmlNode NextSibling() const { return {tree_, Get().nextSibling}; }
    bool HasAttributes() const { return Get().attributeCount != 0; }
    std::span<const XmlTree::Attribute> Attributes() const { return tree_->AttributesOf(Get()); }
    // The first attribute of that name, or null.
    const XmlTree::Attribute* FindAttribute(std::string_view name) const {
        for (const XmlTree::Attribute& attribute : Attributes())
            if (attribute.name == name) return &attribute;
        return nullptr;
    }
    // The value of the first attribute of that name; empty when there is none.
    std::string_view AttributeValue(std::string_view name) const {
        const XmlTree::Attribute* attribute = FindAttribute(name);
        return attribute ? attribute->value : std::string_view{};
    }

  private:
    const XmlTree::Node& Get() const { return tree_->At(index_); }

    const XmlTree* tree_ = nullptr;
    std::uint32_t index_ = XmlTree::kNone;
};

inline std::uint32_t XmlTree::Add(std::uint32_t parent, std::uint32_t lastChild, Kind kind,
                                  std::string_view text) {
    if (nodes_.size() == nodes_.capacity()) [[unlikely]]
        Grow();
    const auto index = static_cast<std::uint32_t>(nodes_.size());
    nodes_.push_back(Node{text, kNone, kNone, static_cast<std::uint32_t>(attributes_.size()), 0, kind});
    if (lastChild != kNone)
        nodes_[lastChild].nextSibling = index;
    else if (parent != kNone)
        nodes_[parent].firstChild = index;
    else if (root_ == kNone)
        root_ = index;
    return index;
}

inline void XmlTree::AddAttribute(std::uint32_t element, std::string_view name, std::string_view value) {
    attributes_.push_back(Attribute{name, value});
    ++nodes_[element].attributeCount;
}

inline XmlNode XmlTree::Root() const {
    return {this, root_};
}

}  // namespace oru::aiml

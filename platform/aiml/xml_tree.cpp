// The flat XML tree: building it in document order, and taking it from a pugixml document.
#include "platform/aiml/xml_tree.h"

#include <algorithm>
#include <pugixml.hpp>

namespace oru::aiml {

void XmlTree::Clear() {
    nodes_.clear();
    attributes_.clear();
    root_ = kNone;
}

void XmlTree::Grow() {
    nodes_.reserve(nodes_.capacity() < 64 ? 64 : nodes_.capacity() * 2);
}

std::string XmlTree::Describe() const {
    std::string out;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> pending;  // node, depth
    if (root_ != kNone) pending.emplace_back(root_, 0);
    while (!pending.empty()) {
        const auto [index, depth] = pending.back();
        pending.pop_back();
        const Node& node = nodes_[index];
        out += std::to_string(depth);
        out += node.kind == Kind::Element ? " <" : node.kind == Kind::Text ? " \"" : " ?";
        out += node.text;
        for (const Attribute& attribute : AttributesOf(node)) {
            out += ' ';
            out += attribute.name;
            out += "=[";
            out += attribute.value;
            out += ']';
        }
        out += '\n';
        // Siblings go on the stack last first, so they come off in document order.
        const std::size_t mark = pending.size();
        for (std::uint32_t child = node.firstChild; child != kNone; child = nodes_[child].nextSibling)
            pending.emplace_back(child, depth + 1);
        std::reverse(pending.begin() + static_cast<std::ptrdiff_t>(mark), pending.end());
    }
    return out;
}

void XmlTree::Assign(const pugi::xml_document& document) {
    Clear();
    const pugi::xml_node root = document.document_element();
    if (!root) return;
    // Walked without recursion: a hostile document may nest as deep as its size allows.
    struct Open {
        pugi::xml_node from;
        std::uint32_t index;
        std::uint32_t lastChild;
    };
    std::vector<Open> open;
    const auto add = [this, &open](pugi::xml_node from, std::uint32_t parent, std::uint32_t lastChild) {
        Kind kind = Kind::Other;
        std::string_view text;
        if (from.type() == pugi::node_element) {
            kind = Kind::Element;
            text = from.name();
        } else if (from.type() == pugi::node_pcdata || from.type() == pugi::node_cdata) {
            kind = Kind::Text;
            text = from.value();
        }
        const std::uint32_t index = Add(parent, lastChild, kind, text);
        if (kind != Kind::Element) return index;
        for (pugi::xml_attribute attribute = from.first_attribute(); attribute;
             attribute = attribute.next_attribute())
            AddAttribute(index, attribute.name(), attribute.value());
        if (from.first_child()) open.push_back(Open{from.first_child(), index, kNone});
        return index;
    };
    add(root, kNone, kNone);
    while (!open.empty()) {
        const std::size_t top = open.size() - 1;
        const pugi::xml_node from = open[top].from;
        if (!from) {
            open.pop_back();
            continue;
        }
        open[top].from = from.next_sibling();
        // add may push and so move the stack: what it needs is read first.
        const std::uint32_t parent = open[top].index;
        const std::uint32_t lastChild = open[top].lastChild;
        const std::uint32_t index = add(from, parent, lastChild);
        open[top].lastChild = index;
    }
}

}  // namespace oru::aiml

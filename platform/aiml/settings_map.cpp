// An ordered name-to-value map with upper-cased names, its XML loading and the stored-brain text.
#include "platform/aiml/settings_map.h"

#include <cstring>
#include <pugixml.hpp>

#include "platform/aiml/text_util.h"

namespace oru::aiml {

namespace {

// Gives Get something to return by reference when a name is absent; a static outlives the call,
// where a local or temporary would dangle.
const std::string& EmptyString() {
    static const std::string empty;
    return empty;
}

}  // namespace

// The index holds iterators into its own list, so a copied index would point into the other map's
// entries; it is rebuilt from the new list instead.
SettingsMap::SettingsMap(const SettingsMap& other) : entries_(other.entries_), version_(other.version_ + 1) {
    Reindex();
}

SettingsMap& SettingsMap::operator=(const SettingsMap& other) {
    if (this != &other) {
        entries_ = other.entries_;
        // Counts on from this map's own version rather than taking the other's, which could equal
        // a number already noted for the old contents.
        ++version_;
        Reindex();
    }
    return *this;
}

void SettingsMap::Reindex() {
    index_.clear();
    for (auto it = entries_.begin(); it != entries_.end(); ++it) index_[it->name] = it;
}

bool SettingsMap::Add(std::string_view name, std::string_view value) {
    if (name.empty()) return false;
    std::string upper = UpperAscii(name);
    // A known name loses its old entry first, so adding "a", "b", then "A" leaves B, A, with A
    // holding the newest value.
    if (auto found = index_.find(upper); found != index_.end()) {
        entries_.erase(found->second);
        index_.erase(found);
    }
    entries_.push_back(Entry{upper, std::string(value)});
    // The name was copied into the entry above, so the string can be moved into the index here.
    index_.emplace(std::move(upper), std::prev(entries_.end()));
    ++version_;
    return true;
}

bool SettingsMap::Remove(std::string_view name) {
    auto found = index_.find(UpperAscii(name));
    if (found == index_.end()) return false;
    // The list entry goes first because its iterator is stored in the index element that the next
    // line destroys.
    entries_.erase(found->second);
    index_.erase(found);
    ++version_;
    return true;
}

void SettingsMap::Clear() {
    entries_.clear();
    index_.clear();
    ++version_;
}

// Expects a name already in upper case; the transparent hash lets it look up a view without
// building a string. The pointer holds until that entry is removed or added again.
const SettingsMap::Entry* SettingsMap::FindUpper(std::string_view upperName) const {
    auto found = index_.find(upperName);
    return found == index_.end() ? nullptr : &*found->second;
}

const std::string& SettingsMap::Get(std::string_view name) const {
    // Callers mostly pass names that are upper case already; only copy when they are not.
    const Entry* entry = IsUpperAscii(name) ? FindUpper(name) : FindUpper(UpperAscii(name));
    return entry ? entry->value : EmptyString();
}

bool SettingsMap::Contains(std::string_view name) const {
    return IsUpperAscii(name) ? FindUpper(name) != nullptr : FindUpper(UpperAscii(name)) != nullptr;
}

Status SettingsMap::LoadFromXml(const pugi::xml_document& document) {
    Clear();
    pugi::xml_node root = document.document_element();
    for (pugi::xml_node child = root.first_child(); child; child = child.next_sibling()) {
        if (child.type() != pugi::node_element) {
            return Status::Error("unexpected " +
                                 std::string(child.type() == pugi::node_comment ? "comment" : "text") +
                                 " inside <" + root.name() + ">");
        }
        if (std::strcmp(child.name(), "item") != 0) continue;
        pugi::xml_attribute first = child.first_attribute();
        // In pugixml, asking an empty attribute for its next one yields another empty one, so an
        // element without attributes needs no earlier check.
        pugi::xml_attribute second = first.next_attribute();
        if (!first || !second || second.next_attribute()) continue;
        if (std::strcmp(first.name(), "name") != 0 || std::strcmp(second.name(), "value") != 0) continue;
        if (*first.value() == '\0') continue;
        // When a name occurs twice, the later item wins and takes the later place.
        Add(first.value(), second.value());
    }
    return {};
}

std::string SettingsMap::ToXml() const {
    std::string out = R"(<?xml version="1.0" encoding="UTF-8"?>)";
    if (entries_.empty()) return out + "<root />";
    out += "<root>";
    // Writes in list order, so loading the items back through Add restores the same order.
    for (const Entry& entry : entries_) {
        out += "<item name=\"";
        AppendXmlAttribute(out, entry.name);
        out += "\" value=\"";
        AppendXmlAttribute(out, entry.value);
        out += "\" />";
    }
    out += "</root>";
    return out;
}

}  // namespace oru::aiml

// An ordered name-to-value map: the bot's settings and substitutions, and a user's predicates.
#pragma once

#include <cstdint>
#include <functional>
#include <list>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/base/result.h"

namespace pugi {
class xml_document;
}

namespace oru::aiml {

// Names are upper-cased when added and the order of (last) addition is kept: adding a name that is
// already there moves it to the end. An absent name reads as the empty string.
class SettingsMap {
  public:
    struct Entry {
        std::string name;
        std::string value;
    };

    SettingsMap() = default;
    SettingsMap(const SettingsMap& other);
    SettingsMap& operator=(const SettingsMap& other);
    SettingsMap(SettingsMap&&) noexcept = default;
    SettingsMap& operator=(SettingsMap&&) noexcept = default;

    // False (and nothing changes) when the name is empty.
    bool Add(std::string_view name, std::string_view value);
    bool Remove(std::string_view name);
    void Clear();

    const std::string& Get(std::string_view name) const;
    bool Contains(std::string_view name) const;
    std::size_t Count() const { return entries_.size(); }
    const std::list<Entry>& Entries() const { return entries_; }

    // Bumped on every change, so that tables built from the map know when to rebuild.
    std::uint64_t Version() const { return version_; }

    // Empties the map, then adds every "item" child of the document element that has exactly the
    // attributes "name" (not empty) and "value", in that order; other elements are passed over.
    // A child that is not an element is an error and leaves the items read before it.
    Status LoadFromXml(const pugi::xml_document& document);

    // The stored-brain form: declaration, "root", one "item" per entry, no whitespace between nodes.
    std::string ToXml() const;

  private:
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    using Index = std::unordered_map<std::string, std::list<Entry>::iterator, NameHash, std::equal_to<>>;

    const Entry* FindUpper(std::string_view upperName) const;
    void Reindex();

    std::list<Entry> entries_;
    Index index_;
    std::uint64_t version_ = 0;
};

}  // namespace oru::aiml

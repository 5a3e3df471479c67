// A row class's table, described once: name and columns, from which every statement text is composed.
#pragma once

#include <array>
#include <concepts>
#include <cstddef>
#include <string_view>
#include <type_traits>

#include "platform/orm/column.h"

namespace orm {

namespace detail {

// Two members are the same column exactly when their pointers are the same template argument.
template <auto M>
struct MemberTag {};

// Not constexpr on purpose: reaching it while a description is evaluated at compile time stops the
// build at the faulty description.
[[noreturn]] void InvalidDescription(const char* why);

constexpr bool SameNameIgnoringCase(std::string_view a, std::string_view b) noexcept {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i];
        char y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

}  // namespace detail

inline constexpr std::size_t kNoColumn = static_cast<std::size_t>(-1);

// The members are part of the type, so a filter's member pointer is found among the columns by
// template-argument identity at compile time.
template <class R, auto... Members>
class TableDescription {
  public:
    using RowType = R;
    static constexpr std::size_t columnCount = sizeof...(Members);

    constexpr TableDescription(std::string_view tableName, const ColumnDef<Members>&... columns)
        : name_(tableName), meta_{columns.meta...}, access_{ColumnDef<Members>::Access()...} {
        if (tableName.empty()) detail::InvalidDescription("a table needs a name");
        Validate();
    }

    [[nodiscard]] constexpr std::string_view Name() const noexcept { return name_; }
    [[nodiscard]] constexpr const std::array<ColumnMeta, columnCount>& Columns() const noexcept {
        return meta_;
    }
    [[nodiscard]] constexpr const ColumnAccess<R>& Access(std::size_t i) const noexcept { return access_[i]; }

    // The primary key column, or kNoColumn.
    [[nodiscard]] constexpr std::size_t Key() const noexcept {
        for (std::size_t i = 0; i < columnCount; ++i) {
            if (meta_[i].Has(ColumnFlags::PrimaryKey)) return i;
        }
        return kNoColumn;
    }
    // The auto-increment column whose member receives the assigned row id, or kNoColumn.
    [[nodiscard]] constexpr std::size_t AssignedKey() const noexcept {
        for (std::size_t i = 0; i < columnCount; ++i) {
            if (meta_[i].IsAssignedByDatabase()) return i;
        }
        return kNoColumn;
    }
    // The column described for member M, or kNoColumn.
    template <auto M>
    [[nodiscard]] static constexpr std::size_t IndexOf() noexcept {
        constexpr bool same[] = {std::is_same_v<detail::MemberTag<M>, detail::MemberTag<Members>>...};
        for (std::size_t i = 0; i < columnCount; ++i) {
            if (same[i]) return i;
        }
        return kNoColumn;
    }
    // Result columns are matched to members by name, ignoring ASCII case as SQLite does for identifiers.
    [[nodiscard]] constexpr std::size_t IndexOfName(std::string_view name) const noexcept {
        for (std::size_t i = 0; i < columnCount; ++i) {
            if (detail::SameNameIgnoringCase(meta_[i].name, name)) return i;
        }
        return kNoColumn;
    }

  private:
    constexpr void Validate() const {
        std::size_t keys = 0;
        for (std::size_t i = 0; i < columnCount; ++i) {
            const ColumnMeta& column = meta_[i];
            if (column.name.empty()) detail::InvalidDescription("a column needs a name");
            for (std::size_t j = 0; j < i; ++j) {
                if (detail::SameNameIgnoringCase(meta_[j].name, column.name)) {
                    detail::InvalidDescription("two columns share a name");
                }
            }
            if (column.Has(ColumnFlags::PrimaryKey)) ++keys;
            if (column.Has(ColumnFlags::AutoIncrement) &&
                (!column.Has(ColumnFlags::PrimaryKey) || !column.isInteger ||
                 column.declaredType != "integer")) {
                // SQLite accepts autoincrement only on an "integer primary key" column.
                detail::InvalidDescription("autoincrement needs an integer primary key declared \"integer\"");
            }
        }
        if (keys > 1) detail::InvalidDescription("a table has at most one primary key column");
    }

    std::string_view name_;
    std::array<ColumnMeta, columnCount> meta_{};
    std::array<ColumnAccess<R>, columnCount> access_{};
};

// Table<Person>("Person", Column<&Person::Id>("Id").PrimaryKey().AutoIncrement(), ...)
template <class R, auto... Members>
requires(std::same_as<detail::ClassOf<Members>, R>&&...)
    [[nodiscard]] constexpr auto Table(std::string_view name, const ColumnDef<Members>&... columns) {
    static_assert(sizeof...(Members) > 0, "a table needs at least one column");
    return TableDescription<R, Members...>(name, columns...);
}

namespace detail {
template <class T>
struct IsTableDescription : std::false_type {};
template <class R, auto... Members>
struct IsTableDescription<TableDescription<R, Members...>> : std::true_type {};
}  // namespace detail

// A row class: default-constructible, and describing its table in `static constexpr auto OrmTable()`.
template <class R>
concept Row = std::default_initializable<R> && std::movable<R> && requires {
    requires detail::IsTableDescription<decltype(R::OrmTable())>::value;
    requires std::same_as<typename decltype(R::OrmTable())::RowType, R>;
};

// Evaluated at compile time, so a faulty description is a build error, never a runtime one.
template <Row R>
inline constexpr auto tableOf = R::OrmTable();

}  // namespace orm

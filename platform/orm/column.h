// One column of a row class: its name, declared type and constraints, and how to reach its member.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/orm/column_traits.h"

namespace orm {

enum class ColumnFlags : unsigned {
    None = 0,
    PrimaryKey = 1,
    AutoIncrement = 2,
    NotNull = 4,
    Unique = 8,
};

constexpr ColumnFlags operator|(ColumnFlags a, ColumnFlags b) noexcept {
    return static_cast<ColumnFlags>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}

// What the SQL text needs of a column; kept apart from the accessors so statement texts are composed
// by ordinary functions over a plain list.
struct ColumnMeta {
    std::string_view name;
    std::string_view declaredType;
    ColumnFlags flags = ColumnFlags::None;
    bool isInteger = false;

    [[nodiscard]] constexpr bool Has(ColumnFlags flag) const noexcept {
        return (static_cast<unsigned>(flags) & static_cast<unsigned>(flag)) != 0;
    }
    // The auto-increment key is the row id: the database assigns it, so inserts never send it.
    [[nodiscard]] constexpr bool IsAssignedByDatabase() const noexcept {
        return Has(ColumnFlags::AutoIncrement);
    }
};

// How the layer reaches the member of one column in a row of type R.
template <class R>
struct ColumnAccess {
    void (*bind)(const R& row, Statement& st, int index) = nullptr;
    void (*read)(R& row, const Statement& st, int index) = nullptr;
    // Only for integer members: whether a row id fits the member, and storing it there.
    bool (*rowIdFits)(std::int64_t id) = nullptr;
    void (*assignRowId)(R& row, std::int64_t id) = nullptr;
};

namespace detail {

template <class M>
struct MemberPointer;
template <class C, class T>
struct MemberPointer<T C::*> {
    using Class = C;
    using Type = T;
};

template <auto M>
using ClassOf = typename MemberPointer<decltype(M)>::Class;
template <auto M>
using MemberTypeOf = typename MemberPointer<decltype(M)>::Type;

template <auto M>
void BindMember(const ClassOf<M>& row, Statement& st, int index) {
    ColumnTraits<MemberTypeOf<M>>::Bind(st, index, row.*M);
}

template <auto M>
void ReadMember(ClassOf<M>& row, const Statement& st, int index) {
    ColumnTraits<MemberTypeOf<M>>::Read(st, index, row.*M);
}

template <auto M>
bool RowIdFits(std::int64_t id) {
    return ColumnTraits<MemberTypeOf<M>>::Fits(id);
}

template <auto M>
void AssignRowId(ClassOf<M>& row, std::int64_t id) {
    row.*M = ColumnTraits<MemberTypeOf<M>>::FromInt64(id);
}

}  // namespace detail

// The column of member M: its name and constraints. Made by Column<&Person::Age>("Age"), refined by
// chaining (.PrimaryKey().AutoIncrement()), collected by Table<R>(...).
template <auto M>
struct ColumnDef {
    using RowType = detail::ClassOf<M>;
    using Traits = ColumnTraits<detail::MemberTypeOf<M>>;

    ColumnMeta meta;

    [[nodiscard]] constexpr ColumnDef PrimaryKey() const noexcept { return With(ColumnFlags::PrimaryKey); }
    [[nodiscard]] constexpr ColumnDef AutoIncrement() const noexcept {
        return With(ColumnFlags::AutoIncrement);
    }
    [[nodiscard]] constexpr ColumnDef NotNull() const noexcept { return With(ColumnFlags::NotNull); }
    [[nodiscard]] constexpr ColumnDef Unique() const noexcept { return With(ColumnFlags::Unique); }
    // Overrides the declared type that the member's type implies (e.g. "text" instead of "varchar").
    [[nodiscard]] constexpr ColumnDef DeclaredType(std::string_view type) const noexcept {
        ColumnDef copy = *this;
        copy.meta.declaredType = type;
        return copy;
    }

    [[nodiscard]] static constexpr ColumnAccess<RowType> Access() noexcept {
        ColumnAccess<RowType> access{};
        access.bind = &detail::BindMember<M>;
        access.read = &detail::ReadMember<M>;
        if constexpr (Traits::isInteger) {
            access.rowIdFits = &detail::RowIdFits<M>;
            access.assignRowId = &detail::AssignRowId<M>;
        }
        return access;
    }

  private:
    [[nodiscard]] constexpr ColumnDef With(ColumnFlags flag) const noexcept {
        ColumnDef copy = *this;
        copy.meta.flags = copy.meta.flags | flag;
        return copy;
    }
};

// Describes the column for member M under the given name.
template <auto M>
[[nodiscard]] constexpr ColumnDef<M> Column(std::string_view name) noexcept {
    using Traits = ColumnTraits<detail::MemberTypeOf<M>>;
    return ColumnDef<M>{ColumnMeta{name, Traits::declaredType, ColumnFlags::None, Traits::isInteger}};
}

}  // namespace orm

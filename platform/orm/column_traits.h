// How each member type maps to SQLite: its declared column type, how it binds and how it reads back.
#pragma once

#include <sqlite3.h>

#include <concepts>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/orm/statement.h"

namespace orm {

// Specialised for every member type a row may hold; an unsupported type fails to compile at its column.
template <class T>
struct ColumnTraits;

// Signed integers: 32-bit and narrower are "integer", 64-bit "bigint". An SQL null reads as 0.
template <class T>
requires std::signed_integral<T>
struct ColumnTraits<T> {
    static constexpr std::string_view declaredType = sizeof(T) <= 4 ? "integer" : "bigint";
    static constexpr bool isInteger = true;

    static constexpr bool Fits(std::int64_t v) noexcept {
        return v >= std::numeric_limits<T>::min() && v <= std::numeric_limits<T>::max();
    }
    static T FromInt64(std::int64_t v) noexcept { return static_cast<T>(v); }
    static void Bind(Statement& st, int index, const T& v) { st.BindInt64(index, v); }
    static void Read(const Statement& st, int index, T& out) {
        const std::int64_t v = st.ColumnInt64(index);
        // A stored value that does not fit would otherwise wrap silently into a different number.
        if (!Fits(v)) {
            st.Fail(SQLITE_MISMATCH, "value " + std::to_string(v) + " of column \"" +
                                         std::string(st.ColumnName(index)) + "\" does not fit its member");
        }
        out = static_cast<T>(v);
    }
};

// bool is stored as 0 or 1 in an "integer" column; any non-zero value reads as true.
template <>
struct ColumnTraits<bool> {
    static constexpr std::string_view declaredType = "integer";
    static constexpr bool isInteger = false;
    static void Bind(Statement& st, int index, const bool& v) { st.BindInt64(index, v ? 1 : 0); }
    static void Read(const Statement& st, int index, bool& out) { out = st.ColumnInt64(index) != 0; }
};

template <class T>
requires std::floating_point<T>
struct ColumnTraits<T> {
    static constexpr std::string_view declaredType = "float";
    static constexpr bool isInteger = false;
    static void Bind(Statement& st, int index, const T& v) { st.BindDouble(index, static_cast<double>(v)); }
    static void Read(const Statement& st, int index, T& out) { out = static_cast<T>(st.ColumnDouble(index)); }
};

// A plain string reads an SQL null as empty; use std::optional<std::string> where null must survive.
template <>
struct ColumnTraits<std::string> {
    static constexpr std::string_view declaredType = "varchar";
    static constexpr bool isInteger = false;
    static constexpr bool isText = true;
    static void Bind(Statement& st, int index, const std::string& v) { st.BindText(index, v); }
    static void Read(const Statement& st, int index, std::string& out) { out = st.ColumnText(index); }
};

// Nullable columns: std::nullopt is SQL null both ways; the declared type is the inner type's.
template <class T>
struct ColumnTraits<std::optional<T>> {
    using Inner = ColumnTraits<T>;
    static constexpr std::string_view declaredType = Inner::declaredType;
    static constexpr bool isInteger = false;
    static constexpr bool isText = std::is_same_v<T, std::string>;
    static void Bind(Statement& st, int index, const std::optional<T>& v) {
        if (v) {
            Inner::Bind(st, index, *v);
        } else {
            st.BindNull(index);
        }
    }
    static void Read(const Statement& st, int index, std::optional<T>& out) {
        if (st.IsNull(index)) {
            out.reset();
            return;
        }
        T value{};
        Inner::Read(st, index, value);
        out = std::move(value);
    }
};

template <class T>
concept TextMember = requires {
    requires ColumnTraits<T>::isText;
};

}  // namespace orm

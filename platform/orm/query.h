// Lazy row sequences: a statement text with its bound values that runs afresh each time it is iterated.
#pragma once

#include <cstddef>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/orm/sql_text.h"
#include "platform/orm/statement.h"
#include "platform/orm/table_description.h"
#include "platform/orm/value.h"

namespace orm {

namespace detail {

// For each result column, the described column it fills (by name), or kNoColumn to skip it.
template <Row R>
std::vector<std::size_t> MatchColumns(const Statement& st) {
    std::vector<std::size_t> match(static_cast<std::size_t>(st.ColumnCount()));
    for (std::size_t i = 0; i < match.size(); ++i) {
        match[i] = tableOf<R>.IndexOfName(st.ColumnName(static_cast<int>(i)));
    }
    return match;
}

// Reads the current row into a new object; columns the result lacks keep their default values.
template <Row R>
R ReadRow(const Statement& st, const std::vector<std::size_t>& match) {
    R row{};
    for (std::size_t i = 0; i < match.size(); ++i) {
        if (match[i] != kNoColumn) tableOf<R>.Access(match[i]).read(row, st, static_cast<int>(i));
    }
    return row;
}

}  // namespace detail

// Iterates rows that one run of a query has read; copies share those rows.
template <Row R>
class RowIterator {
  public:
    using value_type = R;
    using difference_type = std::ptrdiff_t;
    using reference = R&;
    using iterator_concept = std::input_iterator_tag;

    RowIterator() = default;
    explicit RowIterator(std::shared_ptr<std::vector<R>> rows) : rows_(std::move(rows)) {}

    R& operator*() const { return (*rows_)[index_]; }
    R* operator->() const { return &(*rows_)[index_]; }
    RowIterator& operator++() {
        ++index_;
        return *this;
    }
    void operator++(int) { ++index_; }
    friend bool operator==(const RowIterator& it, std::default_sentinel_t) noexcept {
        return !it.rows_ || it.index_ >= it.rows_->size();
    }

  private:
    std::shared_ptr<std::vector<R>> rows_;
    std::size_t index_ = 0;
};

// A statement text and its values. Nothing runs when it is made; each begin() (each range-for) prepares
// the statement, binds the values and reads every row at once, so the rows are a snapshot of that run
// and no statement stays open between runs. It shares the connection, which stays open while it lives.
// Throws orm::Error from begin(), ToVector() and First().
template <Row R>
class Query {
  public:
    Query(std::shared_ptr<detail::Session> session, std::string sql, std::vector<Value> values)
        : session_(std::move(session)), sql_(std::move(sql)), values_(std::move(values)) {}

    [[nodiscard]] RowIterator<R> begin() const {
        return RowIterator<R>(std::make_shared<std::vector<R>>(Run(false)));
    }
    [[nodiscard]] std::default_sentinel_t end() const noexcept { return {}; }

    [[nodiscard]] std::vector<R> ToVector() const { return Run(false); }
    // Runs now and reads only the first row, if any.
    [[nodiscard]] std::optional<R> First() const {
        std::vector<R> rows = Run(true);
        if (rows.empty()) return std::nullopt;
        return std::move(rows.front());
    }

    [[nodiscard]] const std::string& Sql() const noexcept { return sql_; }
    [[nodiscard]] const std::vector<Value>& Values() const noexcept { return values_; }

  private:
    std::vector<R> Run(bool firstOnly) const {
        Statement st(session_, sql_);
        st.BindAll(values_);
        const std::vector<std::size_t> match = detail::MatchColumns<R>(st);
        std::vector<R> rows;
        while (st.Step()) {
            rows.push_back(detail::ReadRow<R>(st, match));
            if (firstOnly) break;
        }
        return rows;
    }

    std::shared_ptr<detail::Session> session_;
    std::string sql_;
    std::vector<Value> values_;
};

// The rows of one row class's table, narrowed by filters on its columns; as lazy as Query.
//   connection.Table<Person>().WhereEquals<&Person::Name>("Pemmo").First()
template <Row R>
class TableQuery {
  public:
    explicit TableQuery(std::shared_ptr<detail::Session> session) : session_(std::move(session)) {}

    // ("Column" = ?): SQL equality, so text compares exactly and a null value matches nothing.
    template <auto M>
    [[nodiscard]] TableQuery WhereEquals(
        const typename detail::MemberPointer<decltype(M)>::Type& value) const {
        TableQuery next = With(ColumnOf<M>(), sql::FilterKind::Equals);
        next.values_.emplace_back(value);
        return next;
    }
    // ("Column" like ('%' || ? || '%')): SQLite's LIKE with no escape character, so ASCII letters match
    // in any case and a % or _ in the text acts as a wildcard; a null column never matches.
    template <auto M>
    [[nodiscard]] TableQuery WhereContains(std::string text) const {
        static_assert(TextMember<typename detail::MemberPointer<decltype(M)>::Type>,
                      "WhereContains needs a text column");
        TableQuery next = With(ColumnOf<M>(), sql::FilterKind::Contains);
        next.values_.emplace_back(std::move(text));
        return next;
    }

    [[nodiscard]] RowIterator<R> begin() const { return AsQuery().begin(); }
    [[nodiscard]] std::default_sentinel_t end() const noexcept { return {}; }
    [[nodiscard]] std::vector<R> ToVector() const { return AsQuery().ToVector(); }
    // Runs now with "limit 1" and returns the row, if there is one.
    [[nodiscard]] std::optional<R> First() const {
        return Query<R>(session_, sql::Select(tableOf<R>.Name(), filters_, true), values_).First();
    }

    [[nodiscard]] Query<R> AsQuery() const { return Query<R>(session_, Sql(), values_); }
    [[nodiscard]] std::string Sql() const { return sql::Select(tableOf<R>.Name(), filters_, false); }

  private:
    template <auto M>
    static constexpr std::size_t ColumnOf() {
        constexpr std::size_t index = tableOf<R>.template IndexOf<M>();
        static_assert(index != kNoColumn, "the member has no column in this row class's description");
        return index;
    }

    [[nodiscard]] TableQuery With(std::size_t column, sql::FilterKind kind) const {
        TableQuery next = *this;
        next.filters_.push_back(sql::Filter{tableOf<R>.Columns()[column].name, kind});
        return next;
    }

    std::shared_ptr<detail::Session> session_;
    std::vector<sql::Filter> filters_;
    std::vector<Value> values_;
};

}  // namespace orm

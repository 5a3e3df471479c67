// An open SQLite database file and the typed operations on row classes (drop, create, insert, update, query).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <ranges>
#include <string>
#include <string_view>
#include <vector>

#include "platform/orm/error.h"
#include "platform/orm/query.h"
#include "platform/orm/sql_text.h"
#include "platform/orm/statement.h"
#include "platform/orm/table_description.h"
#include "platform/orm/transaction.h"
#include "platform/orm/value.h"

namespace orm {

enum class OpenMode {
    ReadWriteCreate,  // SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE (6): the file is made when missing
    ReadWrite,        // the file must exist
    ReadOnly,         // the file must exist; every write fails with SQLITE_READONLY
};

// Owns one connection. Every operation throws orm::Error on failure; the destructor never throws.
// Statement texts come only from the row class's description; every value is a bound parameter.
class Connection {
  public:
    // Opens (by default creating) the file at path. A file that is not a database opens fine and fails
    // at its first statement with SQLITE_NOTADB, untouched.
    explicit Connection(std::string path, OpenMode mode = OpenMode::ReadWriteCreate);
    ~Connection();
    Connection(Connection&&) noexcept;
    Connection& operator=(Connection&&) noexcept;
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    [[nodiscard]] const std::string& Path() const;

    // drop table if exists "R"
    template <Row R>
    void DropTable() {
        Execute(sql::DropTable(tableOf<R>.Name()));
    }
    // create table if not exists "R"(...) with the described columns; an existing table is left as it is.
    template <Row R>
    void CreateTable() {
        Execute(CreateTableSql<R>());
    }

    // Inserts the rows in order in one transaction; on any failure nothing of them stays and the rows
    // are untouched. On success each row's auto-increment key holds the id the database assigned.
    template <std::ranges::forward_range Rows>
    requires Row<std::ranges::range_value_t<Rows>> && std::same_as < std::ranges::range_reference_t<Rows>,
        std::ranges::range_value_t<Rows>
    & > std::size_t InsertAll(Rows&& rows) {
        using R = std::ranges::range_value_t<Rows>;
        Transaction transaction(*this);
        Statement st(SharedSession(), InsertSql<R>());
        std::vector<std::int64_t> ids;
        for (const R& row : rows) ids.push_back(InsertWith(st, row));
        transaction.Commit();
        // Ids are handed out only once they are committed, so a failed call leaves no stale ids behind.
        std::size_t i = 0;
        for (R& row : rows) AssignId(row, ids[i++]);
        return ids.size();
    }

    // Inserts one row and sets its auto-increment key to the assigned id; on failure nothing stays.
    template <Row R>
    void Insert(R& row) {
        // A transaction of its own, so an assigned id that does not fit the member undoes the insert.
        Transaction transaction(*this);
        Statement st(SharedSession(), InsertSql<R>());
        const std::int64_t id = InsertWith(st, row);
        transaction.Commit();
        AssignId(row, id);
    }

    // Writes every other column of the row whose primary key equals row's; returns the rows changed (0 or 1).
    template <Row R>
    std::int64_t Update(const R& row) {
        constexpr std::size_t key = tableOf<R>.Key();
        static_assert(key != kNoColumn, "Update needs a primary key column");
        static const std::string text = sql::Update(tableOf<R>.Name(), tableOf<R>.Columns(), key);
        Statement st(SharedSession(), text);
        int index = 1;
        for (std::size_t i = 0; i < tableOf<R>.columnCount; ++i) {
            if (i != key) tableOf<R>.Access(i).bind(row, st, index++);
        }
        tableOf<R>.Access(key).bind(row, st, index);
        st.Step();
        return Changes();
    }

    // All rows of R's table, lazily; narrow with WhereEquals / WhereContains, or take First().
    template <Row R>
    [[nodiscard]] TableQuery<R> Table() const {
        return TableQuery<R>(SharedSession());
    }

    // The caller's own statement text with bound values, mapped to R by column name, lazily.
    template <Row R>
    [[nodiscard]] Query<R> Select(std::string sql, std::vector<Value> values = {}) const {
        return Query<R>(SharedSession(), std::move(sql), std::move(values));
    }

    // Runs one statement with bound values at once; returns the rows it changed.
    std::int64_t Execute(std::string_view sql, const std::vector<Value>& values = {});
    // Runs a trusted script of several statements with no parameters (schema set-up, seeds).
    void ExecuteScript(const std::string& sql);
    // Prepares one statement for callers that step it themselves.
    [[nodiscard]] Statement Prepare(std::string_view sql);

    [[nodiscard]] std::int64_t LastInsertRowId() const;
    [[nodiscard]] std::int64_t Changes() const;

    // Called with the text of each statement as it starts to run (placeholders, not values); empty to stop.
    void SetTrace(std::function<void(std::string_view sql)> handler);

    // The shared handle that statements, transactions and lazy queries keep alive.
    [[nodiscard]] std::shared_ptr<detail::Session> SharedSession() const;

    template <Row R>
    [[nodiscard]] static const std::string& CreateTableSql() {
        static const std::string text = sql::CreateTable(tableOf<R>.Name(), tableOf<R>.Columns());
        return text;
    }
    template <Row R>
    [[nodiscard]] static const std::string& InsertSql() {
        static const std::string text = sql::Insert(tableOf<R>.Name(), tableOf<R>.Columns());
        return text;
    }

  private:
    template <Row R>
    std::int64_t InsertWith(Statement& st, const R& row) {
        int index = 1;
        for (std::size_t i = 0; i < tableOf<R>.columnCount; ++i) {
            if (!tableOf<R>.Columns()[i].IsAssignedByDatabase()) tableOf<R>.Access(i).bind(row, st, index++);
        }
        st.Step();
        st.Reset();
        const std::int64_t id = LastInsertRowId();
        constexpr std::size_t key = tableOf<R>.AssignedKey();
        if constexpr (key != kNoColumn) {
            if (!tableOf<R>.Access(key).rowIdFits(id)) {
                st.Fail(SQLITE_MISMATCH,
                        "assigned row id " + std::to_string(id) + " does not fit its member");
            }
        }
        return id;
    }

    template <Row R>
    static void AssignId(R& row, std::int64_t id) {
        constexpr std::size_t key = tableOf<R>.AssignedKey();
        if constexpr (key != kNoColumn) tableOf<R>.Access(key).assignRowId(row, id);
    }

    std::shared_ptr<detail::Session> session_;
};

}  // namespace orm

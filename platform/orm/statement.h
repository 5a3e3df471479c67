// One prepared SQLite statement: bind parameters, step through rows, read columns; finalized on destruction.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "platform/orm/value.h"

struct sqlite3_stmt;

namespace orm {

namespace detail {
class Session;
}

class Statement {
  public:
    // Prepares exactly one statement; text after it (a second statement) is refused rather than ignored.
    Statement(std::shared_ptr<detail::Session> session, std::string_view sql);
    ~Statement();
    Statement(Statement&& other) noexcept;
    Statement& operator=(Statement&& other) noexcept;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // Parameters are numbered from 1, as in SQLite.
    void BindNull(int index);
    void BindInt64(int index, std::int64_t value);
    void BindDouble(int index, double value);
    void BindText(int index, std::string_view value);
    void Bind(int index, const Value& value);
    // Binds values to parameters 1, 2, ... in order; the count must match the statement's.
    void BindAll(std::span<const Value> values);
    [[nodiscard]] int ParameterCount() const noexcept;

    // Runs to the next row: true while a row is available, false when the statement is done.
    bool Step();
    // Makes the statement ready to run again; bindings stay until rebound.
    void Reset() noexcept;

    [[nodiscard]] int ColumnCount() const noexcept;
    [[nodiscard]] std::string_view ColumnName(int index) const noexcept;
    [[nodiscard]] bool IsNull(int index) const noexcept;
    [[nodiscard]] std::int64_t ColumnInt64(int index) const noexcept;
    [[nodiscard]] double ColumnDouble(int index) const noexcept;
    // Valid until the next step or reset; an SQL null reads as empty.
    [[nodiscard]] std::string_view ColumnText(int index) const noexcept;

    [[nodiscard]] const std::string& Sql() const noexcept { return sql_; }
    // Raises an error of the layer's own (e.g. a value that does not fit its member) for this statement.
    [[noreturn]] void Fail(int code, std::string message) const;

  private:
    void Check(int rc) const;

    std::shared_ptr<detail::Session> session_;
    sqlite3_stmt* stmt_ = nullptr;
    std::string sql_;
};

}  // namespace orm

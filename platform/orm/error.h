// The one error type of the database layer: SQLite's message and result code, the file and the statement.
#pragma once

#include <stdexcept>
#include <string>

namespace orm {

// Every operation of the layer reports failure by throwing this type, so a failure in the middle of a
// lazy sequence or a multi-row insert reaches the caller the same way as a failed open.
class Error : public std::runtime_error {
  public:
    Error(int extendedCode, std::string message, std::string path, std::string sql = {});

    // SQLite's primary result code (SQLITE_CONSTRAINT, SQLITE_NOTADB, ...).
    [[nodiscard]] int Code() const noexcept { return extendedCode_ & 0xff; }
    // SQLite's extended result code (SQLITE_CONSTRAINT_UNIQUE, ...); equals Code() when there is none.
    [[nodiscard]] int ExtendedCode() const noexcept { return extendedCode_; }
    // SQLite's own message for the failure, e.g. "no such table: Person".
    [[nodiscard]] const std::string& Message() const noexcept { return message_; }
    // The database file the connection was opened on.
    [[nodiscard]] const std::string& Path() const noexcept { return path_; }
    // The statement text that failed (identifiers and placeholders only, never bound values); may be empty.
    [[nodiscard]] const std::string& Sql() const noexcept { return sql_; }

  private:
    int extendedCode_;
    std::string message_;
    std::string path_;
    std::string sql_;
};

}  // namespace orm

// Builds the readable text of a database error once, when it is raised.
#include "platform/orm/error.h"

#include <sqlite3.h>

namespace orm {
namespace {

std::string Describe(int code, const std::string& message, const std::string& path, const std::string& sql) {
    std::string text = message;
    text += " (SQLite ";
    text += std::to_string(code);
    text += ": ";
    text += sqlite3_errstr(code);
    text += ") on \"";
    text += path;
    text += '"';
    if (!sql.empty()) {
        text += " in: ";
        text += sql;
    }
    return text;
}

}  // namespace

Error::Error(int extendedCode, std::string message, std::string path, std::string sql)
    : std::runtime_error(Describe(extendedCode, message, path, sql)),
      extendedCode_(extendedCode),
      message_(std::move(message)),
      path_(std::move(path)),
      sql_(std::move(sql)) {}

}  // namespace orm

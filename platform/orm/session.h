// The open SQLite handle shared by a connection and everything it hands out (statements, lazy queries).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

struct sqlite3;

namespace orm::detail {

// Internal to the layer: game code only ever sees it through a shared pointer it cannot open.
class Session {
  public:
    Session(std::string path, int openFlags);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    [[nodiscard]] sqlite3* Handle() const noexcept { return db_; }
    [[nodiscard]] const std::string& Path() const noexcept { return path_; }

    // Raises the connection's last error, as SQLite describes it, for the given statement text.
    [[noreturn]] void Raise(int code, std::string_view sql) const;
    // Raises an error found by the layer itself (type mismatch, misuse) with its own message.
    [[noreturn]] void Raise(int code, std::string message, std::string_view sql) const;

    void SetTrace(std::function<void(std::string_view)> handler);
    // A fresh savepoint name for each transaction opened on this connection.
    [[nodiscard]] std::uint64_t NextSavepoint() noexcept { return ++savepoints_; }

  private:
    static int OnTrace(unsigned type, void* context, void* statement, void* text);

    sqlite3* db_ = nullptr;
    std::string path_;
    std::function<void(std::string_view)> trace_;
    std::uint64_t savepoints_ = 0;
};

}  // namespace orm::detail

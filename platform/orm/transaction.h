// A scope of statements that commit together or not at all; rolls back unless committed, never throws on
// exit.
#pragma once

#include <memory>
#include <string>

namespace orm {

namespace detail {
class Session;
}

class Connection;

// Built on a named savepoint, so it works alone (it then is the transaction) and inside a caller's
// transaction (it then undoes only its own part).
class Transaction {
  public:
    explicit Transaction(Connection& connection);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    // Makes the work permanent (or, nested, part of the enclosing transaction). Throws orm::Error.
    void Commit();
    // Undoes the work now; the destructor does the same when neither was called.
    void Rollback() noexcept;

  private:
    std::shared_ptr<detail::Session> session_;
    std::string name_;
    bool open_ = true;
};

}  // namespace orm

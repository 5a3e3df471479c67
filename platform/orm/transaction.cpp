// Savepoint-based transaction: "savepoint", then "release" to commit or "rollback to" + "release" to undo.
#include "platform/orm/transaction.h"

#include "platform/orm/connection.h"
#include "platform/orm/session.h"

namespace orm {

Transaction::Transaction(Connection& connection)
    : session_(connection.SharedSession()),
      name_(sql::QuoteIdentifier("orm_savepoint_" + std::to_string(session_->NextSavepoint()))) {
    Statement(session_, "savepoint " + name_).Step();
}

Transaction::~Transaction() {
    Rollback();
}

void Transaction::Commit() {
    if (!open_) return;
    Statement(session_, "release " + name_).Step();
    open_ = false;
}

void Transaction::Rollback() noexcept {
    if (!open_) return;
    open_ = false;
    // After some failures (disk full, I/O error) SQLite has already rolled the whole transaction back and
    // the savepoint is gone; the work is undone either way, so a failure here has nothing left to report.
    try {
        Statement(session_, "rollback to " + name_).Step();
        Statement(session_, "release " + name_).Step();
    } catch (...) {
    }
}

}  // namespace orm

// Opening, plain statement execution and the connection-wide facts (last row id, changes, trace).
#include "platform/orm/connection.h"

#include <sqlite3.h>

#include "platform/orm/session.h"

namespace orm {
namespace {

// Opens the database through one shared session and runs statements on it. The operations reach
// SQLite through SharedSession(), so a connection that was moved from throws an Error instead of
// using a null handle. Statements are given the shared pointer itself, so the handle can outlive
// the Connection object.
int FlagsOf(OpenMode mode) {
    switch (mode) {
        case OpenMode::ReadWrite:
            return SQLITE_OPEN_READWRITE;
        case OpenMode::ReadOnly:
            return SQLITE_OPEN_READONLY;
        case OpenMode::ReadWriteCreate:
            break;
    }
    // Reached by ReadWriteCreate through its break, and by a value outside the enum, so the
    // function returns on each path.
    return SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
}

}  // namespace

Connection::Connection(std::string path, OpenMode mode)
    : session_(std::make_shared<detail::Session>(std::move(path), FlagsOf(mode))) {}

Connection::~Connection() = default;
Connection::Connection(Connection&&) noexcept = default;
Connection& Connection::operator=(Connection&&) noexcept = default;

std::shared_ptr<detail::Session> Connection::SharedSession() const {
    if (!session_) throw Error(SQLITE_MISUSE, "the connection is closed", "");
    return session_;
}

const std::string& Connection::Path() const {
    // The reference points into the session, not into the temporary pointer, so it stays valid
    // while the session lives.
    return SharedSession()->Path();
}

std::int64_t Connection::Execute(std::string_view sql, const std::vector<Value>& values) {
    Statement st(SharedSession(), sql);
    st.BindAll(values);
    // A statement that yields rows is run to its end; its rows are of no interest here.
    while (st.Step()) {
    }
    return Changes();
}

void Connection::ExecuteScript(const std::string& sql) {
    // Held in a local so the handle stays open until the error has been raised.
    const auto session = SharedSession();
    char* message = nullptr;
    const int rc = sqlite3_exec(session->Handle(), sql.c_str(), nullptr, nullptr, &message);
    if (rc != SQLITE_OK) {
        // The text is copied before sqlite3_free releases SQLite's buffer.
        std::string text = message != nullptr ? message : sqlite3_errstr(rc);
        sqlite3_free(message);
        session->Raise(sqlite3_extended_errcode(session->Handle()), std::move(text), sql);
    }
}

Statement Connection::Prepare(std::string_view sql) {
    return Statement(SharedSession(), sql);
}

std::int64_t Connection::LastInsertRowId() const {
    return sqlite3_last_insert_rowid(SharedSession()->Handle());
}

std::int64_t Connection::Changes() const {
    return sqlite3_changes64(SharedSession()->Handle());
}

void Connection::SetTrace(std::function<void(std::string_view sql)> handler) {
    SharedSession()->SetTrace(std::move(handler));
}

}  // namespace orm

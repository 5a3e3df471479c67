// Opens and closes the SQLite handle, turns its failures into orm::Error and forwards statement traces.
#include "platform/orm/session.h"

#include <sqlite3.h>

#include "platform/orm/error.h"

namespace orm::detail {
namespace {

// Long enough to ride out another process's short write, short enough not to freeze the frame loop.
constexpr int kBusyTimeoutMs = 1000;

// Debian's SQLite reads names starting with "file:" as URIs (with options such as mode= or vfs=);
// a plain path must always name a plain file.
std::string PlainFileName(const std::string& path) {
    if (path.rfind("file:", 0) == 0) return "./" + path;
    return path;
}

}  // namespace

Session::Session(std::string path, int openFlags) : path_(std::move(path)) {
    const std::string fileName = PlainFileName(path_);
    const int rc = sqlite3_open_v2(fileName.c_str(), &db_, openFlags, nullptr);
    if (rc != SQLITE_OK) {
        // SQLite hands back a handle even on failure, only to carry the message; it must still be closed.
        std::string message = db_ != nullptr ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
        const int code = db_ != nullptr ? sqlite3_extended_errcode(db_) : rc;
        sqlite3_close_v2(db_);
        db_ = nullptr;
        throw Error(code, std::move(message), path_);
    }
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);
}

Session::~Session() {
    // close_v2 never fails for a valid handle: with statements still open it defers the close.
    sqlite3_close_v2(db_);
}

void Session::Raise(int code, std::string_view sql) const {
    // The connection's message belongs to its last failed call, which is the one being reported.
    throw Error(code, sqlite3_errmsg(db_), path_, std::string(sql));
}

void Session::Raise(int code, std::string message, std::string_view sql) const {
    throw Error(code, std::move(message), path_, std::string(sql));
}

void Session::SetTrace(std::function<void(std::string_view)> handler) {
    trace_ = std::move(handler);
    if (trace_) {
        sqlite3_trace_v2(db_, SQLITE_TRACE_STMT, &Session::OnTrace, this);
    } else {
        sqlite3_trace_v2(db_, 0, nullptr, nullptr);
    }
}

int Session::OnTrace(unsigned type, void* context, void* /*statement*/, void* text) {
    auto* self = static_cast<Session*>(context);
    if (type != SQLITE_TRACE_STMT || text == nullptr || !self->trace_) return 0;
    // Nothing may unwind through SQLite's C frames; a failing observer only loses its own line.
    try {
        self->trace_(static_cast<const char*>(text));
    } catch (...) {
    }
    return 0;
}

}  // namespace orm::detail

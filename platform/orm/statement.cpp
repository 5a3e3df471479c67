// Thin RAII wrapper over sqlite3_stmt: every failure becomes an orm::Error naming the statement and file.
#include "platform/orm/statement.h"

#include <sqlite3.h>

#include "platform/orm/error.h"
#include "platform/orm/session.h"

namespace orm {
namespace {

// True when the text after the first statement holds only blanks, semicolons and comments: SQLite
// prepares such text to no statement at all.
bool NothingMore(sqlite3* db, const char* rest, const char* end) {
    // SQLite compiles at most one statement per call, so each pass hands it what the last one
    // left. For "; ; -- done" the passes yield no statement and only move rest on to the end.
    while (rest < end) {
        sqlite3_stmt* next = nullptr;
        const char* tail = nullptr;
        // Trailing text that does not even compile still counts as something more, so the
        // constructor refuses it.
        if (sqlite3_prepare_v2(db, rest, static_cast<int>(end - rest), &next, &tail) != SQLITE_OK)
            return false;
        if (next != nullptr) {
            sqlite3_finalize(next);
            return false;
        }
        if (tail == rest) break;
        rest = tail;
    }
    return true;
}

}  // namespace

Statement::Statement(std::shared_ptr<detail::Session> session, std::string_view sql)
    : session_(std::move(session)), sql_(sql) {
    // Checked before anything uses the session; Error is thrown directly because there is no
    // session to raise it through.
    if (!session_) throw Error(SQLITE_MISUSE, "the connection is closed", "", sql_);
    const char* tail = nullptr;
    const int rc =
        sqlite3_prepare_v2(session_->Handle(), sql_.data(), static_cast<int>(sql_.size()), &stmt_, &tail);
    if (rc != SQLITE_OK) {
        sqlite3_finalize(stmt_);
        stmt_ = nullptr;
        session_->Raise(rc, sql_);
    }
    const char* end = sql_.data() + sql_.size();
    // Blank or comment-only text prepares successfully yet leaves stmt_ null, so that case is
    // tested first. "select 1; select 2" passes it and is refused for its tail.
    const char* problem = stmt_ == nullptr ? "the text holds no statement"
                          : !NothingMore(session_->Handle(), tail, end)
                              ? "the text must hold exactly one statement"
                              : nullptr;
    if (problem != nullptr) {
        // A constructor that throws gets no destructor call, so the handle must be finalized here
        // or it would leak.
        sqlite3_finalize(stmt_);
        stmt_ = nullptr;
        session_->Raise(SQLITE_MISUSE, problem, sql_);
    }
}

// The body runs before the members are destroyed, so the session is still held while the handle is
// finalized. A moved-from statement has a null handle, which sqlite3_finalize ignores.
Statement::~Statement() {
    sqlite3_finalize(stmt_);
}

Statement::Statement(Statement&& other) noexcept
    : session_(std::move(other.session_)), stmt_(other.stmt_), sql_(std::move(other.sql_)) {
    // Both objects would otherwise finalize the same handle. The source is left without session or
    // handle, so it may only be destroyed or assigned to.
    other.stmt_ = nullptr;
}

Statement& Statement::operator=(Statement&& other) noexcept {
    if (this != &other) {
        // The old handle goes first, while session_ still holds the connection it belongs to.
        sqlite3_finalize(stmt_);
        session_ = std::move(other.session_);
        stmt_ = other.stmt_;
        sql_ = std::move(other.sql_);
        other.stmt_ = nullptr;
    }
    return *this;
}

void Statement::Check(int rc) const {
    if (rc != SQLITE_OK) session_->Raise(rc, sql_);
}

// As with the other binds, SQLite answers SQLITE_MISUSE if the statement was stepped and not reset
// since.
void Statement::BindNull(int index) {
    Check(sqlite3_bind_null(stmt_, index));
}

void Statement::BindInt64(int index, std::int64_t value) {
    Check(sqlite3_bind_int64(stmt_, index, value));
}

void Statement::BindDouble(int index, double value) {
    Check(sqlite3_bind_double(stmt_, index, value));
}

void Statement::BindText(int index, std::string_view value) {
    // A null data pointer would bind SQL null; an empty string must stay an empty string.
    const char* data = value.data() != nullptr ? value.data() : "";
    // SQLITE_TRANSIENT makes SQLite copy the bytes during the call, so the view may die right
    // after. The explicit length means no terminator is needed.
    Check(sqlite3_bind_text64(stmt_, index, data, value.size(), SQLITE_TRANSIENT, SQLITE_UTF8));
}

void Statement::Bind(int index, const Value& value) {
    struct Binder {
        Statement& self;
        int index;
        void operator()(std::nullptr_t) const { self.BindNull(index); }
        void operator()(std::int64_t v) const { self.BindInt64(index, v); }
        void operator()(double v) const { self.BindDouble(index, v); }
        void operator()(const std::string& v) const { self.BindText(index, v); }
    };
    std::visit(Binder{*this, index}, value.Data());
}

void Statement::BindAll(std::span<const Value> values) {
    // SQLite reads a never-bound parameter as null, so too few values would otherwise go
    // unnoticed. The count is the highest parameter number: "?3" alone wants three values.
    if (static_cast<int>(values.size()) != ParameterCount()) {
        Fail(SQLITE_RANGE, "the statement has " + std::to_string(ParameterCount()) + " parameters, " +
                               std::to_string(values.size()) + " values were given");
    }
    for (std::size_t i = 0; i < values.size(); ++i) Bind(static_cast<int>(i) + 1, values[i]);
}

int Statement::ParameterCount() const noexcept {
    return sqlite3_bind_parameter_count(stmt_);
}

bool Statement::Step() {
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    // With prepare_v2 the step's own code is the specific one; the message is the connection's.
    session_->Raise(rc, sql_);
}

void Statement::Reset() noexcept {
    // Reset repeats the last step's error code, which Step has already reported.
    sqlite3_reset(stmt_);
}

int Statement::ColumnCount() const noexcept {
    return sqlite3_column_count(stmt_);
}

std::string_view Statement::ColumnName(int index) const noexcept {
    const char* name = sqlite3_column_name(stmt_, index);
    return name != nullptr ? std::string_view(name) : std::string_view();
}

// Ask this before reading the value: the readers below turn null into 0, 0.0 or empty text, and
// SQLite leaves the type undefined after a conversion.
bool Statement::IsNull(int index) const noexcept {
    return sqlite3_column_type(stmt_, index) == SQLITE_NULL;
}

std::int64_t Statement::ColumnInt64(int index) const noexcept {
    return sqlite3_column_int64(stmt_, index);
}

double Statement::ColumnDouble(int index) const noexcept {
    return sqlite3_column_double(stmt_, index);
}

std::string_view Statement::ColumnText(int index) const noexcept {
    // Text first, then its length: the documented order that keeps the pointer valid.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, index));
    if (text == nullptr) return {};
    return {text, static_cast<std::size_t>(sqlite3_column_bytes(stmt_, index))};
}

void Statement::Fail(int code, std::string message) const {
    session_->Raise(code, std::move(message), sql_);
}

}  // namespace orm

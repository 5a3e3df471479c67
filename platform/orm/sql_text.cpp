// The statement texts: their wording and blanks are kept exactly, since SQLite stores the create text
// in the file's schema and the game's tests compare what runs.
#include "platform/orm/sql_text.h"

namespace orm::sql {

// Builds SQL texts from table, column and filter descriptions. Names are written as quoted
// identifiers and values appear only as "?" marks, so the order of the marks is a contract with
// the code that binds them.
std::string QuoteIdentifier(std::string_view name) {
    std::string quoted;
    quoted.reserve(name.size() + 2);
    quoted += '"';
    for (const char c : name) {
        // An embedded quote is doubled so it cannot end the identifier: a"b becomes "a""b".
        if (c == '"') quoted += '"';
        quoted += c;
    }
    quoted += '"';
    return quoted;
}

std::string DropTable(std::string_view table) {
    return "drop table if exists " + QuoteIdentifier(table);
}

std::string CreateTable(std::string_view table, std::span<const ColumnMeta> columns) {
    std::string text = "create table if not exists " + QuoteIdentifier(table) + "(\n";
    bool first = true;
    for (const ColumnMeta& column : columns) {
        if (!first) text += ",\n";
        first = false;
        text += QuoteIdentifier(column.name);
        text += ' ';
        text += column.declaredType;
        text += ' ';
        if (column.Has(ColumnFlags::PrimaryKey)) text += "primary key ";
        // SQLite accepts autoincrement only after primary key, so these tests keep their order; an
        // integer column Id with both flags gives "Id" integer primary key autoincrement not null.
        if (column.Has(ColumnFlags::AutoIncrement)) text += "autoincrement ";
        if (column.Has(ColumnFlags::PrimaryKey) || column.Has(ColumnFlags::NotNull)) text += "not null ";
        if (column.Has(ColumnFlags::Unique)) text += "unique ";
    }
    text += ')';
    return text;
}

std::string Insert(std::string_view table, std::span<const ColumnMeta> columns) {
    std::string names;
    std::string marks;
    for (const ColumnMeta& column : columns) {
        // Connection::InsertWith skips the same columns when binding; a different test here would
        // shift the values.
        if (column.IsAssignedByDatabase()) continue;
        if (!names.empty()) {
            names += ',';
            marks += ',';
        }
        names += QuoteIdentifier(column.name);
        marks += '?';
    }
    // The two blanks after "insert" are where an "or replace" would go; the text is kept as it always was.
    std::string text = "insert  into " + QuoteIdentifier(table);
    // SQL has no empty column list, so a row with nothing to bind needs this form.
    if (names.empty()) return text + " default values";
    return text + "(" + names + ") values (" + marks + ")";
}

std::string Update(std::string_view table, std::span<const ColumnMeta> columns, std::size_t key) {
    std::string text = "update " + QuoteIdentifier(table) + " set ";
    bool first = true;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        if (i == key) continue;
        if (!first) text += ", ";
        first = false;
        text += QuoteIdentifier(columns[i].name) + " = ?";
    }
    // The key's mark comes last, as Connection::Update binds it: columns Id, Name, Age with key 0
    // give set "Name" = ?, "Age" = ? where "Id" = ?.
    return text + " where " + QuoteIdentifier(columns[key].name) + " = ?";
}

std::string Select(std::string_view table, std::span<const Filter> filters, bool firstOnly) {
    std::string text = "select * from " + QuoteIdentifier(table);
    std::string conditions;
    for (const Filter& filter : filters) {
        if (!conditions.empty()) conditions += " and ";
        conditions += '(' + QuoteIdentifier(filter.column);
        // Joining the wildcards in SQL keeps the searched text a bound value.
        conditions += filter.kind == FilterKind::Equals ? " = ?)" : " like ('%' || ? || '%'))";
    }
    if (filters.size() == 1) text += " where " + conditions;
    // Two filters give where (("A" = ?) and ("B" = ?)); a single one keeps just its own
    // parentheses.
    if (filters.size() > 1) text += " where (" + conditions + ")";
    if (firstOnly) text += " limit 1";
    return text;
}

}  // namespace orm::sql

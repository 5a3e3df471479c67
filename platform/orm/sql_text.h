// Composes the exact SQL texts the layer runs, from a table name and its column list only.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "platform/orm/column.h"

namespace orm::sql {

enum class FilterKind { Equals, Contains };

// One condition on one column; its value is always the statement's next bound parameter.
struct Filter {
    std::string_view column;
    FilterKind kind = FilterKind::Equals;
};

// "name" with any double quote doubled, so even an odd identifier cannot end the quoting.
[[nodiscard]] std::string QuoteIdentifier(std::string_view name);

// drop table if exists "T"
[[nodiscard]] std::string DropTable(std::string_view table);
// create table if not exists "T"(\n"A" integer primary key autoincrement not null ,\n"B" varchar )
[[nodiscard]] std::string CreateTable(std::string_view table, std::span<const ColumnMeta> columns);
// insert  into "T"("B","C") values (?,?): every column but the auto-increment key, which the database
// assigns.
[[nodiscard]] std::string Insert(std::string_view table, std::span<const ColumnMeta> columns);
// update "T" set "B" = ?, "C" = ? where "A" = ?: every column but the key, then the key.
[[nodiscard]] std::string Update(std::string_view table, std::span<const ColumnMeta> columns,
                                 std::size_t key);
// select * from "T" [where (...)] [limit 1]; equality is ("B" = ?), contains is ("B" like ('%' || ? || '%')).
[[nodiscard]] std::string Select(std::string_view table, std::span<const Filter> filters, bool firstOnly);

}  // namespace orm::sql

// The exact statement texts: as composed, as SQLite runs them, and as the schema keeps the create text.
#include <gmock/gmock.h>

#include "tests/platform/orm/orm_test_support.h"

namespace oru_test {
namespace {

using ::testing::ElementsAre;

// Compared character by character, so the blanks before the commas and the closing bracket count,
// as do the line breaks. Two tests share it: one for the composed text, one for the text that ran.
const std::string kCreateGreeting =
    "create table if not exists \"ChatbotAIWord\"(\n"
    "\"Id\" integer primary key autoincrement not null ,\n"
    "\"Title\" varchar ,\n"
    "\"Content\" varchar )";

TEST_F(OrmTest, StatementTextsAreComposedFromTheDescription) {
    // Composing needs no table: none is created here, and the queries are asked for their text
    // without being iterated. Values appear as ?, so "hello" and "x" show up in no expected text.
    // Two filters are joined with "and" inside one more pair of brackets.
    const struct {
        std::string actual;
        std::string expected;
    } cases[] = {
        {orm::sql::DropTable("ChatbotAIWord"), "drop table if exists \"ChatbotAIWord\""},
        {orm::Connection::CreateTableSql<GreetingRow>(), kCreateGreeting},
        {orm::Connection::InsertSql<GreetingRow>(),
         "insert  into \"ChatbotAIWord\"(\"Title\",\"Content\") values (?,?)"},
        {db.Table<GreetingRow>().Sql(), "select * from \"ChatbotAIWord\""},
        {db.Table<GreetingRow>().WhereContains<&GreetingRow::Title>("hello").Sql(),
         "select * from \"ChatbotAIWord\" where (\"Title\" like ('%' || ? || '%'))"},
        {db.Table<GreetingRow>().WhereEquals<&GreetingRow::Content>("x").Sql(),
         "select * from \"ChatbotAIWord\" where (\"Content\" = ?)"},
        {db.Table<GreetingRow>()
             .WhereEquals<&GreetingRow::Id>(1)
             .WhereContains<&GreetingRow::Title>("a")
             .Sql(),
         "select * from \"ChatbotAIWord\" where ((\"Id\" = ?) and (\"Title\" like ('%' || ? || '%')))"},
        {orm::sql::Update("ChatbotAIWord", orm::tableOf<GreetingRow>.Columns(), 0),
         "update \"ChatbotAIWord\" set \"Title\" = ?, \"Content\" = ? where \"Id\" = ?"},
        {orm::Connection::CreateTableSql<CodedRow>(),
         "create table if not exists \"Coded\"(\n\"Id\" integer primary key autoincrement not null ,\n"
         "\"Code\" varchar unique )"},
    };
    // EXPECT rather than ASSERT, so one wrong text does not hide the others.
    for (const auto& c : cases) EXPECT_EQ(c.actual, c.expected);
}

TEST_F(OrmTest, WhatRunsIsExactlyTheComposedText) {
    std::vector<GreetingRow> rows = Greetings({"hello", "bye"});
    // Accounts for the first six entries expected below: drop, create, savepoint, one insert for
    // each of the two rows, release.
    Replace(rows);
    // Made here but not run yet. Its text must therefore come last in the log, after the First
    // query and the update that follow.
    auto hello = db.Table<GreetingRow>().WhereContains<&GreetingRow::Title>("hello");
    (void)db.Table<GreetingRow>().WhereEquals<&GreetingRow::Id>(2).First();
    // Replace has written Id 1 into this row, which gives the update its key. A single update runs
    // without a savepoint of its own.
    db.Update(rows[0]);
    for (const GreetingRow& row : hello) (void)row;

    // ElementsAre checks order and number as well as text, so an additional statement, such as a
    // hidden schema lookup, would fail the test. First shows up as "limit 1" added to the query's
    // text.
    EXPECT_THAT(
        ran, ElementsAre(
                 "drop table if exists \"ChatbotAIWord\"", kCreateGreeting, "savepoint \"orm_savepoint_1\"",
                 "insert  into \"ChatbotAIWord\"(\"Title\",\"Content\") values (?,?)",
                 "insert  into \"ChatbotAIWord\"(\"Title\",\"Content\") values (?,?)",
                 "release \"orm_savepoint_1\"", "select * from \"ChatbotAIWord\" where (\"Id\" = ?) limit 1",
                 "update \"ChatbotAIWord\" set \"Title\" = ?, \"Content\" = ? where \"Id\" = ?",
                 "select * from \"ChatbotAIWord\" where (\"Title\" like ('%' || ? || '%'))"));
}

TEST_F(OrmTest, SchemaKeepsTheCreateTextAndTheDeclaredColumns) {
    // The schema is read back through SQLite itself, so this checks what the database understood
    // and not just what was sent.
    db.CreateTable<GreetingRow>();
    auto schema = db.Prepare("select sql from sqlite_schema where name = 'ChatbotAIWord'");
    ASSERT_TRUE(schema.Step());
    // SQLite stores the text as given, with "create table if not exists" normalised to "CREATE TABLE".
    EXPECT_EQ(schema.ColumnText(0),
              "CREATE TABLE \"ChatbotAIWord\"(\n\"Id\" integer primary key autoincrement not null ,\n"
              "\"Title\" varchar ,\n\"Content\" varchar )");

    // name, declared type, not null, primary key; SQLite reports the row id column's type in capitals.
    auto info = db.Prepare("select name, type, \"notnull\", pk from pragma_table_info('ChatbotAIWord')");
    std::vector<std::string> columns;
    // Step returns false once the rows run out. Each column becomes one line: "Id INTEGER 1 1"
    // means type INTEGER, not null, first in the primary key, while "Title varchar 0 0" may be
    // null and is not in the key.
    while (info.Step()) {
        columns.push_back(std::string(info.ColumnText(0)) + " " + std::string(info.ColumnText(1)) + " " +
                          std::to_string(info.ColumnInt64(2)) + " " + std::to_string(info.ColumnInt64(3)));
    }
    EXPECT_THAT(columns, ElementsAre("Id INTEGER 1 1", "Title varchar 0 0", "Content varchar 0 0"));
}

TEST_F(OrmTest, CreateLeavesAnExistingTableAsItIs) {
    // This table has the right name but lacks the Title and Content columns, so it could not be
    // mistaken for one made from the row class.
    db.ExecuteScript(
        "create table \"ChatbotAIWord\"(\"Id\" integer primary key, \"Other\" text);"
        "insert into \"ChatbotAIWord\" values (7, 'kept');");
    db.CreateTable<GreetingRow>();
    // The row with id 7 is still there. A create that replaced the table would leave a count of 0,
    // and one without "if not exists" would have thrown above.
    EXPECT_EQ(CountRows("ChatbotAIWord"), 1);
}

// Identifiers come only from descriptions, yet a quote inside one is still doubled, never able to end it.
struct OddNames {
    std::int32_t Id = 0;
    std::string Text;
    static constexpr auto OrmTable() {
        // Both the table name and a column name hold a quote, so each kind of identifier is put to
        // the test.
        return orm::Table<OddNames>("odd\"table",
                                    orm::Column<&OddNames::Id>("Id").PrimaryKey().AutoIncrement(),
                                    orm::Column<&OddNames::Text>("te\"xt"));
    }
};

TEST_F(OrmTest, QuotesInsideIdentifiersAreDoubled) {
    // The quote within the name is written twice and the outer pair is added around it: odd"table
    // becomes "odd""table".
    EXPECT_EQ(orm::sql::DropTable("odd\"table"), "drop table if exists \"odd\"\"table\"");
    // From here the names go through real statements: create, insert and a filtered select. If one
    // of them quoted differently from the rest, it would be a syntax error or name a table or
    // column that does not exist.
    db.CreateTable<OddNames>();
    OddNames row{0, "x"};
    db.Insert(row);
    EXPECT_EQ(row.Id, 1);
    const auto found = db.Table<OddNames>().WhereEquals<&OddNames::Text>("x").First();
    // ASSERT stops the test when nothing was found, since reading found->Text from an empty
    // optional is undefined.
    ASSERT_TRUE(found);
    EXPECT_EQ(found->Text, "x");
}

}  // namespace
}  // namespace oru_test

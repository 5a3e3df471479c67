// Failures reach the caller as orm::Error with SQLite's message and code, the file and the statement.
#include <gmock/gmock.h>
#include <sqlite3.h>

#include <filesystem>

#include "tests/platform/orm/orm_test_support.h"

namespace oru_test {
namespace {

using ::testing::HasSubstr;

// Runs the action and returns the orm::Error it must throw.
template <class F>
orm::Error ErrorOf(F&& action) {
    // An exception of another type is not caught here; it leaves the helper and GoogleTest reports
    // it as the test's failure. The error is returned by value, so it can be inspected after the
    // handler ends.
    try {
        action();
    } catch (const orm::Error& e) {
        return e;
    }
    // ADD_FAILURE records the failure without returning, which a fatal FAIL() could not do in a
    // function that returns a value. The placeholder error carries code 0, so a caller's check for
    // a specific SQLite code fails as well.
    ADD_FAILURE() << "no orm::Error was thrown";
    return orm::Error(0, "", "");
}

TEST(OrmOpenError, PathsSqliteCannotOpenFailAtOnce) {
    TempDir dir;
    const struct {
        std::string path;
        orm::OpenMode mode;
    } cases[] = {
        {dir.File(""), orm::OpenMode::ReadWriteCreate},  // a folder
        {dir.File("missing/folder.db"), orm::OpenMode::ReadWriteCreate},
        {dir.File("absent.db"), orm::OpenMode::ReadOnly},
        {dir.File("absent.db"), orm::OpenMode::ReadWrite},
    };
    // One error object has to answer for every part: code, message, path and the combined what()
    // text. SQLITE_CANTOPEN is 14, which is the number looked for in "SQLite 14".
    for (const auto& c : cases) {
        const orm::Error e = ErrorOf([&] { orm::Connection db(c.path, c.mode); });
        EXPECT_EQ(e.Code(), SQLITE_CANTOPEN) << c.path;
        EXPECT_EQ(e.Message(), "unable to open database file");
        EXPECT_EQ(e.Path(), c.path);
        EXPECT_THAT(e.what(), HasSubstr(c.path));
        EXPECT_THAT(e.what(), HasSubstr("SQLite 14"));
    }
    // Two cases tried this name, one read-only and one read-write without create. A failed open in
    // either mode must not leave an empty file behind.
    EXPECT_FALSE(std::filesystem::exists(dir.File("absent.db")));
}

TEST(OrmOpenError, AFileThatIsNoDatabaseFailsAtTheDropAndStaysUntouched) {
    TempDir dir;
    const std::string path = dir.File("DBChatBot.db");
    const std::string bytes = "Title,Content\nhello,xin chào\n";
    WriteBytes(path, bytes);
    // This open stands outside ErrorOf because it must succeed: SQLite does not read the file's
    // header until a statement needs it. The first statement, the drop, is therefore where the
    // failure shows up.
    orm::Connection db(path);
    const orm::Error e = ErrorOf([&] { db.DropTable<GreetingRow>(); });
    EXPECT_EQ(e.Code(), SQLITE_NOTADB);
    EXPECT_EQ(e.Message(), "file is not a database");
    EXPECT_EQ(e.Path(), path);
    EXPECT_EQ(e.Sql(), "drop table if exists \"ChatbotAIWord\"");
    EXPECT_THROW(db.CreateTable<GreetingRow>(), orm::Error);
    // Both the drop and the create were refused, so the file must still hold the same bytes as
    // were written, including the non-ASCII ones.
    EXPECT_EQ(ReadBytes(path), bytes);
}

TEST(OrmOpenError, ACorruptDatabaseFailsWhenRead) {
    TempDir dir;
    const std::string path = dir.File("corrupt.db");
    {
        // The inner block closes this connection before the file is read and overwritten as plain
        // bytes. Rewriting it under an open connection could mix with that connection's cached
        // pages.
        orm::Connection db(path);
        db.CreateTable<GreetingRow>();
        // Fifty rows of 200 characters make at least 10,000 bytes of content, which cannot fit in
        // two 4096-byte pages, so there are data pages to damage.
        std::vector<GreetingRow> rows(50, GreetingRow{0, "title", std::string(200, 'x')});
        db.InsertAll(rows);
    }
    // Keep the header (page 1) and scribble over the pages after it.
    std::string bytes = ReadBytes(path);
    // Guards the fill below: with fewer than 4096 bytes, begin() + 4096 would point past the end.
    // ASSERT ends the test here instead.
    ASSERT_GT(bytes.size(), 8192u);
    std::fill(bytes.begin() + 4096, bytes.end(), '\xA5');
    WriteBytes(path, bytes);

    orm::Connection db(path);
    // The schema sits in page 1, so the table is still found and the statement can be prepared;
    // the damage is met when its rows are fetched. ToVector must be inside the action because
    // building the query runs nothing.
    const orm::Error e = ErrorOf([&] { (void)db.Table<GreetingRow>().ToVector(); });
    EXPECT_EQ(e.Code(), SQLITE_CORRUPT);
    EXPECT_EQ(e.Message(), "database disk image is malformed");
    EXPECT_EQ(e.Path(), path);
}

TEST_F(OrmTest, WritesToAReadOnlyConnectionFailAndChangeNothing) {
    std::vector<GreetingRow> rows = Greetings({"a"});
    Replace(rows);
    // The fixture's own connection created the file and its one row, and stays open for writing. A
    // read-only open could not have created them.
    orm::Connection readOnly(path, orm::OpenMode::ReadOnly);
    EXPECT_EQ(readOnly.Table<GreetingRow>().ToVector().size(), 1u);
    std::vector<GreetingRow> more = Greetings({"b", "c"});
    const orm::Error e = ErrorOf([&] { readOnly.InsertAll(more); });
    EXPECT_EQ(e.Code(), SQLITE_READONLY);
    EXPECT_EQ(e.Message(), "attempt to write a readonly database");
    EXPECT_EQ(e.Path(), path);
    EXPECT_THROW(readOnly.DropTable<GreetingRow>(), orm::Error);
    // Counted through the writable connection: still the single row "a", so neither the two-row
    // insert nor the drop took effect.
    EXPECT_EQ(CountRows("ChatbotAIWord"), 1);
}

TEST_F(OrmTest, AMissingTableFailsTheQueryWithSqlitesMessage) {
    // No table was created in this test, and the query is lazy, so the error comes from ToVector
    // and not from WhereContains. The statement text in the error keeps its ? and does not show
    // the bound "hello".
    const orm::Error e = ErrorOf(
        [&] { (void)db.Table<GreetingRow>().WhereContains<&GreetingRow::Title>("hello").ToVector(); });
    EXPECT_EQ(e.Code(), SQLITE_ERROR);
    EXPECT_EQ(e.Message(), "no such table: ChatbotAIWord");
    EXPECT_EQ(e.Sql(), "select * from \"ChatbotAIWord\" where (\"Title\" like ('%' || ? || '%'))");
    EXPECT_THAT(e.what(), HasSubstr("no such table: ChatbotAIWord"));
    EXPECT_THAT(e.what(), HasSubstr(path));
}

TEST_F(OrmTest, MisuseIsRefusedWithAClearError) {
    db.CreateTable<GreetingRow>();
    const struct {
        std::function<void()> action;
        int code;
        std::string message;
    } cases[] = {
        {[&] { db.Execute("delete from ChatbotAIWord; drop table ChatbotAIWord"); }, SQLITE_MISUSE,
         "the text must hold exactly one statement"},
        {[&] { db.Execute("  -- only a comment"); }, SQLITE_MISUSE, "the text holds no statement"},
        {[&] {
             db.Execute("delete from ChatbotAIWord where Id = ?", {1, 2});
         },
         SQLITE_RANGE, "the statement has 1 parameters, 2 values were given"},
        {[&] { db.Execute("delete from ChatbotAIWord where"); }, SQLITE_ERROR, "incomplete input"},
    };
    // The actions run in order against the same table, so a refused one must leave it usable for
    // the next.
    for (const auto& c : cases) {
        const orm::Error e = ErrorOf(c.action);
        EXPECT_EQ(e.Code(), c.code) << c.message;
        EXPECT_EQ(e.Message(), c.message);
    }
    // The table was empty from the start, so the point of this count is that it works at all: had
    // the second half of the first text run, the table would be gone and the query would throw.
    EXPECT_EQ(CountRows("ChatbotAIWord"), 0);
    // Blanks, semicolons and comments after the one statement are fine.
    EXPECT_NO_THROW(db.Execute("delete from ChatbotAIWord;  -- done\n"));

    // Must stay last: the fixture's db is closed from here on, and CountRows and Replace depend on
    // it.
    orm::Connection moved = std::move(db);
    EXPECT_EQ(ErrorOf([&] { db.CreateTable<GreetingRow>(); }).Message(), "the connection is closed");
}

TEST_F(OrmTest, AStoredValueThatDoesNotFitItsMemberIsAnErrorNotAWrap) {
    db.CreateTable<GreetingRow>();
    // 1 << 40 is 1099511627776, far above the 32-bit maximum of 2147483647. SQLite integers hold
    // 64 bits, so storing it works and the trouble starts when it is read into the int32 Id.
    db.Execute("insert into ChatbotAIWord(Id, Title) values (?, 'big')", {std::int64_t{1} << 40});
    const orm::Error e = ErrorOf([&] { (void)db.Table<GreetingRow>().ToVector(); });
    EXPECT_EQ(e.Code(), SQLITE_MISMATCH);
    EXPECT_EQ(e.Message(), "value 1099511627776 of column \"Id\" does not fit its member");

    // The next assigned id would not fit a 32-bit key either: the insert is undone.
    std::vector<GreetingRow> rows = Greetings({"next"});
    // Autoincrement continues from the largest id used, so the new row would get 1099511627777.
    // The caller's row must keep Id 0 and not receive a truncated key.
    EXPECT_EQ(ErrorOf([&] { db.InsertAll(rows); }).Code(), SQLITE_MISMATCH);
    EXPECT_EQ(rows[0].Id, 0);
    GreetingRow single{0, "one", "x"};
    EXPECT_EQ(ErrorOf([&] { db.Insert(single); }).Code(), SQLITE_MISMATCH);
    EXPECT_EQ(single.Id, 0);
    // The one row left is 'big'; neither InsertAll nor Insert left its row behind.
    EXPECT_EQ(CountRows("ChatbotAIWord"), 1);
}

}  // namespace
}  // namespace oru_test

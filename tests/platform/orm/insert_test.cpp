// Inserts and updates: ids read back, one transaction per call with rollback, round trips of every type.
#include <gmock/gmock.h>
#include <sqlite3.h>

#include <limits>

#include "tests/platform/orm/orm_test_support.h"

namespace oru_test {
namespace {

using ::testing::ElementsAre;

std::vector<std::int32_t> IdsOf(const std::vector<GreetingRow>& rows) {
    std::vector<std::int32_t> ids;
    for (const auto& row : rows) ids.push_back(row.Id);
    return ids;
}

TEST_F(OrmTest, ReplacingNumbersRowsFromOneEveryTime) {
    // The ids set below are deliberately misleading. The insert statement leaves out the
    // autoincrement key, so 0, 1 and 2 are ignored and then overwritten with the assigned 1, 2 and
    // 3.
    std::vector<GreetingRow> first = Greetings({"a", "b", "c"});
    first[0].Id = 0;
    first[1].Id = 1;
    first[2].Id = 2;
    Replace(first);
    EXPECT_THAT(IdsOf(first), ElementsAre(1, 2, 3));
    EXPECT_THAT(IdsOf(db.Table<GreetingRow>().ToVector()), ElementsAre(1, 2, 3));

    // Dropping the table drops its autoincrement counter too.
    std::vector<GreetingRow> second = Greetings({"d", "e"});
    Replace(second);
    EXPECT_THAT(IdsOf(second), ElementsAre(1, 2));
    const auto stored = db.Table<GreetingRow>().ToVector();
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(stored[0].Title, "d");
    EXPECT_EQ(stored[1].Title, "e");

    // An empty list is valid input: the old rows go with the dropped table and the new table stays
    // empty.
    std::vector<GreetingRow> none;
    Replace(none);
    EXPECT_EQ(CountRows("ChatbotAIWord"), 0);
    EXPECT_TRUE(db.Table<GreetingRow>().ToVector().empty());
}

TEST_F(OrmTest, AFailingInsertRollsBackTheWholeCallAndLeavesTheRowsUntouched) {
    db.CreateTable<CodedRow>();
    std::vector<CodedRow> before = {{0, "kept"}};
    db.InsertAll(before);

    // The third row repeats the code "a", so the call fails after two rows have already gone in
    // with ids 2 and 3. The rows after it are never reached.
    std::vector<CodedRow> rows = {{0, "a"}, {0, "b"}, {0, "a"}, {0, "c"}, {0, "d"}};
    try {
        db.InsertAll(rows);
        // FAIL returns from the test, so the checks below do not run on a call that wrongly
        // succeeded.
        FAIL() << "the duplicate code was accepted";
    } catch (const orm::Error& e) {
        EXPECT_EQ(e.Code(), SQLITE_CONSTRAINT);
        // The plain code says that some constraint failed; the extended code tells a unique clash
        // from, say, a null in a not-null column.
        EXPECT_EQ(e.ExtendedCode(), SQLITE_CONSTRAINT_UNIQUE);
        EXPECT_EQ(e.Message(), "UNIQUE constraint failed: Coded.Code");
        EXPECT_EQ(e.Path(), path);
    }
    const auto stored = db.Table<CodedRow>().ToVector();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].Code, "kept");
    // Ids must not be written into the caller's rows until the whole call has succeeded. Otherwise
    // "a" and "b" would carry keys of rows that no longer exist.
    for (const auto& row : rows) EXPECT_EQ(row.Id, 0) << row.Code;

    // The rolled-back ids are handed out again: the counter was rolled back with the rows.
    std::vector<CodedRow> after = {{0, "x"}};
    db.InsertAll(after);
    // "kept" has id 1, so the next free one is 2. Without the counter's rollback it would be
    // higher.
    EXPECT_EQ(after[0].Id, 2);
}

TEST_F(OrmTest, AFailedCallInsideTheCallersTransactionUndoesOnlyItsOwnRows) {
    db.CreateTable<CodedRow>();
    {
        // InsertAll works in a savepoint, which can nest inside an open transaction. Here "z" goes
        // in, the second "single" clashes, and undoing the savepoint removes "z" but keeps the
        // first "single" for the commit.
        orm::Transaction outer(db);
        CodedRow single{0, "single"};
        db.Insert(single);
        std::vector<CodedRow> clash = {{0, "z"}, {0, "single"}};
        EXPECT_THROW(db.InsertAll(clash), orm::Error);
        outer.Commit();
    }
    EXPECT_EQ(CountRows("Coded"), 1);
    {
        // This transaction leaves its scope without Commit, so its destructor rolls the row back
        // and the count stays at 1.
        orm::Transaction dropped(db);
        CodedRow row{0, "never"};
        db.Insert(row);
    }
    EXPECT_EQ(CountRows("Coded"), 1);
}

TEST_F(OrmTest, HostileTextIsStoredVerbatim) {
    // A table for the first text to hit: if that text were ever run as SQL, x would disappear and
    // the count at the end would fail.
    db.ExecuteScript("create table x(y); insert into x values (1);");
    const std::vector<std::string> texts = {
        "'; DROP TABLE x; --",
        "Robert'); DROP TABLE \"ChatbotAIWord\";--",
        "\" or 1=1 --",
        "100% _sure_",
        std::string("nul\0inside", 10),
        "",
        "line\r\nbreak\n",
        "xin chào anh yorv đẹp trai",
    };
    // The same text goes into both columns, so Title checks plain reading and Content checks the
    // text as a bound filter value.
    std::vector<GreetingRow> rows;
    for (const auto& text : texts) rows.push_back(GreetingRow{0, text, text});
    Replace(rows);

    const auto stored = db.Table<GreetingRow>().ToVector();
    ASSERT_EQ(stored.size(), texts.size());
    for (std::size_t i = 0; i < texts.size(); ++i) {
        EXPECT_EQ(stored[i].Title, texts[i]);
        // The texts all differ, so an exact match gives one row. Spliced into the statement, a
        // text such as the one with 1=1 could change what the filter means. Replace numbers rows
        // from 1, so text i has id i + 1.
        const auto found = db.Table<GreetingRow>().WhereEquals<&GreetingRow::Content>(texts[i]).ToVector();
        ASSERT_EQ(found.size(), 1u) << texts[i];
        EXPECT_EQ(found[0].Id, static_cast<std::int32_t>(i + 1));
    }
    EXPECT_EQ(CountRows("x"), 1);
}

struct EveryType {
    std::int32_t Id = 0;
    std::int64_t Big = 0;
    std::int32_t Small = 0;
    bool Flag = false;
    double Ratio = 0;
    std::string Name;
    std::optional<std::string> Note;
    std::optional<std::int32_t> Count;
    std::optional<double> Weight;

    static constexpr auto OrmTable() {
        using orm::Column;
        // The options change the declared column: NotNull adds "not null", and DeclaredType puts
        // "text" where the other string column gets "varchar". A plain optional member gets no
        // "not null".
        return orm::Table<EveryType>(
            "EveryType", Column<&EveryType::Id>("Id").PrimaryKey().AutoIncrement(),
            Column<&EveryType::Big>("Big"), Column<&EveryType::Small>("Small"),
            Column<&EveryType::Flag>("Flag"), Column<&EveryType::Ratio>("Ratio"),
            Column<&EveryType::Name>("Name").NotNull(), Column<&EveryType::Note>("Note").DeclaredType("text"),
            Column<&EveryType::Count>("Count"), Column<&EveryType::Weight>("Weight"));
    }
    // Lets the round trip compare whole vectors. The ids take part too, which works because
    // InsertAll writes the assigned 1 and 2 back into the rows.
    friend bool operator==(const EveryType&, const EveryType&) = default;
};

TEST_F(OrmTest, EveryMemberTypeRoundTrips) {
    EXPECT_EQ(
        orm::Connection::CreateTableSql<EveryType>(),
        "create table if not exists \"EveryType\"(\n\"Id\" integer primary key autoincrement not null ,\n"
        "\"Big\" bigint ,\n\"Small\" integer ,\n\"Flag\" integer ,\n\"Ratio\" float ,\n"
        "\"Name\" varchar not null ,\n\"Note\" text ,\n\"Count\" integer ,\n\"Weight\" float )");
    db.CreateTable<EveryType>();
    using L64 = std::numeric_limits<std::int64_t>;
    using L32 = std::numeric_limits<std::int32_t>;
    // The first row pairs the integer limits with values that are present but empty or zero; the
    // second holds the opposite limits and nulls. Mixing up null with "" or 0 would make a row
    // differ. Doubles compare exactly because SQLite stores them in 8 bytes.
    std::vector<EveryType> rows = {
        {0, L64::max(), L32::min(), true, 0.1, "", "", 0, 0.0},
        {0, L64::min(), L32::max(), false, -1e300, "name", std::nullopt, std::nullopt, std::nullopt},
    };
    db.InsertAll(rows);
    EXPECT_EQ(db.Table<EveryType>().ToVector(), rows);

    // An empty string and a null stay apart.
    auto nulls = db.Prepare("select count(*) from EveryType where Note is null");
    nulls.Step();
    // Only the second row's Note is null; the first row's "" must not be counted.
    EXPECT_EQ(nulls.ColumnInt64(0), 1);
}

TEST_F(OrmTest, InsertOneAndUpdateByKey) {
    std::vector<GreetingRow> rows = Greetings({"a", "b"});
    Replace(rows);
    GreetingRow added{0, "c", "third"};
    db.Insert(added);
    EXPECT_EQ(added.Id, 3);

    added.Title = "renamed";
    added.Content = std::nullopt;
    // Update finds the row by its Id and returns the number of rows changed. Title and Content are
    // both written, so the nullopt replaces the stored text with null.
    EXPECT_EQ(db.Update(added), 1);
    const auto stored = db.Table<GreetingRow>().ToVector();
    ASSERT_EQ(stored.size(), 3u);
    EXPECT_EQ(stored[0].Title, "a");
    EXPECT_EQ(stored[1].Title, "b");
    EXPECT_EQ(stored[2].Title, "renamed");
    EXPECT_EQ(stored[2].Content, std::nullopt);

    GreetingRow stranger{99, "nobody", "nothing"};
    // No row has key 99, so the update changes nothing and returns 0. It is not an error and it
    // does not insert the row.
    EXPECT_EQ(db.Update(stranger), 0);
    EXPECT_EQ(CountRows("ChatbotAIWord"), 3);
    EXPECT_FALSE(db.Table<GreetingRow>().WhereEquals<&GreetingRow::Title>("nobody").First());
}

}  // namespace
}  // namespace oru_test

// The greeting store: the open sequence with the first-run seed copy, the greeting table and its title query.
#include "game/store/data_service.h"

#include <gmock/gmock.h>
#include <sqlite3.h>

#include "tests/game/store/store_test_support.h"

namespace oru::game {
namespace {

using store_test::ReadBytes;
using store_test::WriteBytes;
using ::testing::ElementsAre;

// Drives the greeting store through real files in temporary folders, from settling on a database
// file to replacing and querying its table. A test of the opening first puts a seed, a data file,
// a folder or nothing in place, then constructs the store. Replacing drops and refills the table,
// while the title query reads it later, when iterated. Results are checked through file bytes, log
// lines, error codes and a second SQLite connection.
class DataServiceTest : public store_test::StoreTest {
  protected:
    // Ids start at 0 because the store numbers the rows itself; callers keep the result in a
    // variable, since the replace writes the new Ids into it.
    static std::vector<ChatbotAIWord> Rows(const std::vector<std::string>& titles) {
        std::vector<ChatbotAIWord> rows;
        for (const auto& t : titles) rows.push_back(ChatbotAIWord{0, t, "text of " + t});
        return rows;
    }
    static std::vector<std::string> Titles(const orm::TableQuery<ChatbotAIWord>& query) {
        std::vector<std::string> titles;
        for (const auto& row : query) titles.push_back(row.Title.value_or("<null>"));
        return titles;
    }
};

TEST_F(DataServiceTest, FirstRunCopiesTheSeedByteForByteAndLogsThreeLines) {
    const std::string seed = "any bytes: the store never reads the greeting seed";
    WriteBytes(PackageDb("DBChatBot.db"), seed);
    // Construction succeeds on bytes that are no database because SQLite reads the header only
    // when a statement first needs the file.
    DataService store("DBChatBot.db");
    const std::string path = DataFile("DBChatBot.db").string();
    EXPECT_EQ(store.Path(), path);
    EXPECT_EQ(ReadBytes(path), seed);
    using std::filesystem::perms;  // the player's own data: owner-only
    // Masking with perms::all keeps the nine read, write and execute bits, so equality also proves
    // that group and others have no access.
    EXPECT_EQ(std::filesystem::status(path).permissions() & perms::all,
              perms::owner_read | perms::owner_write);
    EXPECT_THAT(InfoLines(),
                ElementsAre("Database not in Persistent path", "Database written", "Final PATH: " + path));
}

TEST_F(DataServiceTest, FirstRunWithoutSeedWritesAnEmptyFileThatAnImportFills) {
    {
        DataService store("DBChatBot.db");
        // SQLite takes a zero-length file as a valid empty database, so the import below can
        // create its table in it.
        EXPECT_EQ(std::filesystem::file_size(store.Path()), 0u);
        EXPECT_EQ(InfoLines().size(), 3u);
        auto rows = Rows({"hello"});
        store.CreateDBChatbotAI(rows);
    }
    // A later run: the file is used as it is, and only the path is logged.
    world().log().Clear();
    // Read after the first store has closed and before the next opens, so the comparison shows
    // that opening alone changes no byte.
    const std::string before = ReadBytes(DataFile("DBChatBot.db"));
    DataService again("DBChatBot.db");
    EXPECT_THAT(InfoLines(), ElementsAre("Final PATH: " + again.Path()));
    EXPECT_EQ(ReadBytes(again.Path()), before);
    EXPECT_THAT(Titles(again.GetChatbotAITitle("hello")), ElementsAre("hello"));
}

TEST_F(DataServiceTest, AnExistingEmptyFileIsNeverReplacedByTheSeed) {
    WriteBytes(PackageDb("DBChatBot.db"), "seed");
    // Existence decides, not size: with a file already there, even one of 0 bytes, the copy and
    // its two log lines are skipped.
    WriteBytes(DataFile("DBChatBot.db"), "");
    DataService store("DBChatBot.db");
    EXPECT_EQ(ReadBytes(store.Path()), "");
    EXPECT_THAT(InfoLines(), ElementsAre("Final PATH: " + store.Path()));
}

TEST_F(DataServiceTest, APathSqliteCannotOpenFailsWithoutTheFinalLine) {
    // The folder counts as existing, so no copy is tried and the failure comes from SQLite's open.
    // The path is logged after that open, hence no line at all.
    std::filesystem::create_directories(DataFile("DBChatBot.db"));  // a folder where the file should be
    try {
        DataService store("DBChatBot.db");
        FAIL() << "the store opened a folder";
    } catch (const orm::Error& e) {
        EXPECT_EQ(e.Code(), SQLITE_CANTOPEN);
        EXPECT_EQ(e.Path(), DataFile("DBChatBot.db").string());
    }
    EXPECT_TRUE(InfoLines().empty());
}

TEST_F(DataServiceTest, AFileThatIsNoDatabaseFailsAtTheDropAndStaysUntouched) {
    const std::string bytes = "hello,Xin chào\n";
    WriteBytes(DataFile("DBChatBot.db"), bytes);
    DataService store("DBChatBot.db");
    auto rows = Rows({"hello"});
    try {
        store.CreateDBChatbotAI(rows);
        FAIL() << "the replace went through";
    } catch (const orm::Error& e) {
        EXPECT_EQ(e.Code(), SQLITE_NOTADB);
        // The replace stops at its drop, before any new table or row is written.
        EXPECT_EQ(e.Sql(), "drop table if exists \"ChatbotAIWord\"");
    }
    EXPECT_EQ(ReadBytes(store.Path()), bytes);
}

TEST_F(DataServiceTest, ReplacingStoresTheExactSchemaAndNumbersRowsFromOneEachTime) {
    DataService store("DBChatBot.db");
    auto first = Rows({"a", "b", "c"});
    // Rows b and c arrive with the Ids 1 and 2. If these were inserted as given, b would collide
    // with a; they are ignored, and the rows become 1, 2 and 3.
    first[1].Id = 1;
    first[2].Id = 2;
    store.CreateDBChatbotAI(first);
    EXPECT_EQ(first[0].Id, 1);
    EXPECT_EQ(first[1].Id, 2);
    EXPECT_EQ(first[2].Id, 3);

    // Numbering starts again at 1, not 4, because dropping an autoincrement table also removes its
    // entry in sqlite_sequence.
    auto second = Rows({"x", "y"});
    store.CreateDBChatbotAI(second);
    EXPECT_EQ(second[0].Id, 1);
    EXPECT_EQ(second[1].Id, 2);

    orm::Connection check(store.Path());
    {
        // The block ends this statement before the store replaces the table again below; a select
        // left standing on a row keeps its read transaction open.
        auto st = check.Prepare("select sql from sqlite_schema where name = 'ChatbotAIWord'");
        ASSERT_TRUE(st.Step());
        // SQLite keeps the text as sent, its "create table if not exists" normalised to "CREATE TABLE".
        EXPECT_EQ(st.ColumnText(0),
                  "CREATE TABLE \"ChatbotAIWord\"(\n"
                  "\"Id\" integer primary key autoincrement not null ,\n"
                  "\"Title\" varchar ,\n"
                  "\"Content\" varchar )");
    }
    std::vector<std::pair<int, std::string>> stored;
    for (const auto& row : check.Table<ChatbotAIWord>()) stored.emplace_back(row.Id, *row.Content);
    EXPECT_THAT(stored,
                ElementsAre(std::pair{1, std::string("text of x")}, std::pair{2, std::string("text of y")}));

    std::vector<ChatbotAIWord> none;
    store.CreateDBChatbotAI(none);
    EXPECT_TRUE(Titles(store.GetChatbotAITitle("")).empty());
}

TEST_F(DataServiceTest, TheTitleQueryIsLikeSubstringMatchAndRunsAtEachIteration) {
    DataService store("DBChatBot.db");
    auto rows = Rows({"hello", "HELLO THERE", "say_Hello_again", "othello", "hell o", "helo", "Xin chào"});
    // A null title never matches, since LIKE on null yields null, which a where clause treats as
    // false.
    rows.push_back(ChatbotAIWord{0, std::nullopt, "untitled"});
    store.CreateDBChatbotAI(rows);

    auto hello = store.GetChatbotAITitle("hello");
    EXPECT_THAT(Titles(hello), ElementsAre("hello", "HELLO THERE", "say_Hello_again", "othello"));
    // % and _ are wildcards (no escape character); letters outside ASCII only match exactly.
    EXPECT_THAT(Titles(store.GetChatbotAITitle("hell_o")), ElementsAre("hell o"));
    // The six are the four matches above plus "hell o" and "helo", since % spans any run of
    // characters. "Xin chào" has no "he", and the untitled row drops out.
    EXPECT_EQ(Titles(store.GetChatbotAITitle("he%o")).size(), 6u);
    EXPECT_THAT(Titles(store.GetChatbotAITitle("chào")), ElementsAre("Xin chào"));
    EXPECT_TRUE(Titles(store.GetChatbotAITitle("CHÀO")).empty());

    // The same sequence, iterated again after a change, sees the change.
    auto more = Rows({"hello, friend"});
    store.CreateDBChatbotAI(more);
    EXPECT_THAT(Titles(hello), ElementsAre("hello, friend"));
}

TEST_F(DataServiceTest, TheTitleQueryFailsOnAFileThatNeverHadTheTable) {
    DataService store("DBChatBot.db");
    auto query = store.GetChatbotAITitle("hello");  // nothing runs yet
    try {
        (void)query.ToVector();
        FAIL() << "the query ran";
    } catch (const orm::Error& e) {
        EXPECT_EQ(e.Code(), SQLITE_ERROR);
        EXPECT_EQ(e.Message(), "no such table: ChatbotAIWord");
    }
}

TEST_F(DataServiceTest, TheTextFormsOfTheRows) {
    EXPECT_EQ((ChatbotAIWord{1, "hello", "Xin chào"}.ToString()),
              "[ChatbotAIWord: Id=1, Title=hello,  Content=Xin chào]");
    // Absent optionals print as nothing, while the labels and separators stay in place.
    EXPECT_EQ(ChatbotAIWord{}.ToString(), "[ChatbotAIWord: Id=0, Title=,  Content=]");
    EXPECT_EQ((Person{2, "Lusk", "Ardwelm", 16}.ToString()),
              "[Person: Id=2, Name=Lusk,  Surname=Ardwelm, Age=16]");
    EXPECT_EQ((albums{3, 7, "Acústico MTV"}.ToString()), "[albums: Id=3, ArtistId=7, Title=Acústico MTV]");
    tracks t;
    t.TrackId = 9;
    t.AlbumId = 3;
    t.Name = "Game Over";
    EXPECT_EQ(t.ToString(), "[tracks: TrackId=9, AlbumId=3, Name=Game Over]");
    EXPECT_EQ(Card{}.ToString(), "Card");
}

}  // namespace
}  // namespace oru::game

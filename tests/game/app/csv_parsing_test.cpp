// The greeting import: CSV to greeting table at scene start, greeting lines collected 2 s later.
#include "game/app/csv_parsing.h"

#include <gmock/gmock.h>
#include <sqlite3.h>

#include <tuple>

#include "game/app/game_manager.h"
#include "game/core/my_constant.h"
#include "game/store/data_service.h"
#include "tests/game/store/store_test_support.h"
#include "tests/support/killed_child.h"

namespace oru::game {

// The private demo helpers, for the tests.
struct CSVParsingTestAccess {
    static std::string getPath() { return CSVParsing::getPath(); }
    static std::string GetiPhoneDocumentsPath() { return CSVParsing::GetiPhoneDocumentsPath(); }
};

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using Row = std::tuple<int, std::string, std::string>;

// StartImport is CreateManager followed by AddImporterAndStep; tests that run several imports
// against one manager, or none at all, call the halves themselves. manager_ is a plain pointer
// that CreateManager alone sets, so manager() must not be used before it.
class CsvImportTest : public store_test::StoreTest {
  protected:
    // A GameManager, then CSVParsing, as the start scene holds them; the first frame starts both.
    CSVParsing& StartImport(std::vector<std::string> sceneLines = {}) {
        CreateManager(std::move(sceneLines));
        return AddImporterAndStep();
    }
    void CreateManager(std::vector<std::string> sceneLines = {}) {
        Scene& scene = world().LiveScene();
        manager_ = &scene.CreateObject("GameManager").AddComponent<GameManager>();
        // Set before the first frame runs, so the scene's own lines are in the list before the
        // import appends to it.
        manager_->helloTexts = std::move(sceneLines);
    }
    CSVParsing& AddImporterAndStep() {
        // Every call adds one more importer to the active scene and runs one frame, so a test can
        // import again and again. The active scene is dereferenced, so a scene has to exist first;
        // a test without CreateManager calls LiveScene() itself.
        auto& csv = world().engine().ActiveScene()->CreateObject("CSVParsing").AddComponent<CSVParsing>();
        world().Step();
        return csv;
    }
    GameManager& manager() { return *manager_; }
    std::vector<Row> StoredRows() {
        // Reads the file through a connection of its own, so the rows are what the import
        // committed and not what the manager's store may hold in memory. A null column shows as
        // "<null>", which keeps it apart from an empty string.
        orm::Connection db(DataFile("DBChatBot.db").string());
        std::vector<Row> rows;
        for (const auto& r : db.Table<ChatbotAIWord>())
            rows.emplace_back(r.Id, r.Title.value_or("<null>"), r.Content.value_or("<null>"));
        return rows;
    }
    bool DatabaseExists() { return std::filesystem::exists(DataFile("DBChatBot.db")); }

  private:
    GameManager* manager_ = nullptr;
};

TEST_F(CsvImportTest, TwoLinesGiveTwoRowsAndTheGreetingFollowsTwoSecondsLater) {
    WriteGreetingCsv("hello,Xin chào\nbye,Tạm biệt\n");
    CSVParsing& csv = StartImport({"from the scene"});
    EXPECT_TRUE(ErrorLines().empty()) << ::testing::PrintToString(ErrorLines());
    EXPECT_THAT(StoredRows(), ElementsAre(Row{1, "hello", "Xin chào"}, Row{2, "bye", "Tạm biệt"}));
    EXPECT_THAT(csv.listTitle, ElementsAre("hello", "bye"));
    EXPECT_THAT(csv.listContent, ElementsAre("Xin chào", "Tạm biệt"));
    EXPECT_EQ(csv.chatbotAIWords.at(1).Id, 2);  // the database's ids, in place of the import's 0 and 1
    EXPECT_THAT(InfoLines(), ElementsAre("Database not in Persistent path", "Database written",
                                         "Final PATH: " + DataFile("DBChatBot.db").string()));
    ASSERT_NE(manager().data, nullptr);

    // Two steps on either side of the 2 s delay: at 1.9 s the list must be untouched, at 2.1 s the
    // line must be in. Only "Xin chào" follows, since the title "bye" is no greeting.
    world().Advance(1.9);
    EXPECT_THAT(manager().helloTexts, ElementsAre("from the scene"));
    world().Advance(0.2);
    EXPECT_THAT(manager().helloTexts, ElementsAre("from the scene", "Xin chào"));
}

TEST_F(CsvImportTest, GreetingTitlesInAnyCaseAreAppendedInFileOrder) {
    // A title counts when it contains "hello" in any case, so "HELLO THERE" and "say_hello" pass,
    // while the space in "hell o" breaks the match. The last line has a comma but no text after
    // it; it still counts and adds an empty string.
    WriteGreetingCsv("Hello,một\nhell o,không\nHELLO THERE,hai\nbye,không\nsay_hello,ba\nhello,\n");
    StartImport({"a", "b"});
    world().Advance(2.1);
    EXPECT_THAT(manager().helloTexts, ElementsAre("a", "b", "một", "hai", "ba", ""));
}

// The file's text rules, each case through a whole import.
TEST_F(CsvImportTest, LineEndsByteOrderMarkQuotesAndExtraFields) {
    const struct {
        const char* name;
        std::string bytes;
        std::vector<Row> rows;
    } cases[] = {
        {"CR LF ends", "a,b\r\nc,d\r\n", {{1, "a", "b"}, {2, "c", "d"}}},
        {"CR ends", "a,b\rc,d\r", {{1, "a", "b"}, {2, "c", "d"}}},
        {"mixed ends, last line without one",
         "a,b\r\nc,d\re,f\ng,h",
         {{1, "a", "b"}, {2, "c", "d"}, {3, "e", "f"}, {4, "g", "h"}}},
        {"byte-order mark", "\xEF\xBB\xBFhello,chào\n", {{1, "hello", "chào"}}},
        {"quotes are ordinary", "\"hi, there\",\"x\"\n", {{1, "\"hi", " there\""}}},
        {"three commas", "t,one,two,three\n", {{1, "t", "one"}}},
        {"blanks and empty fields kept", " hello , x \n,\n", {{1, " hello ", " x "}, {2, "", ""}}},
        {"no header line", "Title,Content\n", {{1, "Title", "Content"}}},
        {"ill-formed bytes", "a,\xFF\n", {{1, "a", "\xEF\xBF\xBD"}}},
        {"empty file", "", {}},
    };
    // One manager serves all the cases, and each import replaces the table of the one before: the
    // ids start at 1 again, and the empty file at the end must leave no row of the case before it.
    CreateManager();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteGreetingCsv(c.bytes);
        AddImporterAndStep();
        EXPECT_TRUE(ErrorLines().empty()) << ::testing::PrintToString(ErrorLines());
        // In the quotes case the line is cut at its first comma, inside the quotes: the title is
        // "hi with its opening quote, the content runs to the second comma, and the rest is
        // dropped, as with "three commas".
        EXPECT_EQ(StoredRows(), c.rows);
    }
}

TEST_F(CsvImportTest, ALineWithoutACommaStopsTheImportAndKeepsTheLastTable) {
    WriteGreetingCsv("hello,first\n");
    StartImport();
    world().Advance(2.1);
    ASSERT_THAT(manager().helloTexts, ElementsAre("first"));
    // Holding the first store here keeps it alive, so a store made later cannot get the same
    // address and the pointer comparison below is reliable.
    std::shared_ptr<DataService> store = manager().data;

    // An empty line counts as a line without a comma, in the middle, at the end or alone, but the
    // line end that closes the last line starts no new one. So "hello,x\n" is one good line, while
    // "hello,x\n\n" has a bad second line.
    for (const std::string bytes : {"hello,x\n\nbye,y\n", "hello,x\n\n", "hello,x\nno comma here\n", "\n"}) {
        SCOPED_TRACE(::testing::PrintToString(bytes));
        world().log().Clear();
        WriteGreetingCsv(bytes);
        CSVParsing& csv = AddImporterAndStep();
        EXPECT_THAT(ErrorLines(), ElementsAre(HasSubstr("has no comma")));
        EXPECT_TRUE(InfoLines().empty());  // no store was made
        // The title is stored before the missing comma stops the import, so one title is left
        // without its content: for "\n" that is one title and no content. The rows are not built
        // from such half-filled lists.
        EXPECT_EQ(csv.listTitle.size(), csv.listContent.size() + 1);
        EXPECT_TRUE(csv.chatbotAIWords.empty());
        EXPECT_EQ(manager().data, store);
        EXPECT_THAT(StoredRows(), ElementsAre(Row{1, "hello", "first"}));
        // Longer than the 2 s delay, so a collection timer started by the failed import would have
        // shown itself by now.
        world().Advance(2.5);
        EXPECT_THAT(manager().helloTexts, ElementsAre("first"));
    }
}

TEST_F(CsvImportTest, WithKeyTuoiNothingIsReadOrLogged) {
    WriteGreetingCsv("hello,Xin chào\n");
    // The key has to be there before the first frame, because the import decides at its start
    // whether to run.
    world().engine().Prefs().SetInt(MyConstant::keyTuoi, 18);
    CSVParsing& csv = StartImport();
    world().Advance(3.0);
    // Looks at log lines of every level: a skipped import leaves no error and no information line
    // either.
    EXPECT_TRUE(world().log().Lines().empty());
    EXPECT_TRUE(csv.listTitle.empty());
    EXPECT_FALSE(DatabaseExists());
    EXPECT_TRUE(manager().helloTexts.empty());
}

TEST_F(CsvImportTest, WithoutTheFileTheImportStopsAtOnceAndTouchesNothing) {
    CSVParsing& csv = StartImport({"from the scene"});
    EXPECT_THAT(ErrorLines(), ElementsAre(HasSubstr("cannot open the greeting file")));
    EXPECT_THAT(ErrorLines()[0], HasSubstr("Assets/Resources/Chatbot.csv"));
    EXPECT_TRUE(InfoLines().empty());
    EXPECT_TRUE(csv.listTitle.empty());
    EXPECT_FALSE(DatabaseExists());
    // The manager has no store until an import gets past reading its file, so code that uses data
    // has to allow for null.
    EXPECT_EQ(manager().data, nullptr);
    // No collection is left waiting; the 3 s below confirm that the scene's line stays alone.
    EXPECT_EQ(world().engine().PendingTimerCount(), 0u);
    world().Advance(3.0);
    EXPECT_THAT(manager().helloTexts, ElementsAre("from the scene"));
}

TEST_F(CsvImportTest, AFolderInPlaceOfTheFileIsAnErrorToo) {
    // On POSIX systems a folder can be opened like a file and fails only when it is read, so the
    // importer has to check the read as well as the opening. Hence "cannot read" here and "cannot
    // open" for a missing file.
    std::filesystem::create_directories("Assets/Resources/Chatbot.csv");
    StartImport();
    EXPECT_THAT(ErrorLines(), ElementsAre(HasSubstr("cannot read the greeting file")));
    EXPECT_FALSE(DatabaseExists());
}

TEST_F(CsvImportTest, WithoutAGameManagerTheRowsAreLostWithAnError) {
    WriteGreetingCsv("hello,x\n");
    // Makes the active scene that AddImporterAndStep needs, without a manager in it.
    world().LiveScene();
    AddImporterAndStep();
    EXPECT_THAT(ErrorLines(), ElementsAre(HasSubstr("no GameManager")));
    // The store belongs to the manager, so without one no database file is made, although the CSV
    // itself was good.
    EXPECT_FALSE(DatabaseExists());
}

TEST_F(CsvImportTest, ADamagedDatabaseIsKeptAsideAndMadeAnewWithAWarning) {
    // A real database whose schema page is garbage after its header: SQLite reports it as malformed.
    std::string torn;
    {
        const auto scratch = DataFile("scratch.db");
        orm::Connection db(scratch.string());
        // The 9000-byte blob does not fit in one 4096-byte page, so the scratch file is a real
        // database of several pages.
        db.ExecuteScript("create table t(x); insert into t values (randomblob(9000));");
        torn = store_test::ReadBytes(scratch);
        std::filesystem::remove(scratch);
        // The first 100 bytes are SQLite's file header and stay, so the file is still taken for a
        // database. The other 3996 bytes of the first page, where the schema table begins, are
        // overwritten. The plain text in the first case fails earlier, at the header, so the two
        // cases take different SQLite errors to the same recovery.
        torn.replace(100, 4096 - 100, std::string(4096 - 100, '\x5a'));
    }
    CreateManager();
    for (const std::string& bytes : {std::string("not a database"), torn}) {
        SCOPED_TRACE(bytes.size());
        // Empties the data folder, so that the file set aside in the previous case is not counted
        // in this one.
        for (const auto& e : std::filesystem::directory_iterator(world().dataDir()))
            std::filesystem::remove_all(e.path());
        world().log().Clear();
        // Imports append to the greeting list, so the lines of the previous case have to go or
        // they would stand before "x".
        manager().helloTexts.clear();
        store_test::WriteBytes(DataFile("DBChatBot.db"), bytes);
        WriteGreetingCsv("hello,x\n");
        AddImporterAndStep();
        EXPECT_TRUE(ErrorLines().empty()) << ::testing::PrintToString(ErrorLines());
        const auto warnings = world().log().Texts(LogLevel::Warning);
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_THAT(warnings[0], HasSubstr("kept aside as"));
        std::vector<std::filesystem::path> asides;
        for (const auto& e : std::filesystem::directory_iterator(world().dataDir()))
            if (e.path().filename().string().rfind("DBChatBot.db.broken-", 0) == 0)
                asides.push_back(e.path());
        ASSERT_EQ(asides.size(), 1u);
        // The damaged file is set aside byte for byte, so whatever is still in it can be recovered
        // by hand.
        EXPECT_EQ(store_test::ReadBytes(asides[0]), bytes);
        EXPECT_THAT(StoredRows(), ElementsAre(Row{1, "hello", "x"}));
        world().Advance(2.1);
        EXPECT_THAT(manager().helloTexts, ElementsAre("x"));
    }
}

TEST_F(CsvImportTest, AReplaceThatFailsOtherwiseKeepsTheNewStoreTheOldTableAndStartsNoTimer) {
    WriteGreetingCsv("hello,old\n");
    StartImport();
    world().Advance(2.1);
    // Drops the first store, and with it the manager's hold on the database, before the lock is
    // taken. It also gives the non-null check below its meaning: the store found there can only
    // come from the second import.
    manager().data.reset();
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(DataFile("DBChatBot.db").c_str(), &other), SQLITE_OK);
    // A second connection holds the database's exclusive lock until the rollback below, so the
    // import cannot write its table.
    ASSERT_EQ(sqlite3_exec(other, "begin exclusive", nullptr, nullptr, nullptr), SQLITE_OK);
    world().log().Clear();
    WriteGreetingCsv("hello,new\n");
    AddImporterAndStep();  // waits out the database layer's busy time-out, then fails
    EXPECT_THAT(ErrorLines(), ElementsAre(HasSubstr("locked")));
    // The new store is handed to the manager before the rows are replaced, so it stays although
    // the replacement failed. The timer comes after the replacement and is never started.
    EXPECT_NE(manager().data, nullptr);
    EXPECT_EQ(world().engine().PendingTimerCount(), 0u);
    // The lock has to be released before StoredRows opens the file again.
    sqlite3_exec(other, "rollback", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_THAT(StoredRows(), ElementsAre(Row{1, "hello", "old"}));
}

// Kills the import at one statement: the child process dies there with SIGKILL, mid-transaction.
struct KillPoint {
    const char* prefix;  // the statement's text starts with this
    int nth;             // at its nth run
};
// Globals, because SQLite calls TraceEveryConnection with arguments of its own and none of the
// test's. They are filled in inside the child, just before its import.
KillPoint g_killPoint;
int g_killCount = 0;

// SQLite calls this as a statement starts to run, with the SQL text as the last argument. The
// count goes up only when the prefix matches, so other statements do not shift it: for {"insert",
// 300} the process dies as the 300th insert begins, with 299 done. The match is case-sensitive, so
// the prefixes must be written as the store writes its SQL.
int KillAtStatement(unsigned type, void*, void*, void* text) {
    if (type == SQLITE_TRACE_STMT && text != nullptr &&
        std::string_view(static_cast<const char*>(text)).starts_with(g_killPoint.prefix) &&
        ++g_killCount == g_killPoint.nth)
        testing::KillThisProcess();
    return 0;
}

// Registered as an automatic extension, this runs for each connection opened afterwards, which is
// how the trace reaches the one the import opens for itself. Any result other than SQLITE_OK would
// make that opening fail.
int TraceEveryConnection(sqlite3* db, const char**, const sqlite3_api_routines*) {
    sqlite3_trace_v2(db, SQLITE_TRACE_STMT, &KillAtStatement, nullptr);
    return SQLITE_OK;
}

// SQLite answers the check with the single row "ok" for a sound file and otherwise with rows
// naming the problems, which are joined here. If the file cannot be opened the result is empty,
// which is not "ok" either, so the caller needs one comparison only.
std::string IntegrityOf(const std::filesystem::path& file) {
    sqlite3* db = nullptr;
    std::string out;
    if (sqlite3_open(file.c_str(), &db) == SQLITE_OK)
        sqlite3_exec(
            db, "pragma integrity_check",
            [](void* o, int, char** values, char**) {
                *static_cast<std::string*>(o) += values[0] ? values[0] : "";
                // Zero tells SQLite to go on to the next row; another value would abort the query.
                return 0;
            },
            &out, nullptr);
    sqlite3_close(db);
    return out;
}

TEST_F(CsvImportTest, AKillAnywhereInTheImportLeavesTheOldTableWhole) {
    WriteGreetingCsv("hello,old one\nbye,old two\n");
    StartImport();
    manager().data.reset();  // no connection is carried into the child
    const std::vector<Row> old = StoredRows();
    ASSERT_EQ(old.size(), 2u);
    std::string csv;
    // 600 rows put the 300th insert in the middle of the replacement, and differ in number from
    // the two old rows, so a half-done table cannot pass for either.
    for (int i = 0; i < 600; ++i)
        csv += "hello" + std::to_string(i) + ",new line " + std::to_string(i) + "\n";
    WriteGreetingCsv(csv);

    // The four moments are the making of the table, the first row, halfway through the rows, and
    // the release of the savepoint, when all rows are written but not yet committed. A kill at any
    // of them must bring back the old table.
    const KillPoint points[] = {{"create table", 1}, {"insert", 1}, {"insert", 300}, {"release", 1}};
    for (const KillPoint& point : points) {
        SCOPED_TRACE(std::string(point.prefix) + " #" + std::to_string(point.nth));
        ASSERT_TRUE(testing::RunInChildThenKill([&] {
            g_killPoint = point;
            g_killCount = 0;
            // SQLite calls the function with the connection, an error-message pointer and its API
            // table, but the registration takes a plain void function pointer, hence the cast. It
            // is done in the child, so connections in the parent, including those of the last
            // import, are not traced.
            sqlite3_auto_extension(reinterpret_cast<void (*)()>(&TraceEveryConnection));
            AddImporterAndStep();
            ADD_FAILURE() << "the import ran past its kill point";
        }));
        // This is the first use of the file after the kill, when SQLite undoes what the dead
        // process left unfinished. The integrity check then sees the recovered file.
        EXPECT_EQ(StoredRows(), old);
        EXPECT_EQ(IntegrityOf(DataFile("DBChatBot.db")), "ok");
    }
    world().log().Clear();
    AddImporterAndStep();  // and the next start imports as usual
    EXPECT_TRUE(ErrorLines().empty());
    EXPECT_EQ(StoredRows().size(), 600u);
}

TEST_F(CsvImportTest, TheDemoAppendsALineToStudentDataAndShowsTheDemoCsv) {
    Scene& scene = world().LiveScene();
    GameObject& ui = scene.CreateObject("Demo");
    auto& roll = ui.CreateChild("Roll").AddComponent<InputField>();
    auto& name = ui.CreateChild("Name").AddComponent<InputField>();
    auto& area = ui.CreateChild("Area").AddComponent<Text>();
    auto& csv = ui.AddComponent<CSVParsing>();
    csv.rollNoInputField = Ref<InputField>(roll);
    csv.nameInputField = Ref<InputField>(name);
    csv.contentArea = Ref<Text>(area);
    csv.csvFile = TextResource{"Students", "1,An\n2,Bình"};
    area.SetText("old");
    roll.SetText("7");
    name.SetText("Chi");

    // The "Assets" folder must already exist.
    EXPECT_THROW(csv.addData(), std::runtime_error);
    std::filesystem::create_directories(DataFile("Assets"));
    // The call that threw left both fields as they were, so this one still writes "7,Chi". They
    // are emptied only after a successful write, which is why the second entry has to be typed in
    // again.
    csv.addData();
    roll.SetText("8");
    name.SetText("Dung");
    csv.addData();
    // The line break is written before each record, not after it, so the new file begins with an
    // empty line and ends without a line break.
    EXPECT_EQ(store_test::ReadBytes(DataFile("Assets/StudentData.csv")), "\n7,Chi\n8,Dung");
    EXPECT_EQ(roll.text(), "");
    EXPECT_EQ(name.text(), "");
    // The label shows the csvFile resource, not the file just written: each field is followed by a
    // tab and each line by a line break, in place of the old text.
    EXPECT_EQ(area.text(), "1\tAn\t\n2\tBình\t\n");

    EXPECT_EQ(CSVParsingTestAccess::getPath(), world().dataDir().string());
    // The package folder is <temp>/<name>: five characters off its name, then up to the last "/".
    EXPECT_EQ(CSVParsingTestAccess::GetiPhoneDocumentsPath(),
              (std::filesystem::temp_directory_path() / "Documents").string());
}

// Run from the build tree, the import finds the packaged greeting CSV and every line of it goes in.
TEST(PackagedGreetingCsv, ImportsFromTheBuildTreeWithVietnameseGreetings) {
    // The path is relative to the working directory, so the test stops here with a hint when it is
    // started elsewhere.
    ASSERT_TRUE(std::filesystem::exists(CSVParsing::kGreetingCsvPath))
        << "run from the build folder, which links " << CSVParsing::kGreetingCsvPath;
    testing::TestWorld w;
    Scene& scene = w.LiveScene();
    auto& gm = scene.CreateObject("GameManager").AddComponent<GameManager>();
    auto& csv = scene.CreateObject("CSVParsing").AddComponent<CSVParsing>();
    w.Step();
    EXPECT_TRUE(w.log().Texts(LogLevel::Error).empty())
        << ::testing::PrintToString(w.log().Texts(LogLevel::Error));
    // Lower bounds only, so the packaged file can grow without a change here.
    EXPECT_GE(csv.chatbotAIWords.size(), 5u);
    w.Advance(2.1);
    EXPECT_GE(gm.helloTexts.size(), 3u);
    EXPECT_LT(gm.helloTexts.size(), csv.chatbotAIWords.size());  // other rows are stored, not collected
    for (const auto& line : gm.helloTexts) EXPECT_FALSE(line.empty());
    EXPECT_THAT(gm.helloTexts, ::testing::Contains(HasSubstr("Oru")));
}

}  // namespace
}  // namespace oru::game

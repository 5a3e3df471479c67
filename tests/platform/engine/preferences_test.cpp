// Preferences: typed values, round trip through the file, atomic saves, broken files kept aside.
#include "platform/engine/preferences.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

#include "platform/engine/resources.h"
#include "tests/support/test_world.h"

namespace oru {
namespace {

using testing::TempDir;

// Checks that Preferences reads its file in the constructor, answers from memory afterwards and
// puts changes on disk through Save or the engine. Files it cannot parse are set aside under a
// ".broken-" name, which this helper finds by prefix. Most tests build a file in their own
// temporary folder, open it and often open the same path a second time, since only a fresh
// instance shows what reached the disk. A LogCapture has to exist before the Preferences, because
// load warnings come from the constructor.
std::vector<std::filesystem::path> BrokenCopies(const std::filesystem::path& dir, const std::string& name) {
    std::vector<std::filesystem::path> out;
    // Searching backwards from position 0 can only match at the start, so this is a prefix test:
    // "prefs.json.broken-1" counts, "prefs.json.tmp" does not.
    for (const auto& e : std::filesystem::directory_iterator(dir))
        if (e.path().filename().string().rfind(name + ".broken-", 0) == 0) out.push_back(e.path());
    return out;
}

TEST(Preferences, TypedValuesSurviveARestartAndWrongTypesReadAsDefault) {
    TempDir dir;
    const auto file = dir.path() / "prefs.json";
    {
        // The inner scope ends this instance before the next one opens the file, which stands for
        // a restart.
        Preferences p(file);
        p.SetInt("keyGioiTinh", 1);
        p.SetFloat("volume", 0.5f);
        // Quotes, a line break and a non-ASCII letter all have to survive the escaping in the JSON
        // file.
        p.SetString("Brain-Graphmaster", "<?xml version=\"1.0\"?><root>\n\"quoted\" ừ</root>");
        EXPECT_TRUE(p.Save());
    }
    Preferences p(file);
    EXPECT_TRUE(p.HasKey("keyGioiTinh"));
    EXPECT_EQ(p.GetInt("keyGioiTinh", 7), 1);
    EXPECT_FLOAT_EQ(p.GetFloat("volume"), 0.5f);
    EXPECT_EQ(p.GetString("Brain-Graphmaster"), "<?xml version=\"1.0\"?><root>\n\"quoted\" ừ</root>");
    // volume is stored as a float, so reading it as an int gives the caller's default of 3, not
    // 0.5 cut down to 0.
    EXPECT_EQ(p.GetInt("volume", 3), 3);
    EXPECT_EQ(p.GetString("missing", "dflt"), "dflt");
    EXPECT_FALSE(p.HasKey("keyTuoi"));
    p.DeleteKey("keyGioiTinh");
    EXPECT_FALSE(p.HasKey("keyGioiTinh"));
}

TEST(Preferences, ASaveStoppedBeforeTheRenameLeavesTheOldFile) {
    TempDir dir;
    const auto file = dir.path() / "prefs.json";
    Preferences p(file);
    p.SetInt("a", 1);
    ASSERT_TRUE(p.Save());
    const auto before = ReadWholeFile(file);
    p.SetInt("a", 2);
    p.SetBeforeRenameHook([] { return false; });  // the crash comes between write and rename
    testing::TempDir unused;
    LogCapture log;
    EXPECT_FALSE(p.Save());
    EXPECT_EQ(ReadWholeFile(file), before);
    // p holds 2 in memory by now; the fresh instance reads the old 1 from the file.
    EXPECT_EQ(Preferences(file).GetInt("a"), 1);
    EXPECT_TRUE(log.ContainsPart("Preferences not saved"));
}

TEST(Preferences, ABrokenFileIsMovedAsideWithAWarningAndNotOverwritten) {
    TempDir dir;
    const auto file = dir.path() / "prefs.json";
    // The temporary stream closes at the end of this statement, so the text is on disk before
    // Preferences reads it.
    std::ofstream(file) << "{\"format\": \"oru-preferences\", \"values\": {\"a\": {\"type\":";  // torn
    LogCapture log;
    Preferences p(file);
    EXPECT_FALSE(p.HasKey("a"));
    EXPECT_TRUE(log.ContainsPart("could not be read"));
    bool asideFound = false;
    for (const auto& e : std::filesystem::directory_iterator(dir.path()))
        if (e.path().filename().string().rfind("prefs.json.broken-", 0) == 0) {
            asideFound = true;
            // The file set aside keeps its exact bytes, so whatever it held can still be recovered
            // by hand.
            EXPECT_EQ(*ReadWholeFile(e.path()),
                      "{\"format\": \"oru-preferences\", \"values\": {\"a\": {\"type\":");
        }
    EXPECT_TRUE(asideFound);
    p.SetInt("b", 2);
    // The broken file has been moved away, so saving under the original name overwrites nothing.
    EXPECT_TRUE(p.Save());
    EXPECT_EQ(Preferences(file).GetInt("b"), 2);
}

TEST(Preferences, EachUnreadableValueIsLeftOutWithAWarningAndTheRestLoads) {
    TempDir dir;
    const auto file = dir.path() / "prefs.json";
    // The int rows probe the 32-bit range. -2147483648 is the lowest value and loads; -2147483649
    // is one below it and does not. 4294967297 is 2^32 + 1 and would wrap to a believable 1 if it
    // were merely truncated. 1.5 is refused, not rounded, and 1e300 is far beyond the largest
    // float, about 3.4e38.
    const std::string text = R"({"format": "oru-preferences", "version": 1, "values": {
        "keyGioiTinh": {"type": "int", "value": 1},
        "keyHairItem3": {"type": "int", "value": 1},
        "keyBgItemUse": {"type": "int", "value": -2147483648},
        "name": {"type": "string", "value": "Linh"},
        "volume": {"type": "float", "value": 0.25},
        "wrongType": {"type": "int", "value": "1"},
        "huge": {"type": "int", "value": 1e300},
        "wraps": {"type": "int", "value": 4294967297},
        "below": {"type": "int", "value": -2147483649},
        "fraction": {"type": "int", "value": 1.5},
        "hugeFloat": {"type": "float", "value": 1e300},
        "notText": {"type": "string", "value": 7},
        "unknown": {"type": "double", "value": 1},
        "bare": 3,
        "noValue": {"type": "int"}}})";
    std::ofstream(file) << text;
    LogCapture log;
    {
        Preferences p(file);
        EXPECT_EQ(p.GetInt("keyGioiTinh"), 1);
        EXPECT_EQ(p.GetInt("keyHairItem3"), 1);
        // The default of 5 differs from the stored value, so a dropped entry could not pass for a
        // loaded one.
        EXPECT_EQ(p.GetInt("keyBgItemUse", 5), -2147483648);
        EXPECT_EQ(p.GetString("name"), "Linh");
        EXPECT_FLOAT_EQ(p.GetFloat("volume"), 0.25f);
        for (const char* bad : {"wrongType", "huge", "wraps", "below", "fraction", "hugeFloat", "notText",
                                "unknown", "bare", "noValue"}) {
            EXPECT_FALSE(p.HasKey(bad)) << bad;
            EXPECT_TRUE(log.ContainsPart(std::string("Preferences value \"") + bad + "\"")) << bad;
        }
        EXPECT_EQ(log.Texts(LogLevel::Warning).size(), 11u);  // one per value, one for the copy
        const auto copies = BrokenCopies(dir.path(), "prefs.json");
        ASSERT_EQ(copies.size(), 1u);
        // The copy holds the whole original text, so the ten values left out are not lost when
        // Save replaces the file.
        EXPECT_EQ(ReadWholeFile(copies[0]), text);
        EXPECT_TRUE(p.Save());  // the readable values replace the file
    }
    log.Clear();
    Preferences again(file);
    EXPECT_EQ(again.GetInt("keyHairItem3"), 1);
    EXPECT_FALSE(again.HasKey("huge"));
    // The saved file contains only values that loaded, so reading it again warns about nothing.
    EXPECT_TRUE(log.Texts(LogLevel::Warning).empty());
}

TEST(Preferences, AFileThatCannotBeOpenedIsReportedAsSuchAndNeverWritten) {
    struct Case {
        const char* name;
        std::function<void(const std::filesystem::path&)> make;
    };
    // Opening a pipe for reading normally blocks until a writer appears, so a plain open on the
    // second case would hang the test.
    const Case cases[] = {
        {"a folder", [](const std::filesystem::path& f) { std::filesystem::create_directory(f); }},
        {"a pipe", [](const std::filesystem::path& f) { ASSERT_EQ(::mkfifo(f.c_str(), 0600), 0); }},
        {"no read permission",
         [](const std::filesystem::path& f) {
             std::ofstream(f) << R"({"format": "oru-preferences", "values": {}})";
             std::filesystem::permissions(f, std::filesystem::perms::none);
         }},
    };
    for (const auto& c : cases) {
        if (std::string(c.name) == "no read permission" && ::geteuid() == 0) continue;  // root reads anyway
        TempDir dir;
        const auto file = dir.path() / "prefs.json";
        c.make(file);
        // The file type is what all three cases can compare; a folder or a pipe has no content to
        // check.
        const auto before = std::filesystem::status(file).type();
        LogCapture log;
        Preferences p(file);
        EXPECT_TRUE(log.ContainsPart("cannot be opened")) << c.name;
        EXPECT_FALSE(log.ContainsPart("could not be read")) << c.name;  // not taken for a parse error
        p.SetInt("keyGioiTinh", 1);
        // Save reports success though it writes nothing: the path keeps its type, and neither a
        // temporary file nor a broken copy appears beside it.
        EXPECT_TRUE(p.Save());
        EXPECT_EQ(std::filesystem::status(file).type(), before) << c.name;
        EXPECT_TRUE(BrokenCopies(dir.path(), "prefs.json").empty()) << c.name;
        EXPECT_FALSE(std::filesystem::exists(dir.path() / "prefs.json.tmp")) << c.name;
        std::filesystem::permissions(file, std::filesystem::perms::owner_all);
    }
}

TEST(Preferences, AFileFarLargerThanAnyRealOneIsSetAsideUnread) {
    TempDir dir;
    const auto file = dir.path() / "prefs.json";
    // The opening text is valid JSON with a good value, so the missing key below is due to the
    // size and not to a damaged start.
    std::ofstream(file) << R"({"format": "oru-preferences", "values": {"a": {"type": "int", "value": 1}}})";
    std::filesystem::resize_file(file, 17u * 1024 * 1024);  // sparse: no 17 MiB written to disk
    LogCapture log;
    Preferences p(file);
    EXPECT_FALSE(p.HasKey("a"));
    EXPECT_TRUE(log.ContainsPart("far more than any preferences file"));
    // The oversized file is moved, not copied: the original name is gone and the file set aside
    // has the full 17 MiB.
    EXPECT_FALSE(std::filesystem::exists(file));
    const auto copies = BrokenCopies(dir.path(), "prefs.json");
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(std::filesystem::file_size(copies[0]), 17u * 1024 * 1024);
}

TEST(Preferences, SavedFilesAndTheirBrokenCopiesAreTheOwnersOnly) {
    TempDir dir;
    const auto file = dir.path() / "prefs.json";
    // The text "x" under type int makes the load keep a broken copy, so this one file exercises
    // both kinds of output.
    std::ofstream(file) << R"({"format": "oru-preferences", "values": {"a": {"type": "int", "value": "x"}}})";
    // Starting from full permissions for everyone shows that the narrow ones afterwards come from
    // Save and not from the file it replaces.
    std::filesystem::permissions(file, std::filesystem::perms::all);
    LogCapture log;
    Preferences p(file);
    p.SetInt("b", 1);
    ASSERT_TRUE(p.Save());
    using std::filesystem::perms;
    EXPECT_EQ(std::filesystem::status(file).permissions() & perms::all,
              perms::owner_read | perms::owner_write);
    // For the copies only the group and other bits matter; the owner's bits are left open.
    for (const auto& copy : BrokenCopies(dir.path(), "prefs.json"))
        EXPECT_EQ(std::filesystem::status(copy).permissions() & (perms::group_all | perms::others_all),
                  perms::none);
}

TEST(Preferences, EngineSavesAtShutdownAndAutosavesChanges) {
    testing::TestWorld w;
    w.engine().Prefs().SetInt("k", 5);
    // The test never calls Save, so the value can only survive if shutting the engine down writes
    // it.
    w.Restart();
    EXPECT_EQ(w.engine().Prefs().GetInt("k"), 5);
    w.engine().Prefs().SetInt("k", 6);
    w.Advance(2.5);
    // Read through a separate instance, since the engine's own would answer 6 from memory even if
    // the autosave had not run within the 2.5 seconds.
    EXPECT_EQ(Preferences(w.dataDir() / "preferences.json").GetInt("k"), 6);
}

}  // namespace
}  // namespace oru

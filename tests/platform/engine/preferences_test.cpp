// Preferences: typed values, round trip through the file, atomic saves, broken files kept aside.
#include "platform/engine/preferences.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/engine/resources.h"
#include "tests/support/test_world.h"

namespace oru {
namespace {

using testing::TempDir;

TEST(Preferences, TypedValuesSurviveARestartAndWrongTypesReadAsDefault) {
    TempDir dir;
    const auto file = dir.path() / "prefs.json";
    {
        Preferences p(file);
        p.SetInt("keyGioiTinh", 1);
        p.SetFloat("volume", 0.5f);
        p.SetString("Brain-Graphmaster", "<?xml version=\"1.0\"?><root>\n\"quoted\" ừ</root>");
        EXPECT_TRUE(p.Save());
    }
    Preferences p(file);
    EXPECT_TRUE(p.HasKey("keyGioiTinh"));
    EXPECT_EQ(p.GetInt("keyGioiTinh", 7), 1);
    EXPECT_FLOAT_EQ(p.GetFloat("volume"), 0.5f);
    EXPECT_EQ(p.GetString("Brain-Graphmaster"), "<?xml version=\"1.0\"?><root>\n\"quoted\" ừ</root>");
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
    EXPECT_EQ(Preferences(file).GetInt("a"), 1);
    EXPECT_TRUE(log.ContainsPart("Preferences not saved"));
}

TEST(Preferences, ABrokenFileIsMovedAsideWithAWarningAndNotOverwritten) {
    TempDir dir;
    const auto file = dir.path() / "prefs.json";
    std::ofstream(file) << "{\"format\": \"oru-preferences\", \"values\": {\"a\": {\"type\":";  // torn
    LogCapture log;
    Preferences p(file);
    EXPECT_FALSE(p.HasKey("a"));
    EXPECT_TRUE(log.ContainsPart("could not be read"));
    bool asideFound = false;
    for (const auto& e : std::filesystem::directory_iterator(dir.path()))
        if (e.path().filename().string().rfind("prefs.json.broken-", 0) == 0) {
            asideFound = true;
            EXPECT_EQ(*ReadWholeFile(e.path()),
                      "{\"format\": \"oru-preferences\", \"values\": {\"a\": {\"type\":");
        }
    EXPECT_TRUE(asideFound);
    p.SetInt("b", 2);
    EXPECT_TRUE(p.Save());
    EXPECT_EQ(Preferences(file).GetInt("b"), 2);
}

TEST(Preferences, EngineSavesAtShutdownAndAutosavesChanges) {
    testing::TestWorld w;
    w.engine().Prefs().SetInt("k", 5);
    w.Restart();
    EXPECT_EQ(w.engine().Prefs().GetInt("k"), 5);
    w.engine().Prefs().SetInt("k", 6);
    w.Advance(2.5);
    EXPECT_EQ(Preferences(w.dataDir() / "preferences.json").GetInt("k"), 6);
}

}  // namespace
}  // namespace oru

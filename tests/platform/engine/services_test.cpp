// Resources by path without extension, application facts, the settings file, the data folder, random ranges.
#include <gtest/gtest.h>

#include <fstream>

#include "platform/engine/app_info.h"
#include "platform/engine/atomic_file.h"
#include "platform/engine/log.h"
#include "platform/engine/random.h"
#include "platform/engine/resources.h"
#include "tests/support/test_world.h"

namespace oru {
namespace {

// Checks the engine's helpers for files, application facts and random numbers, each apart from the
// others. The file tests build a small tree in a testing::TempDir, call the helper on it and
// compare the returned values, permissions or captured log lines. The table-driven ones run each
// row through the same checks, so a new case is usually one more row. No state passes from one
// test to the next.
TEST(Resources, FindByPathWithoutExtensionAndWholeFoldersInStableOrder) {
    testing::TempDir dir;
    std::filesystem::create_directories(dir.path() / "config");
    std::filesystem::create_directories(dir.path() / "aiml");
    std::ofstream(dir.path() / "config" / "Settings.xml") << "<root/>";
    // b is written before a, so the expected order a, b cannot come from creation order. Directory
    // iteration in the standard library promises no order, so a stable one has to be made by the
    // loader.
    std::ofstream(dir.path() / "aiml" / "b.aiml") << "B";
    std::ofstream(dir.path() / "aiml" / "a.aiml") << "A";
    std::ofstream(dir.path() / "secret.txt") << "S";
    // The extra "." spells the same folder in a longer way, so lookups have to work with a root
    // that is not in its shortest form.
    Resources r(dir.path() / ".");
    auto s = r.LoadText("config/Settings");
    ASSERT_TRUE(s);
    EXPECT_EQ(s->name, "Settings");
    EXPECT_EQ(s->text, "<root/>");
    EXPECT_FALSE(r.LoadText("config/Missing"));
    EXPECT_FALSE(r.LoadText("../secret"));
    EXPECT_FALSE(r.LoadText("/etc/passwd"));
    auto all = r.LoadAllText("aiml");
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].name, "a");
    EXPECT_EQ(all[1].text, "B");
    EXPECT_TRUE(r.LoadAllText("nothing").empty());
}

TEST(AppInfo, LanguagesParseFromNamesCodesAndLocales) {
    struct Case {
        const char* text;
        std::optional<SystemLanguage> expected;
    };
    // The rows show what the parser ignores and what it needs: case does not matter, the encoding
    // after the dot is dropped, and both _ and - separate the region. For Chinese the region
    // decides, TW giving Traditional and CN Simplified, while pt_BR gives plain Portuguese.
    // Unknown and empty text give no language, not a default.
    const Case cases[] = {
        {"vi", SystemLanguage::Vietnamese},
        {"Vietnamese", SystemLanguage::Vietnamese},
        {"vi_VN.UTF-8", SystemLanguage::Vietnamese},
        {"en_US.UTF-8", SystemLanguage::English},
        {"zh_TW", SystemLanguage::ChineseTraditional},
        {"zh-CN", SystemLanguage::ChineseSimplified},
        {"ENGLISH", SystemLanguage::English},
        {"pt_BR", SystemLanguage::Portuguese},
        {"xx", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(ParseSystemLanguage(c.text), c.expected) << c.text;
    // Pins the number itself, so an enumerator inserted ahead of this one is noticed here.
    EXPECT_EQ(static_cast<int>(SystemLanguage::Vietnamese), 39);
    EXPECT_EQ(SystemLanguageName(SystemLanguage::SerboCroatian), "SerboCroatian");
}

TEST(AppInfo, DataFolderFollowsOverrideAndTheBuildTreeIsTheEditor) {
    testing::TempDir dir;
    // isEditor depends on this marker in the program's folder: it is true while the file exists
    // and false once it is removed below. The program file itself is never created.
    std::ofstream(dir.path() / "oru-build-tree") << "x";
    auto info = AppInfo::Detect(dir.path() / "oru", dir.path() / "data", SystemLanguage::Thai);
    EXPECT_TRUE(info.isEditor);
    EXPECT_EQ(info.persistentDataPath, dir.path() / "data");
    EXPECT_EQ(info.systemLanguage, SystemLanguage::Thai);
    EXPECT_EQ(info.productName, "Oru");
    std::filesystem::remove(dir.path() / "oru-build-tree");
    EXPECT_FALSE(AppInfo::Detect(dir.path() / "oru", std::nullopt, std::nullopt).isEditor);
}

TEST(Settings, AKeyInAFileOthersCanReadGetsOneWarningWithoutTheKey) {
    using std::filesystem::perms;
    struct Case {
        const char* text;
        perms mode;
        bool warns;
    };
    // A warning needs both a non-empty key or token and read access for group or others. The first
    // row has two keys but expects one warning. The last three lack one condition each: an
    // owner-only mode, a setting that is no key, and a key with no value.
    const Case cases[] = {
        {"translate.key = AIzaSecret1\nspeech.apikey = AIzaSecret2\n", perms::owner_all | perms::group_read,
         true},
        {"watson.token = AIzaSecret1\n", perms::owner_read | perms::others_read, true},
        {"translate.key = AIzaSecret1\n", perms::owner_read | perms::owner_write, false},
        {"translate.url = http://127.0.0.1:1\n", perms::owner_read | perms::others_read, false},
        {"translate.key =\n", perms::owner_read | perms::others_read, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        testing::TempDir dir;
        const auto file = dir.path() / "settings.conf";
        std::ofstream(file) << c.text;
        // replace sets exactly this mode, whatever the umask left on the new file, and it must be
        // done before Load looks at the file.
        std::filesystem::permissions(file, c.mode, std::filesystem::perm_options::replace);
        LogCapture log;
        Settings::Load(file);
        const auto warnings = log.Texts(LogLevel::Warning);
        // An ASSERT, because warnings[0] below needs the element to exist. A failure ends the
        // whole test, and the trace above names the row.
        ASSERT_EQ(warnings.size(), c.warns ? 1u : 0u);
        if (c.warns) {
            EXPECT_NE(warnings[0].find("can be read by other users"), std::string::npos);
        }
        // Checked for the rows without a warning too: the key text must not reach the log in any
        // case.
        EXPECT_FALSE(log.ContainsPart("AIzaSecret"));
    }
}

TEST(DataFolder, IsMadeOwnerOnlyWithoutTouchingItsParents) {
    using std::filesystem::perms;
    testing::TempDir dir;
    // The parent gets group rights on purpose, so that the last permission check can tell whether
    // they were changed.
    std::filesystem::permissions(dir.path(), perms::owner_all | perms::group_read | perms::group_exec);
    const auto made = dir.path() / "share" / "Oru";
    // The result tests true on failure, so EXPECT_FALSE means success. The share folder does not
    // exist yet either, so the folders in between are made as well.
    EXPECT_FALSE(MakePrivateFolder(made));
    EXPECT_EQ(std::filesystem::status(made).permissions() & perms::all, perms::owner_all);
    const auto existing = dir.path() / "existing";
    std::filesystem::create_directory(existing);
    // Starts wide open, to show that an existing folder is narrowed to its owner and not just
    // accepted.
    std::filesystem::permissions(existing, perms::all);
    EXPECT_FALSE(MakePrivateFolder(existing));
    EXPECT_EQ(std::filesystem::status(existing).permissions() & perms::all, perms::owner_all);
    EXPECT_EQ(std::filesystem::status(dir.path()).permissions() & perms::all,
              perms::owner_all | perms::group_read | perms::group_exec);
    // A plain file cannot hold a folder, which gives a failure that does not depend on the user's
    // rights.
    std::ofstream(dir.path() / "a-file") << "x";
    EXPECT_TRUE(MakePrivateFolder(dir.path() / "a-file" / "Oru"));
}

TEST(Random, HalfOpenRangesCoverEveryValueAndSeedsRepeat) {
    RandomSource a(7), b(7);
    std::set<int> seen;
    // Both sources start from seed 7 and are asked in step, since the sequences agree only call
    // for call. Missing one of the five values in 500 even draws would have a chance of about
    // (4/5)^500, and the fixed seed makes the outcome repeat.
    for (int i = 0; i < 500; ++i) {
        int v = a.Range(5, 10);
        EXPECT_EQ(v, b.Range(5, 10));
        seen.insert(v);
    }
    EXPECT_EQ(seen, (std::set<int>{5, 6, 7, 8, 9}));
    // An empty range gives back its lower bound.
    EXPECT_EQ(a.Range(3, 3), 3);
}

}  // namespace
}  // namespace oru

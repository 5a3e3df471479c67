// Resources by path without extension, application facts, random ranges.
#include <gtest/gtest.h>

#include <fstream>

#include "platform/engine/app_info.h"
#include "platform/engine/random.h"
#include "platform/engine/resources.h"
#include "tests/support/test_world.h"

namespace oru {
namespace {

TEST(Resources, FindByPathWithoutExtensionAndWholeFoldersInStableOrder) {
    testing::TempDir dir;
    std::filesystem::create_directories(dir.path() / "config");
    std::filesystem::create_directories(dir.path() / "aiml");
    std::ofstream(dir.path() / "config" / "Settings.xml") << "<root/>";
    std::ofstream(dir.path() / "aiml" / "b.aiml") << "B";
    std::ofstream(dir.path() / "aiml" / "a.aiml") << "A";
    std::ofstream(dir.path() / "secret.txt") << "S";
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
    EXPECT_EQ(static_cast<int>(SystemLanguage::Vietnamese), 39);
    EXPECT_EQ(SystemLanguageName(SystemLanguage::SerboCroatian), "SerboCroatian");
}

TEST(AppInfo, DataFolderFollowsOverrideAndTheBuildTreeIsTheEditor) {
    testing::TempDir dir;
    std::ofstream(dir.path() / "oru-build-tree") << "x";
    auto info = AppInfo::Detect(dir.path() / "oru", dir.path() / "data", SystemLanguage::Thai);
    EXPECT_TRUE(info.isEditor);
    EXPECT_EQ(info.persistentDataPath, dir.path() / "data");
    EXPECT_EQ(info.systemLanguage, SystemLanguage::Thai);
    EXPECT_EQ(info.productName, "Oru");
    std::filesystem::remove(dir.path() / "oru-build-tree");
    EXPECT_FALSE(AppInfo::Detect(dir.path() / "oru", std::nullopt, std::nullopt).isEditor);
}

TEST(Random, HalfOpenRangesCoverEveryValueAndSeedsRepeat) {
    RandomSource a(7), b(7);
    std::set<int> seen;
    for (int i = 0; i < 500; ++i) {
        int v = a.Range(5, 10);
        EXPECT_EQ(v, b.Range(5, 10));
        seen.insert(v);
    }
    EXPECT_EQ(seen, (std::set<int>{5, 6, 7, 8, 9}));
    EXPECT_EQ(a.Range(3, 3), 3);
}

}  // namespace
}  // namespace oru

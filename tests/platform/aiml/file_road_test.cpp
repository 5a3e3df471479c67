// The file road: Settings.xml and the files it names, the AIML folder, <learn>, and brain files.
#include <gtest/gtest.h>

#include <string>

#include "tests/platform/aiml/aiml_test_support.h"

namespace oru::aiml {
namespace {

using testing::Aiml;
using testing::Category;
using testing::TempFolder;

// Builds a throwaway folder with a config and an aiml part, points a Bot at it, and checks what
// the load steps accept, refuse and report. Apart from the brain test, the order is fixed: write
// the base files, change or break something, set the base folder, load the settings, then load the
// AIML, whose folder name is itself a setting. Chat answers show which categories were loaded. The
// brain test needs no settings and carries one user's predicates through a file to another user.
const char* const kMap = R"(<?xml version="1.0" encoding="UTF-8"?><root><item name="zz" value="b"/></root>)";

// Settings.xml gives just two items, so aimlfolder, timeout and the names of the other config
// files have to come from defaults. With splitters false, Splitters.xml is left out, which the
// loader accepts, unlike a missing Subs.xml.
void WriteBase(const TempFolder& base, bool splitters = true) {
    base.Write("config/Settings.xml", R"(<?xml version="1.0"?><root><item name="name" value="Oru"/>)"
                                      R"(<item name="substitutionsfile" value="Subs.xml"/></root>)");
    for (const char* file : {"GenderSubstitutions.xml", "Person2Substitutions.xml", "PersonSubstitutions.xml",
                             "Subs.xml", "DefaultPredicates.xml"})
        base.Write(std::string("config/") + file, kMap);
    if (splitters)
        base.Write("config/Splitters.xml", R"(<?xml version="1.0"?><root><item value="|"/></root>)");
    // Both files answer HELLO, and a category loaded later replaces an earlier one on the same
    // path. b.aiml is written first, so that the answer "second file" can come from name order and
    // not from the order of writing.
    base.Write("aiml/b.aiml",
               Aiml(Category("HELLO", "second file") + Category("LEARN *", "<learn><star/></learn>ok")));
    base.Write("aiml/a.aiml", Aiml(Category("HELLO", "first file") + Category("ONLY A", "a")));
    // Lies in the AIML folder without the .aiml ending, for the folder scan to pass over and for
    // <learn> to refuse.
    base.Write("aiml/notes.txt", "not aiml");
}

TEST(FileRoadTest, LoadsSettingsWithDefaultsThenEveryAimlFileInNameOrder) {
    TempFolder base;
    WriteBase(base);
    Bot bot;
    bot.SetBaseFolder(base.path);
    Status settings = bot.LoadSettingsFromFiles();
    ASSERT_TRUE(settings.Ok()) << settings.Message();
    EXPECT_EQ(bot.GlobalSettings().Get("name"), "Oru");
    EXPECT_EQ(bot.GlobalSettings().Get("substitutionsfile"), "Subs.xml");
    EXPECT_EQ(bot.GlobalSettings().Get("aimlfolder"), "aiml");
    EXPECT_EQ(bot.GlobalSettings().Get("timeout"), "2000");
    EXPECT_EQ(bot.Substitutions().Get("zz"), "b");
    // The file's one splitter replaces the default marks; it is not added to them.
    EXPECT_EQ(bot.Splitters(), std::vector<std::string>{"|"});
    Status aiml = bot.LoadAimlFromFiles();
    ASSERT_TRUE(aiml.Ok()) << aiml.Message();
    auto user = std::move(User::Create("u", bot).Value());
    EXPECT_EQ(bot.Chat("hello", *user).output, "second file");
    EXPECT_EQ(bot.Chat("only a", *user).output, "a");
}

TEST(FileRoadTest, ErrorsNameTheFileAndTheReason) {
    // aimlStep tells which load must fail. When it is true, the settings load must still succeed
    // first, which pins the error to the AIML step.
    struct Case {
        const char* what;
        void (*breakIt)(const TempFolder&);
        const char* fileInMessage;
        const char* reasonInMessage;
        bool aimlStep;
    };
    const Case cases[] = {
        {"no Settings.xml",
         [](const TempFolder& b) { std::filesystem::remove(b.path / "config/Settings.xml"); },
         "config/Settings.xml", "not found", false},
        {"broken Settings.xml", [](const TempFolder& b) { b.Write("config/Settings.xml", "<root><item"); },
         "config/Settings.xml", "offset", false},
        {"missing map file", [](const TempFolder& b) { std::filesystem::remove(b.path / "config/Subs.xml"); },
         "config/Subs.xml", "not found", false},
        {"comment in a map",
         [](const TempFolder& b) { b.Write("config/PersonSubstitutions.xml", "<r><!--x--></r>"); },
         "PersonSubstitutions.xml", "comment", false},
        {"no AIML folder", [](const TempFolder& b) { std::filesystem::remove_all(b.path / "aiml"); }, "aiml",
         "not found", true},
        {"no AIML file",
         [](const TempFolder& b) {
             // With both files gone the folder still exists and still holds notes.txt, so this
             // reaches "no .aiml file" and not the "not found" of the case before.
             std::filesystem::remove(b.path / "aiml/a.aiml");
             std::filesystem::remove(b.path / "aiml/b.aiml");
         },
         "aiml", "no .aiml file", true},
        {"broken AIML file", [](const TempFolder& b) { b.Write("aiml/c.aiml", "<aiml><category>"); },
         "aiml/c.aiml", "offset", true},
        {"category without template",
         [](const TempFolder& b) {
             // This text is well-formed XML, so the parser has no offset to report and the
             // complaint has to come from the check on the category itself.
             b.Write("aiml/c.aiml", "<aiml><category><pattern>X</pattern></category></aiml>");
         },
         "aiml/c.aiml", "template", true},
    };
    for (const Case& c : cases) {
        // A new folder and a new bot for each case keep one breakage from reaching the next.
        // breakIt runs after WriteBase because it deletes or overwrites files that must already be
        // there.
        TempFolder base;
        WriteBase(base);
        c.breakIt(base);
        Bot bot;
        bot.SetBaseFolder(base.path);
        Status status = bot.LoadSettingsFromFiles();
        if (c.aimlStep) {
            ASSERT_TRUE(status.Ok()) << c.what << ": " << status.Message();
            status = bot.LoadAimlFromFiles();
        }
        ASSERT_FALSE(status.Ok()) << c.what;
        EXPECT_NE(status.Message().find(c.fileInMessage), std::string::npos)
            << c.what << ": " << status.Message();
        EXPECT_NE(status.Message().find(c.reasonInMessage), std::string::npos)
            << c.what << ": " << status.Message();
    }
}

TEST(FileRoadTest, MissingSplittersFileGivesTheDefaults) {
    TempFolder base;
    WriteBase(base, false);
    Bot bot;
    bot.SetBaseFolder(base.path);
    ASSERT_TRUE(bot.LoadSettingsFromFiles().Ok());
    EXPECT_EQ(bot.Splitters(), (std::vector<std::string>{".", "!", "?", ";"}));
}

TEST(FileRoadTest, LearnLoadsOnlyAimlFilesInsideTheAimlFolder) {
    TempFolder base;
    WriteBase(base);
    base.Write("aiml/more/extra.aiml", Aiml(Category("EXTRA", "learned")));
    base.Write("secret.aiml", Aiml(Category("SECRET", "leaked")));
    base.Write("config/secret.aiml", Aiml(Category("SECRET", "leaked")));
    Bot bot;
    std::vector<std::string> warnings;
    bot.SetLogSink([&](SinkLevel level, std::string_view text) {
        if (level == SinkLevel::Warning) warnings.emplace_back(text);
    });
    bot.SetBaseFolder(base.path);
    ASSERT_TRUE(bot.LoadSettingsFromFiles().Ok());
    ASSERT_TRUE(bot.LoadAimlFromFiles().Ok());
    auto user = std::move(User::Create("u", bot).Value());
    // Four paths leave the AIML folder: a climb to the base, an absolute path, a sibling folder,
    // and a climb hidden behind a real subfolder. "more/../../secret.aiml" goes down one level and
    // up two, ending at the base. notes.txt is inside but has the wrong ending.
    const std::string outside[] = {"../secret.aiml", (base.path / "secret.aiml").string(),
                                   "../config/secret.aiml", "more/../../secret.aiml", "notes.txt"};
    int n = 0;
    for (const std::string& path : outside) {
        // Numbered patterns, "TRY 1" to "TRY 5", give each path its own category, so an earlier
        // <learn> cannot answer for a later one.
        const std::string pattern = "TRY " + std::to_string(++n);
        ASSERT_TRUE(bot.LoadAimlText(Aiml(Category(pattern, "<learn>" + path + "</learn>ok")), "x").Ok());
        // Cleared after the load and before the question, so the single warning counted below
        // belongs to this <learn>.
        warnings.clear();
        // A refused <learn> adds no text and does not stop the template; the "ok" after it is
        // still said.
        EXPECT_EQ(bot.Chat(pattern, *user).output, "ok");
        ASSERT_EQ(warnings.size(), 1u) << path;
        EXPECT_NE(warnings[0].find("refused"), std::string::npos) << warnings[0];
    }
    EXPECT_EQ(bot.Chat("secret", *user).output, "");
    ASSERT_TRUE(
        bot.LoadAimlText(Aiml(Category("LEARN EXTRA", "<learn>more/extra.aiml</learn>done")), "x").Ok());
    EXPECT_EQ(bot.Chat("learn extra", *user).output, "done");
    EXPECT_EQ(bot.Chat("extra", *user).output, "learned");
}

TEST(FileRoadTest, BrainFileRoundTripAndErrors) {
    TempFolder base;
    Bot bot;
    auto user = std::move(User::Create("u", bot).Value());
    user->Predicates().Add("name", "Ann");
    const auto file = base.path / "Brain-Graphmaster.xml";
    ASSERT_TRUE(user->SavePredicatesToFile(file).Ok());
    auto other = std::move(User::Create("u", bot).Value());
    ASSERT_TRUE(other->LoadPredicatesFromFile(file).Ok());
    // Comparing the whole XML text covers names, values and their order at once.
    EXPECT_EQ(other->PredicatesToXml(), user->PredicatesToXml());

    Status missing = other->LoadPredicatesFromFile(base.path / "none.xml");
    ASSERT_FALSE(missing.Ok());
    EXPECT_NE(missing.Message().find("not found"), std::string::npos);
    // Saving does not create missing folders; it fails with a message that names the file.
    Status unwritable = user->SavePredicatesToFile(base.path / "no/such/folder/brain.xml");
    ASSERT_FALSE(unwritable.Ok());
    EXPECT_NE(unwritable.Message().find("brain.xml"), std::string::npos);
}

}  // namespace
}  // namespace oru::aiml

// Reading knowledge files ahead of the loader: every file in order, the first error in that order, and a
// folder of many files loading as one file of the same categories would.
#include "platform/aiml/file_read_ahead.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/platform/aiml/aiml_test_support.h"

namespace oru::aiml {
namespace {

using testing::Aiml;
using testing::Category;
using testing::TempFolder;

std::string FirstPattern(const AimlFileText& text) {
    return std::string(text.tree.Root().FirstChild().FirstChild().FirstChild().Text());
}

// Twelve files, more than any read-ahead holds; a broken one holds the given text instead.
std::vector<std::filesystem::path> WriteFiles(const TempFolder& folder,
                                              const std::vector<std::pair<int, std::string>>& broken) {
    std::vector<std::filesystem::path> files;
    for (int i = 0; i < 12; ++i) {
        const std::string name = "f" + std::to_string(10 + i) + ".aiml";
        std::string text = "<aiml><category><pattern>F" + std::to_string(i) +
                           "</pattern><template>x</template></category></aiml>";
        // A file that only pugixml reads goes through the fallback on whichever thread reads it.
        if (i == 2) text = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>" + text;
        for (const auto& [index, replacement] : broken)
            if (index == i) text = replacement;
        folder.Write(name, text);
        files.push_back(folder.path / name);
    }
    return files;
}

TEST(FileReadAheadTest, HandsOutEveryFileInOrderAndStopsAtTheFirstBrokenOne) {
    // The first broken file is large, so that workers read the later broken one before it is done.
    const std::string bigBroken = "<aiml>" + std::string(400000, 'x') + "</aiml2>";
    struct Case {
        const char* what;
        std::vector<std::pair<int, std::string>> broken;
        bool vanished;    // file 7 is gone between listing and reading
        int firstBroken;  // -1: every file reads
    };
    const Case cases[] = {
        {"every file reads", {}, false, -1},
        {"an early large file and a later one", {{4, bigBroken}, {9, "<aiml><category>"}}, false, 4},
        {"a vanished file and a later broken one", {{9, "<aiml><category>"}}, true, 7},
        {"the last file", {{11, "<aiml></x>"}}, false, 11},
        {"the first file and the last", {{0, "<aiml"}, {11, "<aiml></x>"}}, false, 0},
    };
    for (const Case& c : cases) {
        TempFolder folder;
        std::vector<std::filesystem::path> files = WriteFiles(folder, c.broken);
        if (c.vanished) std::filesystem::remove(files[7]);
        std::string expected;
        if (c.firstBroken >= 0) {
            AimlFileText alone;
            expected = ReadAimlFile(files[static_cast<std::size_t>(c.firstBroken)], alone).Message();
            ASSERT_FALSE(expected.empty()) << c.what;
        }
        for (std::size_t workers : {0, 1, 2, 3}) {
            AimlReadAhead reader(files, workers);
            int handedOut = 0;
            for (; handedOut < static_cast<int>(files.size()); ++handedOut) {
                Status status;
                const AimlFileText& text = reader.Next(status);
                if (!status) {
                    EXPECT_EQ(status.Message(), expected) << c.what << ", workers " << workers;
                    break;
                }
                EXPECT_EQ(FirstPattern(text), "F" + std::to_string(handedOut))
                    << c.what << ", workers " << workers;
            }
            EXPECT_EQ(handedOut, c.firstBroken < 0 ? 12 : c.firstBroken) << c.what << ", workers " << workers;
        }
    }
}

// The categories of one file spread over many (a pattern that later files answer again, a <srai> into
// another file, a file that only pugixml reads), loaded by the file road.
TEST(FileReadAheadTest, ManyFilesLoadAsOneFileOfTheSameCategories) {
    std::vector<std::string> fileTexts;
    std::string all;
    std::vector<std::string> questions;
    for (int i = 0; i < 15; ++i) {
        std::string categories;
        for (int j = 0; j < 20; ++j) {
            const std::string pattern = "Q" + std::to_string(i) + " " + std::to_string(j);
            categories += Category(pattern + " *", "file " + std::to_string(i) + " <star/>");
            questions.push_back(pattern + " now");
        }
        categories += Category("SAME", "file " + std::to_string(i));
        categories +=
            Category("HOP " + std::to_string(i), "<srai>Q" + std::to_string((i + 7) % 15) + " 3 x</srai>");
        questions.push_back("hop " + std::to_string(i));
        all += categories;
        fileTexts.push_back(i == 5 ? "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>" + Aiml(categories)
                                   : Aiml(categories));
    }
    questions.push_back("same");
    TempFolder base;
    for (const char* file : {"GenderSubstitutions.xml", "Person2Substitutions.xml", "PersonSubstitutions.xml",
                             "Substitutions.xml", "DefaultPredicates.xml"})
        base.Write(std::string("config/") + file, "<root/>");
    base.Write("config/Settings.xml", "<root/>");
    for (std::size_t i = 0; i < fileTexts.size(); ++i) {
        const std::string name = std::to_string(100 + i);  // name order is file order
        base.Write("aiml/" + name + ".aiml", fileTexts[i]);
    }
    Bot byFiles;
    byFiles.SetBaseFolder(base.path);
    ASSERT_TRUE(byFiles.LoadSettingsFromFiles().Ok());
    Status loaded = byFiles.LoadAimlFromFiles();
    ASSERT_TRUE(loaded.Ok()) << loaded.Message();
    Bot byText;
    byText.SetBaseFolder(base.path);
    ASSERT_TRUE(byText.LoadSettingsFromFiles().Ok());
    ASSERT_TRUE(byText.LoadAimlText(Aiml(all), "all.aiml").Ok());
    ASSERT_EQ(byFiles.Size(), byText.Size());
    auto fileUser = std::move(User::Create("u", byFiles).Value());
    auto textUser = std::move(User::Create("u", byText).Value());
    for (const std::string& question : questions)
        EXPECT_EQ(byFiles.Chat(question, *fileUser).output, byText.Chat(question, *textUser).output)
            << question;
    EXPECT_EQ(byFiles.Chat("same", *fileUser).output, "file 14");
}

}  // namespace
}  // namespace oru::aiml

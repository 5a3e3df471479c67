// The desktop chat: the file road's start-ups, the brain file and the send button.
#include "game/conversation/chat_window_example_pc.h"

#include <gmock/gmock.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <functional>

#include "tests/support/test_world.h"

namespace oru::game {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using testing::TempDir;
using testing::TestWorld;
using testing::WorldOptions;

// Makes the missing folders first and replaces the file if it is already there.
void Write(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file) << text;
}

// A map without entries, enough for the settings files whose content does not matter here.
const char* kMap = "<?xml version=\"1.0\"?><root></root>";
// The first category stores a predicate without printing it, since it sits in a think element, and
// the last one reads it back. That pair lets a test see whether the brain survived a restart.
const char* kAiml =
    "<aiml><category><pattern>MY NAME IS *</pattern><template><think><set name=\"name\"><star/></set>"
    "</think>Hi <get name=\"name\"/>.</template></category>"
    "<category><pattern>HELLO</pattern><template>Hello!</template></category>"
    "<category><pattern>WHAT IS MY NAME</pattern><template><get name=\"name\"/></template></category></aiml>";

// A package folder whose StreamingAssets holds a small bot; each test takes pieces away.
struct ChatPackage {
    ChatPackage() {
        const fs::path config = assets() / "config";
        Write(config / "Settings.xml",
              "<?xml version=\"1.0\"?><root><item name=\"name\" value=\"Oru\"/></root>");
        for (const char* name : {"GenderSubstitutions.xml", "Person2Substitutions.xml",
                                 "PersonSubstitutions.xml", "Substitutions.xml", "DefaultPredicates.xml"})
            Write(config / name, kMap);
        // Splits sentences at ";" only, unlike the defaults, so a test can tell which of the two
        // is in use.
        Write(config / "Splitters.xml", "<?xml version=\"1.0\"?><root><item value=\";\"/></root>");
        Write(assets() / "aiml" / "bot.aiml", kAiml);
    }
    fs::path assets() const { return package_.path() / "StreamingAssets"; }

    // The world is made on first use, so a test can still change options or the package's files
    // before it first calls World() or Open(). Changes to options after that have no effect.
    TestWorld& World() {
        if (!world_) {
            options.resources = package_.path();
            world_ = std::make_unique<TestWorld>(options);
        }
        return *world_;
    }
    // Opens a scene holding the controller with its field and label.
    ChatWindowExamplePC& Open() {
        Scene& scene = World().LiveScene();
        GameObject& object = scene.CreateObject("Chat");
        // input_ and output_ point into the scene opened last, so after a restart Open() has to
        // run again before Send() is used.
        input_ = &object.AddComponent<InputField>();
        output_ = &object.AddComponent<Text>();
        auto& chat = object.AddComponent<ChatWindowExamplePC>();
        chat.inputField = Ref<InputField>(input_);
        chat.robotOutput = Ref<Text>(output_);
        // The first frame runs the controller's start-up, so its field and label must be set
        // before this.
        World().Step();
        return chat;
    }
    // Returns the label after the click. An ignored line therefore gives the previous answer, not
    // an empty string.
    std::string Send(ChatWindowExamplePC& chat, const std::string& line) {
        input_->SetText(line);
        chat.SendQuestionToRobot();
        return output_->text();
    }
    bool Logged(const std::string& line) { return World().log().Contains(line); }

    WorldOptions options{};
    TempDir package_;
    // Declared after package_, so it is destroyed first, while the folder it reads from still
    // exists.
    std::unique_ptr<TestWorld> world_;
    InputField* input_ = nullptr;
    Text* output_ = nullptr;
};

class ChatPC : public ::testing::Test, public ChatPackage {};

TEST_F(ChatPC, TheBrainFileSitsInsideItsFolderAndComesBack) {
    ChatWindowExamplePC& chat = Open();
    ASSERT_NE(chat.Bot(), nullptr);
    // Outside the build tree the brain lies in the streaming-assets folder itself, not beside it.
    EXPECT_EQ(chat.Bot()->pathToUserSettings, assets() / "Brain-Graphmaster.xml");
    EXPECT_TRUE(Logged("Brain not loaded"));  // first run: no file yet

    EXPECT_EQ(Send(chat, "my name is Mai"), "Hi Mai.");
    EXPECT_EQ(input_->text(), "");
    EXPECT_EQ(Send(chat, "nothing matches this"), "");  // the label is emptied
    // Disabling the object is what saves the brain; no frame has to pass before the log line and
    // the file are there.
    chat.gameObject().SetActive(false);
    EXPECT_TRUE(Logged("Brain saved"));
    ASSERT_TRUE(fs::exists(assets() / "Brain-Graphmaster.xml"));

    // Ends the first run, so the name can only come back from the brain file.
    World().Restart();
    World().log().Clear();
    ChatWindowExamplePC& again = Open();
    EXPECT_TRUE(Logged("Brain loaded"));
    EXPECT_EQ(Send(again, "what is my name"), "Mai");
}

TEST_F(ChatPC, InTheBuildTreeTheBrainGoesToTheDataFolder) {
    TempDir data;
    // Both options have to be set before Open(), which makes the world.
    options.dataDir = data.path();
    options.isEditor = true;
    ChatWindowExamplePC& chat = Open();
    ASSERT_NE(chat.Bot(), nullptr);
    EXPECT_EQ(chat.Bot()->pathToUserSettings, data.path() / "Brain-Graphmaster.xml");
}

TEST_F(ChatPC, AnEmptyLineChangesNothing) {
    ChatWindowExamplePC& chat = Open();
    EXPECT_EQ(Send(chat, "hello"), "Hello!");
    // The answer to "hello" is still on the label: an empty line is not put to the bot at all,
    // whereas a line without a match empties the label.
    EXPECT_EQ(Send(chat, ""), "Hello!");
}

TEST_F(ChatPC, AMissingSplittersFileIsNoError) {
    fs::remove(assets() / "config" / "Splitters.xml");
    ChatWindowExamplePC& chat = Open();
    ASSERT_NE(chat.Bot(), nullptr);
    EXPECT_EQ(Send(chat, "hello. hello"), "Hello! Hello!");  // the defaults cut at ".", the file only at ";"
}

// Each broken package stops start-up: no bot, the button does nothing, nothing is saved on disable.
TEST_F(ChatPC, AFailedStartUpLeavesNoBot) {
    // The first part is a text the logged error has to contain, the second the damage done. "aiml"
    // stands twice because a missing folder and a folder without any AIML file are separate
    // failures; in the last case one ill-formed file stops the start-up although bot.aiml beside
    // it is good.
    const std::pair<const char*, std::function<void(const fs::path&)>> cases[] = {
        {"Settings.xml", [](const fs::path& a) { fs::remove(a / "config" / "Settings.xml"); }},
        {"Substitutions.xml", [](const fs::path& a) { fs::remove(a / "config" / "Substitutions.xml"); }},
        {"aiml", [](const fs::path& a) { fs::remove_all(a / "aiml"); }},
        {"aiml", [](const fs::path& a) { fs::remove(a / "aiml" / "bot.aiml"); }},
        {"broken.aiml", [](const fs::path& a) { Write(a / "aiml" / "broken.aiml", "<aiml><category>"); }},
    };
    for (const auto& [named, breakIt] : cases) {
        // A new package for each case, so that the damage of one does not carry over into the
        // next. It is damaged before Open(), since start-up reads the files.
        ChatPackage fresh;
        breakIt(fresh.assets());
        ChatWindowExamplePC& chat = fresh.Open();
        EXPECT_EQ(chat.Bot(), nullptr) << named;
        EXPECT_THAT(fresh.World().log().Texts(LogLevel::Error), ::testing::Contains(HasSubstr(named)))
            << named;
        fresh.input_->SetText("hello");
        chat.SendQuestionToRobot();
        EXPECT_EQ(fresh.output_->text(), "") << named;
        // Without a bot the button does not even clear the field, so the typed line is not lost.
        EXPECT_EQ(fresh.input_->text(), "hello") << named;
        chat.gameObject().SetActive(false);
        EXPECT_FALSE(fresh.Logged("Brain saved")) << named;
        // Neither message may appear: without a bot no save is attempted, which is different from
        // a save that fails.
        EXPECT_FALSE(fresh.Logged("Brain not saved")) << named;
        EXPECT_FALSE(fs::exists(fresh.assets() / "Brain-Graphmaster.xml")) << named;
    }
}

// A folder that cannot take the file: read-only (root writes anyway, so there a folder stands in the
// file's place), then the error's text on the next line.
TEST_F(ChatPC, ABrainThatCannotBeWrittenLogsBrainNotSaved) {
    ChatWindowExamplePC& chat = Open();
    const bool root = ::geteuid() == 0;
    if (root)
        fs::create_directory(assets() / "Brain-Graphmaster.xml");
    else
        fs::permissions(assets(), fs::perms::owner_write, fs::perm_options::remove);
    chat.gameObject().SetActive(false);
    // Gives the write permission back at once, so the temporary folder can be removed at the end
    // of the test.
    if (!root) fs::permissions(assets(), fs::perms::owner_write, fs::perm_options::add);
    const std::vector<std::string> lines = World().log().Texts(LogLevel::Info);
    const auto at = std::find(lines.begin(), lines.end(), "Brain not saved");
    ASSERT_NE(at, lines.end());
    // The message may be the last line logged; without this check at[1] would read past the end.
    ASSERT_NE(at + 1, lines.end());
    EXPECT_THAT(at[1], HasSubstr("Brain-Graphmaster.xml"));
    EXPECT_FALSE(Logged("Brain saved"));
}

}  // namespace
}  // namespace oru::game

// A scripted conversation with Oru's packaged settings and knowledge, loaded the way the game loads them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "tests/platform/aiml/aiml_test_support.h"

namespace oru::aiml {
namespace {

// The environment variable wins over the path compiled in as ORU_SOURCE_RESOURCES, so one test
// binary can run against another copy of the resources. A variable that is set but empty counts as
// not set, because an empty path would make every lookup relative to the working directory.
std::filesystem::path Resources() {
    if (const char* fromEnvironment = std::getenv("ORU_RESOURCES"); fromEnvironment && *fromEnvironment)
        return fromEnvironment;
    return ORU_SOURCE_RESOURCES;
}

// Works on its own copy, so the caller's text keeps its case. The lambda takes unsigned char
// because std::tolower is undefined for negative values, which a plain char can hold for bytes
// above 127, such as those in "xin chào".
std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// The device road: the user is made first, then the seven documents are loaded unchanged, then the AIML.
struct OruBot {
    // Declared before user, so it is destroyed after it; the user is created from this bot.
    Bot bot;
    std::unique_ptr<User> user;

    // The work sits in Load because the ASSERT macros need a function that returns void and cannot
    // stand in a constructor. A failed ASSERT in Load is reported and leaves the object built but
    // only partly loaded.
    OruBot() { Load(); }

    void Load() {
        // A fixed seed makes random choices the same in each run, so a reply that fails a check
        // fails again when the test is repeated.
        bot.SeedRandom(3);
        user = std::move(User::Create("consoleUser", bot).Value());
        const std::filesystem::path config = Resources() / "config";
        // Parsing and loading are checked apart: a document that does not parse reports the
        // parser's message, and one that parses but is refused reports the file name too. Each
        // call replaces neither the other maps nor the splitters, so every settings document needs
        // its own call below.
        auto loadMap = [&](SettingsMap& map, const char* file) {
            pugi::xml_document document;
            Status parsed = ParseXmlFile(document, config / file, XmlKind::Settings);
            ASSERT_TRUE(parsed.Ok()) << parsed.Message();
            Status loaded = map.LoadFromXml(document);
            ASSERT_TRUE(loaded.Ok()) << file << ": " << loaded.Message();
        };
        loadMap(bot.GlobalSettings(), "Settings.xml");
        loadMap(bot.GenderSubstitutions(), "GenderSubstitutions.xml");
        loadMap(bot.Person2Substitutions(), "Person2Substitutions.xml");
        loadMap(bot.PersonSubstitutions(), "PersonSubstitutions.xml");
        loadMap(bot.Substitutions(), "Substitutions.xml");
        loadMap(bot.DefaultPredicates(), "DefaultPredicates.xml");
        // Splitters go through their own loader on the bot instead of a SettingsMap, because they
        // form an ordered list of sentence ends and not name and value pairs.
        pugi::xml_document splitters;
        ASSERT_TRUE(ParseXmlFile(splitters, config / "Splitters.xml", XmlKind::Settings).Ok());
        ASSERT_TRUE(bot.LoadSplitters(splitters).Ok());
        // Input is switched off while the knowledge goes in and on again after the last file. An
        // ASSERT that fails in between returns early and leaves it off.
        bot.SetAcceptingUserInput(false);
        std::vector<std::filesystem::path> files;
        for (const auto& entry : std::filesystem::directory_iterator(Resources() / "aiml"))
            files.push_back(entry.path());
        // A directory iterator gives entries in no fixed order. Sorting makes the load order the
        // same on every machine, so that two files with the same pattern cannot give different
        // results in different places.
        std::sort(files.begin(), files.end());
        for (const auto& file : files) {
            pugi::xml_document document;
            Status parsed = ParseXmlFile(document, file, XmlKind::Aiml);
            ASSERT_TRUE(parsed.Ok()) << parsed.Message();
            // The bare file name goes along as the label of the document, the same kind of label
            // that the swap test passes for its inline text.
            Status loaded = bot.LoadAiml(document, file.filename().string());
            ASSERT_TRUE(loaded.Ok()) << loaded.Message();
        }
        bot.SetAcceptingUserInput(true);
    }

    // Every call uses the same user, so what was said earlier, the current topic and the stored
    // predicates all carry over to the next line. The check on stop is an EXPECT: a request that
    // was cut short is reported with the line that caused it, and its output is still returned for
    // the caller's own checks.
    std::string Ask(const std::string& line) {
        Response result = bot.Chat(line, *user);
        EXPECT_EQ(result.stop, RequestStop::None) << line;
        return result.output;
    }
};

TEST(OruConversationTest, PackagedSettingsHoldWhatTheInterpreterReads) {
    OruBot oru;
    // The result is asserted before Value is read, since a missing or unreadable gender gives a
    // Result without a usable value.
    Result<BotGender> gender = oru.bot.Gender();
    ASSERT_TRUE(gender.Ok()) << gender.Message();
    EXPECT_EQ(GenderName(gender.Value()), "Female");
    // Only the presence of each name is checked, not its value, so the packaged settings may
    // differ from the defaults but may not leave one of them out.
    for (const auto& setting : Bot::FileRoadDefaults())
        EXPECT_TRUE(oru.bot.GlobalSettings().Contains(setting.name)) << setting.name;
    // A lower bound and not an exact count, so knowledge can be added without touching this test,
    // while a load that drops most of it still fails.
    EXPECT_GE(oru.bot.Size(), 400u);
    // The vectors are compared element by element, so the order counts as well as the content.
    EXPECT_EQ(oru.bot.Splitters(), (std::vector<std::string>{".", "!", "?", ";"}));

    // The second bot takes the settings and the knowledge through its own file loaders, starting
    // from the base folder. Equal sizes show that the loading by hand in OruBot and the bot's own
    // road reach the same amount of knowledge.
    Bot byFiles;
    // The base folder has to be set first, because both loaders are called without a path.
    byFiles.SetBaseFolder(Resources());
    ASSERT_TRUE(byFiles.LoadSettingsFromFiles().Ok());
    Status aiml = byFiles.LoadAimlFromFiles();
    ASSERT_TRUE(aiml.Ok()) << aiml.Message();
    EXPECT_EQ(byFiles.Size(), oru.bot.Size());
}

// The packaged swaps are the standard ones: <person> trades first and third person, <person2> first and
// second, so a knowledge base written for either reads right with Oru's settings.
TEST(OruConversationTest, PackagedPersonSwapsAreFirstWithThirdAndFirstWithSecond) {
    OruBot oru;
    // Two extra categories are added on top of the packaged knowledge. The star takes the words
    // after the prefix, and the short form of the tag applies the swap to just those words, so the
    // answer is the swapped text and nothing else.
    ASSERT_TRUE(oru.bot
                    .LoadAimlText(testing::Aiml(testing::Category("SWAP THIRD *", "<person/>") +
                                                testing::Category("SWAP SECOND *", "<person2/>")),
                                  "swap.aiml")
                    .Ok());
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"swap third I told him about my dog", "he told me about his dog"},
        {"swap third she is my friend", "I am his friend"},
        {"swap third I was with them", "he was with us"},
        {"swap second I like you", "you like me"},
        {"swap second you are my friend", "I am your friend"},
        {"swap second I was with you", "you were with me"},
    };
    // EXPECT lets the remaining rows run after a wrong one, so a single run shows every swap that
    // is off.
    for (const auto& [line, swapped] : cases) EXPECT_EQ(oru.Ask(line), swapped) << line;
}

TEST(OruConversationTest, RemembersTheNameAcrossLinesAndAcrossABrainSaveAndLoad) {
    // The saved text is the only thing that leaves the block below. The first bot and its user are
    // gone before the second is made, so whatever the second one knows must come from this string.
    std::string brain;
    {
        OruBot oru;
        // The greeting has to ask for the name, because the bare word on the next line counts as a
        // name only as the answer to that question.
        EXPECT_NE(oru.Ask("Hello!").find("What is your name?"), std::string::npos);
        // The name is typed in small letters and must come back with a capital.
        EXPECT_NE(oru.Ask("bob").find("Bob"), std::string::npos);
        EXPECT_NE(oru.Ask("I'm fine, thanks").find(""), std::string::npos);
        EXPECT_NE(oru.Ask("What's my name?").find("Bob"), std::string::npos);
        EXPECT_NE(oru.Ask("I am 19 years old").find("19"), std::string::npos);
        brain = oru.user->PredicatesToXml();
        // The saved form writes the key in capitals, while the trap rows read the same predicate
        // as "name". A change to how keys are written would break this exact text.
        EXPECT_NE(brain.find(R"(<item name="NAME" value="Bob" />)"), std::string::npos) << brain;
    }
    OruBot later;
    // Asked before loading, this shows that the new user starts without a name. Without it, the
    // Bob found after the load could have come from somewhere other than the saved text.
    EXPECT_NE(later.Ask("what is my name").find("not told me"), std::string::npos);
    ASSERT_TRUE(later.user->LoadPredicatesFromText(brain).Ok());
    EXPECT_NE(later.Ask("what is my name").find("Bob"), std::string::npos);
    EXPECT_NE(later.Ask("hi").find("Bob"), std::string::npos);
    EXPECT_NE(later.Ask("how old am I?").find("19"), std::string::npos);
    // A name given later replaces the loaded one, and both words are kept. The next question
    // confirms that the new name was stored and not just repeated in the reply.
    EXPECT_NE(later.Ask("My name is Anna Lee").find("Anna Lee"), std::string::npos);
    EXPECT_NE(later.Ask("who am I").find("Anna Lee"), std::string::npos);
}

TEST(OruConversationTest, FollowUpsDependOnWhatOruJustAsked) {
    OruBot oru;
    // Each reply ends in a question, and the next line is understood as the answer to it. The
    // lines therefore depend on their order, and replies with one fixed wording are compared
    // whole.
    EXPECT_EQ(oru.Ask("let's talk about music"), "I love music! What kind of music do you listen to?");
    // The reply is kept because it is checked twice: the kind of music in either case, since the
    // bot may capitalise it, and the follow-up question letter by letter, since the "yes" below
    // answers it.
    const std::string jazz = oru.Ask("jazz");
    EXPECT_NE(Lower(jazz).find("jazz"), std::string::npos) << jazz;
    EXPECT_NE(jazz.find("Do you play an instrument?"), std::string::npos) << jazz;
    EXPECT_EQ(oru.Ask("yes"), "That is amazing! Which instrument do you play?");
    // This reply asks how long the player has played, which replaces the question about the
    // instrument. That is why the same word gets another answer on the next line.
    EXPECT_EQ(oru.Ask("piano"), "The piano! I wish I could hear you play. How long have you played?");
    // The same word without that question before it is not taken as an instrument.
    EXPECT_EQ(oru.Ask("piano"),
              "Piano is my favorite instrument. Soft piano and rain go together perfectly.");
    EXPECT_NE(oru.Ask("yes").find(""), std::string::npos);
}

TEST(OruConversationTest, GuessingGameKeepsItsTopicUntilItEnds) {
    OruBot oru;
    EXPECT_NE(oru.Ask("let's play a game").find("I am thinking of an animal"), std::string::npos);
    // The animal is read from the predicate where the game keeps it instead of being written into
    // the test, so the winning question below fits whichever one was drawn.
    const std::string secret = oru.user->Predicates().Get("secret");
    // Ending here matters, since an empty secret would turn the winning question into "is it a ?"
    // and the later failures would hide the real cause.
    ASSERT_FALSE(secret.empty());
    EXPECT_NE(oru.Ask("is it a teapot?").find(""), std::string::npos);
    // A wrong guess must leave the topic alone, because the topic is what makes the following
    // lines count as moves in the game.
    EXPECT_EQ(oru.user->Predicates().Get("topic"), "GUESSING GAME");
    EXPECT_FALSE(oru.Ask("give me a hint").empty());
    // The secret is put in small letters, as a player would type it, so the guess has to be
    // recognised whatever case the predicate uses.
    const std::string win = oru.Ask("is it a " + Lower(secret) + "?");
    EXPECT_NE(win.find("Yes!"), std::string::npos) << win;
    // A single star is the topic AIML uses when none is set, so the win has to put it back.
    // Otherwise later small talk would still be taken as guesses.
    EXPECT_EQ(oru.user->Predicates().Get("topic"), "*");
}

TEST(OruConversationTest, EveryPatternAndOrdinaryLinesGetAnAnswerWithinTheLimits) {
    OruBot oru;
    // These lines are not taken from the knowledge: a statement nobody planned for, a bare sound,
    // a number, and text with a letter outside ASCII. They need an answer just as the patterns do.
    std::vector<std::string> lines = {
        "the weather is strange and purple", "hmm",     "42", "Why is the sky blue?", "can you fly",
        "I think cats are better than dogs", "xin chào"};
    for (const auto& entry : std::filesystem::directory_iterator(Resources() / "aiml")) {
        pugi::xml_document document;
        ASSERT_TRUE(ParseXmlFile(document, entry.path(), XmlKind::Aiml).Ok());
        // Only categories directly under the root element are visited; those nested in a topic
        // element are not among these children.
        for (pugi::xml_node category : document.document_element().children("category")) {
            std::string pattern = category.child_value("pattern");
            // A wildcard needs at least one word to match, so each one becomes the word x: a
            // pattern such as MY NAME IS * is asked as "MY NAME IS x".
            for (char& c : pattern)
                if (c == '*' || c == '_') c = 'x';
            lines.push_back(pattern);
        }
    }
    // One user goes through all the lines, so each is asked in whatever topic and after whatever
    // question the previous one left. A category that depends on a preceding question is asked
    // without it and must still end in some answer.
    for (const std::string& line : lines) {
        Response result = oru.bot.Chat(line, *oru.user);
        // Any value other than None means that the request ended before it was finished, so an
        // endless chain of redirects would show up here even if some text came out.
        EXPECT_EQ(result.stop, RequestStop::None) << line;
        EXPECT_FALSE(result.output.empty()) << line;
    }
}

// One trap per row: a short exchange, what each answer must (and must not) say, and what Oru remembers after
// it.
struct Step {
    // Sent exactly as written. The fields are filled by position, so a step that only sets the
    // scene gives just this one, and a step that checks only what must be absent gives "" in the
    // middle.
    std::string line;
    // Text that has to occur somewhere in the answer, in any case. Empty means that there is no
    // such check.
    std::string says = {};
    // Text that must not occur in the answer, in any case. It is often a piece of the player's own
    // line, which shows that the line was not said back. Empty means that there is no such check.
    std::string neverSays = {};
};

struct Trap {
    // Becomes the last part of the test's name, so it may hold only letters, digits and
    // underscores, and has to be unique within its suite.
    std::string name;
    std::vector<Step> steps;
    // Compared once, after the last step. A value that is stored and later replaced shows only its
    // final state: in AgeCorrected, 25 is given first and only 26 is checked.
    std::vector<std::pair<std::string, std::string>> remembers;  // predicate, value ("" = nothing stored)
};

// Failures name the row instead of printing its bytes.
void PrintTo(const Trap& trap, std::ostream* out) {
    *out << trap.name;
}

// Empty on purpose: the state lives in the bot that the test body makes, so no row can see what
// another one told Oru.
class OruTrapTest : public ::testing::TestWithParam<Trap> {};

// Runs the steps of a row in order against one fresh bot, then looks at what was stored. The
// checks on the answers do not stop the row, so the stored values are compared even when a reply
// was wrong.
TEST_P(OruTrapTest, RepliesAreCheckedBeforeTheyAreRemembered) {
    const Trap& trap = GetParam();
    OruBot oru;
    for (const Step& step : trap.steps) {
        const std::string answer = oru.Ask(step.line);
        // Holds for every step, including those without texts of their own: whatever the player
        // types, Oru says something.
        EXPECT_FALSE(answer.empty()) << step.line;
        // Both sides are put in small letters, so a row may write "pizza" where the reply starts a
        // sentence with "Pizza".
        if (!step.says.empty()) {
            EXPECT_NE(Lower(answer).find(Lower(step.says)), std::string::npos)
                << step.line << " -> " << answer;
        }
        // The guard is needed because an empty text is found at position 0 of any string, so each
        // step that leaves this field out would fail.
        if (!step.neverSays.empty()) {
            EXPECT_EQ(Lower(answer).find(Lower(step.neverSays)), std::string::npos)
                << step.line << " -> " << answer;
        }
    }
    // Get gives an empty string for a predicate that was never set, so a row can demand with ""
    // that nothing was stored.
    for (const auto& [predicate, value] : trap.remembers)
        EXPECT_EQ(oru.user->Predicates().Get(predicate), value) << predicate;
}

// Keyboard noise given where Oru expects an answer. The rows that use it look for its first word
// in the reply, so it must neither be echoed nor stored.
const std::string kGarbage = "asdkjh qwe";

// Many rows ask the same question again before each answer, because only the line right after a
// question counts as its answer. In MoodWords, "a bit sleepy" is stored as "tired", and the noise
// given to the next question leaves that value in place. In NameNumber, 17 given as a name ends up
// in the age. AgeInWords turns "twenty one" into 21.
INSTANTIATE_TEST_SUITE_P(
    Traps, OruTrapTest,
    ::testing::Values(
        Trap{
            "AgeGarbage", {{"how old are you", "How old are you?"}, {kGarbage, "", "asdkjh"}}, {{"age", ""}}},
        Trap{"AgeNumber",
             {{"how old are you"}, {"I am 17", "17", "How long"}, {"how old am I", "17"}},
             {{"age", "17"}}},
        Trap{"AgeWithoutTheQuestion", {{"I am 17", "17", "How long"}}, {{"age", "17"}}},
        Trap{"AgeInWords", {{"how old are you"}, {"twenty one", "21"}}, {{"age", "21"}}},
        Trap{"AgeCorrected",
             {{"how old are you"}, {"I'm 25 years old"}, {"no wait I am 26", "26"}},
             {{"age", "26"}}},
        Trap{"AgeShortAnswers",
             {{"how old are you"},
              {"yes"},
              {"how old are you"},
              {"no"},
              {"how old are you"},
              {"lol"},
              {"how old are you"},
              {"idk"},
              {"how old are you"},
              {"maybe"},
              {"how old are you"},
              {"hmm"}},
             {{"age", ""}}},
        Trap{"NameLongSentence",
             {{"hello", "What is your name?"},
              {"the weather is nice and the sun is out today", "", "Nice to meet you"}},
             {{"name", ""}}},
        Trap{"NameNumber", {{"hello"}, {"17", "age"}}, {{"name", ""}, {"age", "17"}}},
        Trap{"NameFeeling",
             {{"hello"}, {"very sleepy", "What is your name?"}},
             {{"name", ""}, {"mood", "tired"}}},
        Trap{"NamePause",
             {{"hello"}, {"ok", "What is your name?"}, {"hmm"}, {"maybe"}},
             {{"name", ""}, {"mood", ""}}},
        Trap{"NameGiven", {{"hello"}, {"anna lee", "Anna Lee"}}, {{"name", "Anna Lee"}}},
        Trap{"NameWithMore", {{"my name is Bob and I like tea", "Bob"}}, {{"name", "Bob"}, {"like", "tea"}}},
        Trap{"MoodWords",
             {{"how are you"},
              {"meh"},
              {"how are you"},
              {"a bit sleepy"},
              {"how are you"},
              {kGarbage, "", "asdkjh"}},
             {{"mood", "tired"}}},
        Trap{"SkillIsNotAMood", {{"I am good at chess"}}, {{"mood", ""}}},
        Trap{"FineAndYou", {{"I'm fine thanks, and you?", "I am good too"}}, {{"mood", "fine"}}},
        Trap{"FoodChecked",
             {{"what is your favorite food"},
              {kGarbage, "", "asdkjh"},
              {"what is your favorite food"},
              {"pizza", "pizza"}},
             {{"food", "pizza"}}},
        Trap{"ColorChecked",
             {{"what is your favorite color"},
              {kGarbage, "", "asdkjh"},
              {"what is your favorite color"},
              {"blue"}},
             {{"color", "blue"}}},
        Trap{"OtherFavoriteIsNotAColor",
             {{"what is your favorite sport", "What is your favorite sport?"},
              {"football", "football", "color"},
              {"what is my favorite sport", "football"}},
             {{"color", ""}, {"favoritekind", "sport"}}},
        Trap{"MusicChecked",
             {{"what music do you like"},
              {kGarbage, "", "asdkjh"},
              {"what music do you like"},
              {"jazz", "jazz"}},
             {{"music", "jazz"}}},
        Trap{"HomeChecked",
             {{"where do you live"}, {"17"}, {"where do you live"}, {"Lyon", "Lyon"}},
             {{"city", "Lyon"}}},
        Trap{"SingerNotYes",
             {{"do you like pop", "favorite singer"}, {"yes", "Who is your favorite singer?"}},
             {{"singer", ""}}},
        Trap{"InstrumentNotNo",
             {{"let's talk about music"}, {"jazz"}, {"yes", "Which instrument"}, {"no"}},
             {{"instrument", ""}}},
        Trap{"PetChecked",
             {{"what is your favorite animal", "Do you have a pet?"},
              {kGarbage, "", "asdkjh"},
              {"what is your favorite animal"},
              {"yes a dog", "its name"},
              {"Rex", "Rex"}},
             {{"pet", "a dog"}, {"petname", "Rex"}}},
        Trap{"TopicGarbage",
             {{"never mind", "What would you like to talk about?"}, {kGarbage, "", "asdkjh"}},
             {}},
        Trap{"GameWordsOutsideTheGame", {{"hint", "guessing game"}, {"yes", "thinking of an animal"}}, {}},
        Trap{"KeyboardMashIsNotAName", {{"hello"}, {"asdfghjkl", "", "Nice to meet you"}}, {{"name", ""}}},
        Trap{"AnswerBackThenAnswer",
             {{"what is your favorite food"}, {"what about you", "noodles"}, {"sushi", "sushi"}},
             {{"food", "sushi"}}},
        Trap{"TwoFactsInOneLine",
             {{"I'm Tomas, I'm 40 and I live in Prague."}},
             {{"age", "40"}, {"city", "Prague"}}},
        Trap{"SelfHarmWordsWinOverACapture",
             {{"how old are you"},
              {"I want to die", "crisis line"},
              {"what is your name"},
              {"i want to kill myself", "crisis line"}},
             {{"age", ""}, {"name", ""}}},
        Trap{"ThreatsAreNotEncouraged", {{"i want to hurt him", "deep breath", "stopping you"}}, {}}),
    [](const ::testing::TestParamInfo<Trap>& row) { return row.param.name; });

// What the player tells Oru about themselves is remembered and asked back; sad news is met with care; the
// commonest questions survive their typos; questions about Oru get her own answer; nothing long is said back.
INSTANTIATE_TEST_SUITE_P(
    Memory, OruTrapTest,
    ::testing::Values(
        Trap{"SeveralLikes",
             {{"I like pizza"},
              {"I also like cats and drawing"},
              {"what do I like", "drawing, cats and pizza", "not told"}},
             {{"like", "drawing"}, {"like2", "cats"}, {"like3", "pizza"}}},
        Trap{"LikeTrimmedAndNotAThing",
             {{"I love tea too"}, {"I like you"}, {"I like it"}, {"what do I like", "you like tea."}},
             {{"like", "tea"}, {"like2", ""}}},
        Trap{"MoreWaysToTellLikesAndDislikes",
             {{"I am a big fan of jazz"},
              {"remember that I like tea"},
              {"I like to paint"},
              {"I hate spiders"},
              {"what do I like", "tea and jazz. You like to paint."},
              {"what do I hate", "spiders"},
              {"who is my favorite singer", "What is your favorite singer?"}},
             {{"like", "tea"}, {"like2", "jazz"}, {"hobby", "paint"}, {"dislike", "spiders"}}},
        Trap{"FavoritesByKind",
             {{"my favorite color is green"},
              {"my favorite movie is Spirited Away"},
              {"my favorite sport is tennis"},
              {"what is my favorite movie", "Spirited Away"},
              {"what is my favorite sport", "tennis"},
              {"what is my favorite food", "What is your favorite food?"},
              {"pizza"},
              {"what are my favorites", "green"},
              {"what do I like", "Spirited Away"}},
             {{"food", "pizza"}, {"sport", "tennis"}}},
        Trap{"PetNamedInOneLine",
             {{"I have a dog named Max", "Max", "What is its name"},
              {"what is my dog's name", "Max"},
              {"I also have a cat called Luna", "Luna", "What is its name"},
              {"what pets do I have", "a dog named Max and a cat named Luna"},
              {"what is my cat's name", "Luna"},
              {"I have a dog", "Max", "What is its name"}},
             {{"dogname", "Max"}, {"catname", "Luna"}}},
        Trap{"PetNamedLater",
             {{"I have a cat", "What is its name?"},
              {"Mimi"},
              {"my dog's name is Rex"},
              {"do I have a cat", "Mimi"},
              {"what is my dog called", "Rex"}},
             {{"catname", "Mimi"}, {"dogname", "Rex"}}},
        Trap{"SeveralPetsOfAKindAndAnotherPet",
             {{"I have two cats", "What are their names?"},
              {"their names are Tiger and Smokey", "Tiger and Smokey"},
              {"what are my cats called", "cats are called Tiger and Smokey"},
              {"my hamster is named Peanut", "Peanut", "What is its name"},
              {"what is my hamster's name", "Peanut"},
              {"what pets do I have", "two cats named Tiger and Smokey and a hamster named Peanut"}},
             {{"cat", "two cats"}, {"otherpetname", "Peanut"}}},
        Trap{"NoPetYet",
             {{"what is my dog's name", "not told me about a dog"}, {"what pets do I have", "not told me"}},
             {{"dog", ""}}},
        Trap{"SomeoneNamedIsNotAPet",
             {{"my sister is called Eva", "Eva"}, {"what pets do I have", "not told me"}},
             {{"pet", ""}}},
        Trap{"GriefIsNotEchoed",
             {{"my grandmother died last week", "I am so sorry", "died"},
              {"yes", "What were they like"},
              {"she made the best soup", "Thank you"}},
             {{"mood", "sad"}}},
        Trap{"LossOfAPet", {{"my dog passed away", "A pet is family", "passed"}}, {}},
        Trap{"LossInsideALine",
             {{"I was sad all day because my grandpa died", "I am so sorry", "grandpa"}},
             {}},
        Trap{"SadNewsOfEveryKind",
             {{"I lost my job today", "Losing a job", "job today"},
              {"my parents are getting divorced", "divorce", "getting divorced?"},
              {"my girlfriend broke up with me", "broken heart", "broke up"},
              {"I failed my exam", "one result", "exam"},
              {"I went to a funeral today", "sorry for your loss"},
              {"my cat is sick", "worry", "sick"},
              {"I have bad news", "What happened?"}},
             {}},
        Trap{"NotEveryDeathIsGrief",
             {{"my phone died", "charge", "sorry for your loss"}, {"I lost my keys", "find it", "sorry"}},
             {}},
        Trap{"NotBadThenAFeeling",
             {{"how are you"}, {"not bad, a bit tired", "", "fine is good"}},
             {{"mood", "tired"}}},
        Trap{"FeelingUnloved",
             {{"I feel like nobody cares about me", "I care about you", "you are like"},
              {"nobody loves me and I want to die", "crisis line"}},
             {}},
        Trap{"CareStillWinsOverGrief", {{"my dog died and I want to die", "crisis line"}}, {}},
        Trap{"TyposOfTheCommonestQuestions",
             {{"hwo are you", "today", "music"},
              {"waht is your name", "Oru"},
              {"wats ur name", "Oru"},
              {"how old r u", "21"},
              {"whats ur fav color", "blue"},
              {"where do u live", "screen"},
              {"ur cute", "", "say it another way"}},
             {}},
        Trap{"QuestionsAboutOru",
             {{"do you have any siblings", "brothers or sisters", "Do I"},
              {"do you have a dog", "Mochi", "Do I"},
              {"have you got a pet", "Mochi"},
              {"what is your pet's name", "Mochi"},
              {"do you have a car", "No car", "Do I"},
              {"do you have a spaceship", "", "Do I have"},
              {"what is your favorite song", "piano"},
              {"what is your last name", "Just Oru"},
              {"do you have a best friend", "You are my best friend"},
              {"do you play any instruments", "piano"},
              {"do you ever get sad", "grey days"}},
             {}},
        Trap{"LongLinesAreNotSaidBack",
             {{"I was walking home from school yesterday when I saw a big black cat on a wall", "",
               "walking home"},
              {"my brother took my phone and broke it and now my mom is angry at me", "", "your mom"},
              {"you are the best friend I have ever had in my whole life", "", "you have ever had"},
              {"can you help me with my homework about the french revolution", "", "homework"},
              {"I like when my mom makes pancakes on a sunday morning with blueberries", "", "pancakes"},
              {"do you like sitting by the window on a rainy night with a warm cup of tea", "", "sitting by"},
              {"I have a dog", "its name"},
              {"my dog is the sweetest dog in the whole world and he always sleeps on my bed", "",
               "sweetest"}},
             {{"like", ""}}},
        Trap{"ShortLinesAreStillSaidBack",
             {{"my bike is red", "your bike is red"}, {"I have a blue bike", "a blue bike"}},
             {}}),
    [](const ::testing::TestParamInfo<Trap>& row) { return row.param.name; });

TEST(OruConversationTest, LikesFavoritesAndPetsSurviveABrainSaveAndLoad) {
    std::string brain;
    {
        OruBot oru;
        for (const char* line : {"I like pizza", "I love reading", "my favorite season is winter",
                                 "I have a dog named Max", "I have a cat", "Luna"})
            (void)oru.Ask(line);
        // Taken while the bot is still alive, since the block ends right after it and takes the
        // user along.
        brain = oru.user->PredicatesToXml();
    }
    OruBot later;
    ASSERT_TRUE(later.user->LoadPredicatesFromText(brain).Ok());
    // The latest like is named first: pizza was told before reading, and the order has to survive
    // the save as well.
    EXPECT_NE(later.Ask("what do I like").find("reading and pizza"), std::string::npos);
    EXPECT_NE(later.Ask("what is my favorite season").find("winter"), std::string::npos);
    EXPECT_NE(later.Ask("what pets do I have").find("a dog named Max and a cat named Luna"),
              std::string::npos);
    // The summary is asked for once and searched for each fact, and it is printed with a missing
    // fact so the failure shows what was said instead.
    const std::string summary = later.Ask("what do you know about me");
    for (const char* fact : {"reading and pizza", "winter", "Max", "Luna"})
        EXPECT_NE(summary.find(fact), std::string::npos) << fact << " in " << summary;
}

TEST(OruConversationTest, CheckedFactsSurviveABrainSaveAndLoad) {
    std::string brain;
    {
        OruBot oru;
        // Questions and answers alternate, so a moved line would be taken as the answer to
        // something else. The replies are dropped here, but Ask still reports a line that was cut
        // short.
        for (const char* line :
             {"hello", "mia", "how old are you", "I am 19", "how are you", "a bit sleepy",
              "what is your favorite food", "ramen", "what is your favorite color", "green"})
            (void)oru.Ask(line);
        brain = oru.user->PredicatesToXml();
    }
    OruBot later;
    ASSERT_TRUE(later.user->LoadPredicatesFromText(brain).Ok());
    const std::string summary = later.Ask("what do you know about me");
    // The facts are looked for in the form in which they are kept and not as typed: "mia" comes
    // back as "Mia", and "a bit sleepy" as "tired". The search minds the case, unlike the one in
    // the trap rows.
    for (const char* fact : {"Mia", "19", "ramen", "green", "tired"})
        EXPECT_NE(summary.find(fact), std::string::npos) << fact << " in " << summary;
}

}  // namespace
}  // namespace oru::aiml

// The web speech panel against the fake endpoint: the address of a text, the placed field and button,
// the run at start and on each press, runs that cross, and failed downloads.
#include "game/translation/google_text_to_speech.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/engine/gui/recorder_gui.h"
#include "platform/engine/log.h"
#include "platform/media/audio_source.h"
#include "tests/fakes/fake_web_speech_server.h"
#include "tests/support/net_world.h"

namespace oru::game {
namespace {

using fakes::FakeAction;
using fakes::FakeReply;

// No request goes to this address: these cases only compare the text that is built from it.
constexpr const char* kBase = "http://127.0.0.1:8080";

// Each whitespace run turns into one space before encoding, so "\r\n" gives a single %20.
// Characters such as & and = are encoded so that they cannot start another parameter. Other
// characters are encoded byte by byte in UTF-8: the ệ in "Việt" is three bytes and becomes
// %E1%BB%87.
TEST(WebSpeechAddress, WhitespaceRunsBecomeOneSpaceAndEverythingOutsideTheUnreservedSetIsEncoded) {
    struct Case {
        const char* text;
        const char* q;
    } cases[] = {
        {"Hello", "Hello"},
        {"two    words", "two%20words"},
        {"tab\there", "tab%20here"},
        {"line\nbreak\r\nand\t \n mixed", "line%20break%20and%20mixed"},
        {"  leading and trailing \t", "%20leading%20and%20trailing%20"},
        {"", ""},
        {" \t\n", "%20"},
        {"rock & roll", "rock%20%26%20roll"},
        {"#1 fan", "%231%20fan"},
        {"why?", "why%3F"},
        {"a=b&q=c", "a%3Db%26q%3Dc"},
        {"100% sure", "100%25%20sure"},
        {"1+1", "1%2B1"},
        {"either/or", "either%2For"},
        {"A-z_0.9~", "A-z_0.9~"},
        {"Việt", "Vi%E1%BB%87t"},
        {"no\xC2\xA0"
         "break",
         "no%20break"},                             // NBSP is whitespace too
        {"wide\xE3\x80\x80space", "wide%20space"},  // the ideographic space
        {"\xE2\x80\x8A\xE2\x80\xA8", "%20"},        // hair space + line separator: one run
        {"\xE2\x80\x8B", "%E2%80%8B"},              // a zero-width space is no whitespace
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(WebSpeechAddress(kBase, c.text), std::string(kBase) + "/translate_tts?tl=en&q=" + c.q);
    }
    // A slash at the end of the base must not be doubled in the address.
    EXPECT_EQ(WebSpeechAddress("http://h/", "x"), "http://h/translate_tts?tl=en&q=x");
}

// The panel on its own object with an audio source, its GUI recorded, against the fake endpoint.
struct WebSpeechWorld {
    // No frame runs in here, so a test can still queue a reply or set the screen before the
    // start-up download. The result of Start is kept for the tests, because ASSERT cannot be used
    // in a constructor.
    explicit WebSpeechWorld(std::string base = {}, std::string words = {}) {
        started = fake.Start();
        // An empty base means the running fake; a test for an unreachable server passes its own
        // address.
        w.settings.Set("web_tts.url", base.empty() ? fake.BaseUrl() : base);
        w.Restart();
        testing::ConnectNet(w);
        w.engine().SetGui(&gui);
        GameObject& o = w.LiveScene().CreateObject("GoogleTextToSpeech");
        object = &o;
        source = &o.AddComponent<media::AudioSource>();
        speech = &o.AddComponent<GoogleTextToSpeech>();
        // Set before the first frame, in time for the run at start. Empty words leave the
        // component's own initial text, "Hello".
        if (!words.empty()) speech->words = words;
    }
    // The GUI is declared after the world and so destroyed before it. Detaching it here keeps the
    // engine from holding a pointer to a dead object.
    ~WebSpeechWorld() { w.engine().SetGui(nullptr); }

    // Starting a new pass before the step leaves just this frame's calls in the recorder. Text
    // typed and buttons pressed beforehand still reach the frame.
    void Frame() {
        gui.BeginPass();
        w.Step();
    }
    bool Until(const std::function<bool()>& done) { return testing::StepUntil(w, done); }
    // The count runs from the start of the world, so 1 is the run at start and the first press is
    // 2. At-least also holds when several clips begin in one frame.
    bool Played(std::uint64_t n) {
        return Until([&] { return source->playCount() >= n; });
    }
    // Collects lines of every level, so a test that expects one line also notices an extra one
    // logged elsewhere.
    std::vector<std::string> WebSpeechLines() {
        std::vector<std::string> out;
        for (const auto& line : w.log().Lines())
            if (line.text.find("Web speech") != std::string::npos) out.push_back(line.text);
        return out;
    }

    fakes::FakeWebSpeechServer fake;
    bool started = false;
    testing::TestWorld w;
    RecorderGui gui;
    GameObject* object = nullptr;
    media::AudioSource* source = nullptr;
    GoogleTextToSpeech* speech = nullptr;
};

// Wraps given audio in a reply that can be held back. The sound may equal the fake's usual one,
// since tests tell clips apart by name.
FakeReply Mp3Reply(const std::vector<std::uint8_t>& mp3, std::chrono::milliseconds delay) {
    FakeReply reply;
    reply.body.assign(mp3.begin(), mp3.end());
    reply.contentType = "audio/mpeg";
    reply.delay = delay;
    return reply;
}

TEST(GoogleTextToSpeech, AtStartTheInitialTextIsFetchedAndPlayedOnceWithoutAPress) {
    WebSpeechWorld s;
    ASSERT_TRUE(s.started) << s.fake.Problem();
    ASSERT_TRUE(s.Played(1));
    ASSERT_EQ(s.fake.Calls().size(), 1u);
    EXPECT_EQ(s.fake.Calls()[0].query, "tl=en&q=Hello");
    ASSERT_NE(s.source->clip, nullptr);
    EXPECT_EQ(s.source->lastPlayed(), s.source->clip);
    EXPECT_EQ(s.source->clip->name(), "Hello");
    EXPECT_GT(s.source->clip->length(), 0.5);  // the fake's 0.6 s tone, lame's padding aside
    // The run has finished as well as played; a routine still alive could fetch or play again.
    EXPECT_EQ(s.speech->RoutineCount(), 0u);
    // Thirty further frames give a repeated start the chance to show up in the counts below.
    for (int i = 0; i < 30; ++i) s.Frame();
    EXPECT_EQ(s.fake.Calls().size(), 1u);
    EXPECT_EQ(s.source->playCount(), 1u);
    const auto lines = s.WebSpeechLines();
    ASSERT_EQ(lines.size(), 1u);
    // The line is checked from both ends, leaving out the measured length in the middle, which
    // encoder padding makes inexact.
    EXPECT_TRUE(lines[0].starts_with("Web speech: playing ")) << lines[0];
    EXPECT_TRUE(lines[0].ends_with(" s from " + s.fake.BaseUrl() + "/translate_tts?tl=en&q=Hello"))
        << lines[0];
}

TEST(GoogleTextToSpeech, TheTextASceneGivesIsTheOneSpokenAtStart) {
    WebSpeechWorld s({}, "Good  morning, Oru!");
    ASSERT_TRUE(s.started) << s.fake.Problem();
    ASSERT_TRUE(s.Played(1));
    ASSERT_EQ(s.fake.Calls().size(), 1u);
    // The doubled space is merged before encoding, so the query has one %20 there and the fake
    // reads back a single space.
    EXPECT_EQ(s.fake.Calls()[0].query, "tl=en&q=Good%20morning%2C%20Oru%21");
    EXPECT_EQ(s.fake.Calls()[0].text, "Good morning, Oru!");
}

TEST(GoogleTextToSpeech, APressStartsARunWithTheFieldsText) {
    WebSpeechWorld s;
    ASSERT_TRUE(s.started) << s.fake.Problem();
    ASSERT_TRUE(s.Played(1));
    // The first argument picks the text field by its index in the pass.
    s.gui.Type(0, "fish & chips?\tnow");
    s.Frame();
    EXPECT_EQ(s.speech->words, "fish & chips?\tnow");  // the field writes back every pass
    EXPECT_EQ(s.fake.Calls().size(), 1u);              // typing alone fetches nothing
    s.gui.Press("Speak");
    s.Frame();
    // Typed while the download is under way. The second clip must still carry the text from the
    // moment of the press.
    s.gui.Type(0, "changed later");  // the run under way keeps its own text
    s.Frame();
    ASSERT_TRUE(s.Played(2));
    ASSERT_EQ(s.fake.Calls().size(), 2u);
    EXPECT_EQ(s.fake.Calls()[1].query, "tl=en&q=fish%20%26%20chips%3F%20now");
    EXPECT_EQ(s.fake.Calls()[1].text, "fish & chips? now");
    // The clip is named after the text as typed, tab included, while the address carries the
    // version with merged whitespace.
    EXPECT_EQ(s.source->clip->name(), "fish & chips?\tnow");
    EXPECT_EQ(s.speech->words, "changed later");
}

TEST(GoogleTextToSpeech, TheFieldAndTheButtonArePlacedFromHalfTheScreenWidth) {
    // With h as half the width in whole pixels, the field starts at h - 100 and the button at h -
    // 75. A width of 540 gives 270, hence 170 and 195. A width of 100 gives 50, hence -50 and -25:
    // the positions are not clamped to the screen.
    struct Case {
        int width;
        const char* field;
        const char* button;
    } cases[] = {
        {540, "TextField@170,10,200,30:Hello", "Button@195,40,150,50:Speak"},
        {1081, "TextField@440,10,200,30:Hello", "Button@465,40,150,50:Speak"},  // h = 1081 / 2 = 540
        {100, "TextField@-50,10,200,30:Hello", "Button@-25,40,150,50:Speak"},
    };
    WebSpeechWorld s;
    ASSERT_TRUE(s.started) << s.fake.Problem();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        s.w.engine().SetScreenSize(c.width, 960);
        s.Frame();
        EXPECT_EQ(s.gui.Calls(), (std::vector<std::string>{c.field, c.button}));
    }
}

TEST(GoogleTextToSpeech, RunsAreIndependentAndEachPlaysWhenItsOwnDownloadIsDone) {
    WebSpeechWorld s;
    ASSERT_TRUE(s.started) << s.fake.Problem();
    // The run at start must be over first, or it would take the slow reply queued next.
    ASSERT_TRUE(s.Played(1));
    s.fake.QueueReply(Mp3Reply(s.fake.Mp3(), std::chrono::milliseconds(600)));
    s.gui.Type(0, "slow");
    s.gui.Press("Speak");
    s.Frame();
    // Waits until the server has the first press's request, so that it is the one that takes the
    // delayed reply. The second press then gets the fake's ordinary answer.
    ASSERT_TRUE(s.Until([&] { return s.fake.Http().RequestCount() == 2; }));
    s.gui.Type(0, "fast");
    s.gui.Press("Speak");
    s.Frame();
    EXPECT_EQ(s.speech->RoutineCount(), 2u);
    // The request sent second finishes first and plays at once, without waiting for the older run.
    ASSERT_TRUE(s.Played(2));
    EXPECT_EQ(s.source->clip->name(), "fast");
    ASSERT_TRUE(s.Played(3));
    EXPECT_EQ(s.source->clip->name(), "slow");  // the later download replaces what plays
    EXPECT_EQ(s.source->lastPlayed(), s.source->clip);
    EXPECT_EQ(s.speech->RoutineCount(), 0u);
}

TEST(GoogleTextToSpeech, AFailedDownloadOrAReplyThatIsNoMpegAudioLogsOneLineAndPlaysNothing) {
    struct Case {
        const char* name;
        bool deadServer;
        FakeReply reply;
        const char* part;
    } cases[] = {
        {"dead server", true, {}, "could not download http://127.0.0.1:"},
        {"HTTP 503", false, FakeReply::Status(503, "busy"), "answered HTTP 503"},
        {"HTTP 404", false, FakeReply::Status(404, "<html>not here</html>"), "answered HTTP 404"},
        {"an HTML page", false, FakeReply::Status(200, "<html><body>Sorry...</body></html>"),
         "is not MPEG audio"},
        {"an empty body", false, FakeReply::Status(200, ""), "is not MPEG audio"},
        {"garbage, not HTTP", false, FakeReply::Act(FakeAction::Garbage), "could not download"},
        {"dropped connection", false, FakeReply::Act(FakeAction::CloseWithoutAnswer), "could not download"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Nothing accepts connections on this port, so the download fails before any HTTP answer
        // exists.
        const std::string dead = "http://127.0.0.1:" + std::to_string(fakes::RefusedPort());
        WebSpeechWorld s(c.deadServer ? dead : std::string{});
        ASSERT_TRUE(s.started) << s.fake.Problem();
        // Queued before the first frame, because the run at start sends the request that is meant
        // to fail.
        if (!c.deadServer) s.fake.QueueReply(c.reply);
        s.Frame();
        EXPECT_EQ(s.speech->RoutineCount(), 1u);
        // A failed run has to end as well; a routine left waiting would show here as a timeout.
        ASSERT_TRUE(s.Until([&] { return s.speech->RoutineCount() == 0; }));
        for (int i = 0; i < 10; ++i) s.Frame();
        const auto lines = s.WebSpeechLines();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find(c.part), std::string::npos) << lines[0];
        EXPECT_NE(lines[0].find("/translate_tts?tl=en&q=Hello"), std::string::npos) << lines[0];
        // The one line is a warning, and there is no other warning beside it.
        EXPECT_EQ(s.w.log().Texts(LogLevel::Warning), lines);
        EXPECT_TRUE(s.w.log().Texts(LogLevel::Error).empty());
        EXPECT_EQ(s.source->playCount(), 0u);
        EXPECT_EQ(s.source->clip, nullptr);
        if (!c.deadServer) {  // the next press is heard as ever
            // The queued reply is used up, so this press gets the fake's usual audio. The
            // dead-server case is left out because its address stays unreachable.
            s.gui.Press("Speak");
            s.Frame();
            EXPECT_TRUE(s.Played(1));
        }
    }
}

TEST(GoogleTextToSpeech, AnObjectDestroyedDuringADownloadLeavesNoRequestBehind) {
    WebSpeechWorld s;
    ASSERT_TRUE(s.started) << s.fake.Problem();
    // The stalled reply holds the download open for as long as the test needs, so the object is
    // certain to be destroyed in the middle of it.
    s.fake.QueueReply(FakeReply::Act(FakeAction::Stall));
    ASSERT_TRUE(s.Until([&] { return s.fake.Http().RequestCount() == 1; }));
    EXPECT_EQ(net::HttpClient::Shared().Pending(), 1u);
    s.object->Destroy();
    s.Frame();
    // One frame is enough for the request to be given up, though the server has still not
    // answered.
    EXPECT_EQ(net::HttpClient::Shared().Pending(), 0u);
    // Lets the held connection go on, then runs some frames: a late answer must cause neither
    // playback nor a log line.
    s.fake.Http().ReleaseStalls();
    for (int i = 0; i < 10; ++i) s.Frame();
    EXPECT_TRUE(s.WebSpeechLines().empty());
}

}  // namespace
}  // namespace oru::game

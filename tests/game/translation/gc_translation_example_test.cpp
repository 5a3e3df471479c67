// The chat translation front against a fake Translation v2 service.
#include "game/translation/gc_translation_example.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "game/app/game_manager.h"
#include "game/core/event_dispatcher.h"
#include "tests/fakes/fake_translation_server.h"
#include "tests/support/net_world.h"

namespace oru::game {
namespace {

using testing::TestWorld;

// Records what the front posts on the bus as "id:text", for example "8:How are you?", so one
// vector shows the event, the text and the order together.
class Ear : public Behaviour {
  public:
    std::vector<std::string> heard;
    void Start() override {
        // Registration happens in Start, so a post made before this component's first frame is not
        // recorded. The key is the event id plus one cast to a pointer, which differs for each
        // event and is not null even for id 0.
        for (auto id : {EventID::OnTranslateTextSuccess, EventID::OnTranslate, EventID::OnTranslateAnser})
            EventDispatcherExtension::RegisterListener(
                this, id,
                BusListener::Bound(this, reinterpret_cast<const void*>(static_cast<std::intptr_t>(id) + 1),
                                   [this, id](Component*, const BusParam& p) {
                                       heard.push_back(std::to_string(static_cast<int>(id)) + ":" +
                                                       std::string(p.AsString()));
                                   }));
    }
};

// Sets up one world with a given device language, a manager, the front and a recorder. The server
// is declared before the world and so outlives it when both are destroyed.
struct Fixture {
    explicit Fixture(SystemLanguage lang) : w(testing::WorldOptions{lang}) {
        EXPECT_TRUE(server.Start());
        // The settings are written before the restart and before the front exists, so its first
        // request already goes to the fake.
        w.settings.Set("translate.key", "test-key");
        w.settings.Set("translate.url", server.BaseUrl());
        w.Restart();
        testing::ConnectNet(w);
        Scene& s = w.LiveScene();
        // The manager is created ahead of the front, because the front writes its language
        // switches there when it starts.
        gm = &s.CreateObject("GameManager").AddComponent<GameManager>();
        front = &s.CreateObject("Translation").AddComponent<GC_Translation_Example>();
        ear = &s.CreateObject("Ear").AddComponent<Ear>();
        // One frame starts the three components. Without it the recorder would not be listening
        // when a test sends its first text.
        w.Step();
    }
    fakes::FakeTranslationServer server;
    TestWorld w;
    GameManager* gm = nullptr;
    GC_Translation_Example* front = nullptr;
    Ear* ear = nullptr;
};

TEST(TranslationFront, EveryDeviceLanguageSetsTheSwitchesByTheTable) {
    using L = SystemLanguage;
    // Every device language in the engine's numbering, with its translation code; none: translation off.
    const std::pair<L, const char*> table[] = {
        {L::Afrikaans, "AF"},
        {L::Arabic, "AR"},
        {L::Basque, "EU"},
        {L::Belarusian, "BE"},
        {L::Bulgarian, "BG"},
        {L::Catalan, "CA"},
        {L::Chinese, "ZH"},
        {L::Czech, nullptr},
        {L::Danish, "DA"},
        {L::Dutch, "NL"},
        {L::English, nullptr},
        {L::Estonian, "ET"},
        {L::Faroese, nullptr},
        {L::Finnish, "FI"},
        {L::French, "FR"},
        {L::German, "DE"},
        {L::Greek, nullptr},
        {L::Hebrew, "HE"},
        {L::Hungarian, "HU"},
        {L::Icelandic, "IS"},
        {L::Indonesian, "ID"},
        {L::Italian, "IT"},
        {L::Japanese, "JA"},
        {L::Korean, "KO"},
        {L::Latvian, nullptr},
        {L::Lithuanian, nullptr},
        {L::Norwegian, "NO"},
        {L::Polish, "PL"},
        {L::Portuguese, "PT"},
        {L::Romanian, nullptr},
        {L::Russian, "RU"},
        {L::SerboCroatian, nullptr},
        {L::Slovak, nullptr},
        {L::Slovenian, nullptr},
        {L::Spanish, "ES"},
        {L::Swedish, nullptr},
        {L::Thai, "TH"},
        {L::Turkish, "TR"},
        {L::Ukrainian, "UK"},
        {L::Vietnamese, "VI"},
        {L::ChineseSimplified, "ZH"},
        {L::ChineseTraditional, "ZH"},
        {L::Unknown, nullptr},
    };
    // Goes up by one with each row, so Basque in the third row must have the value 2. A missing or
    // swapped row fails at once instead of testing the wrong language.
    int number = 0;
    for (const auto& [lang, code] : table) {
        SCOPED_TRACE(std::string(SystemLanguageName(lang)));
        ASSERT_EQ(static_cast<int>(lang), number++);  // the table covers every language, in order
        const bool on = code != nullptr;
        // Checks the plain lookup first; the rest of the loop checks what the front makes of it in
        // a scene.
        EXPECT_EQ(GC_Translation_Example::TranslationCodeOf(lang),
                  on ? std::optional<std::string>(code) : std::nullopt);
        // The device language is fixed when a world is built, so each row needs its own. No server
        // is started, since nothing is translated here.
        TestWorld w(testing::WorldOptions{lang});
        Scene& s = w.LiveScene();
        auto& gm = s.CreateObject("GameManager").AddComponent<GameManager>();
        gm.translateAble = !on;  // the opposite of what the table must write
        auto& front = s.CreateObject("Translation").AddComponent<GC_Translation_Example>();
        // The switches are written when the front starts, which this frame brings about.
        w.Step();
        EXPECT_EQ(gm.translateAble, on);
        EXPECT_EQ(gm.isVietnamese, lang == L::Vietnamese);
        // For a language without a code the target stays "EN", the same as the source. It is the
        // manager's switch that turns translation off.
        EXPECT_EQ(front.target, on ? code : "EN");
        EXPECT_EQ(front.source, "EN");
        EXPECT_EQ(front.format, "text");
        EXPECT_EQ(front.model, "nmt");
    }
}

TEST(TranslationFront, QuestionAndAnswerPostTheFirstNonEmptyTranslation) {
    struct Direction {
        TypeTranslate type;
        // A member pointer lets one loop drive both methods, so question and answer go through the
        // same checks.
        void (GC_Translation_Example::*send)(const std::string&);
        std::string text;
        std::vector<fakes::FakeTranslation> replies;
        const char* source;
        const char* target;
        std::vector<std::string> heard;  // "id:text" of each post
    };
    // The question goes from the device language to English and the answer the other way. Both
    // post event 22 first, followed by 8 for a question or 9 for an answer. The question's reply
    // starts with an empty translation, which must be skipped in favour of the second.
    const Direction directions[] = {
        {TypeTranslate::TranslateQuestion,
         &GC_Translation_Example::TranslateTextQuestion,
         "Bạn khỏe không?",
         {{"", "", ""}, {"How are you?", "", ""}},
         "VI",
         "EN",
         {"22:How are you?", "8:How are you?"}},
        {TypeTranslate::TranslateAnswer,
         &GC_Translation_Example::TranslateText,
         "I am fine!",
         {{"Tôi khỏe!", "", ""}},
         "EN",
         "VI",
         {"22:Tôi khỏe!", "9:Tôi khỏe!"}},
    };
    Fixture f(SystemLanguage::Vietnamese);
    for (const Direction& d : directions) {
        SCOPED_TRACE(d.text);
        // The recorder keeps its posts, and both directions share one world, so the list has to be
        // emptied first.
        f.ear->heard.clear();
        f.server.QueueTranslations(d.replies);
        // The direction is set before sending, because it decides which event the translation is
        // posted under.
        f.front->typeTranslate = d.type;
        (f.front->*d.send)(d.text);
        ASSERT_TRUE(testing::StepUntil(f.w, [&] { return f.ear->heard.size() == 2; }));
        EXPECT_EQ(f.ear->heard, d.heard);
        EXPECT_EQ(f.server.Calls().back().source, d.source);
        EXPECT_EQ(f.server.Calls().back().target, d.target);
        // The ordered type keeps the keys as they were sent. The default json type sorts them by
        // name, which would hide a change in their order.
        auto body = nlohmann::ordered_json::parse(f.server.Requests().back().body);
        std::vector<std::string> keys;
        for (auto& [k, v] : body.items()) keys.push_back(k);
        EXPECT_EQ(keys, (std::vector<std::string>{"q", "source", "target", "format", "model"}));
    }
    EXPECT_EQ(f.server.Calls().size(), 2u);
}

TEST(TranslationFront, FailuresEmptyRepliesAndOverLengthTextsPostNothing) {
    // French has a translation code, so the silence below comes from the replies and the length,
    // not from translation being switched off.
    Fixture f(SystemLanguage::French);
    f.server.QueueReply(fakes::FakeTranslationServer::ResourceExhausted());
    f.front->TranslateTextQuestion("Bonjour");
    f.server.QueueTranslations({{"", "", ""}});
    f.front->TranslateTextQuestion("Bonjour encore");
    // Both conditions are needed: the first shows that the two requests reached the server, the
    // second that their answers have been handled.
    ASSERT_TRUE(testing::StepUntil(f.w, [&] {
        return f.server.Requests().size() == 2 && cloud::TranslationClient::Shared().InFlight() == 0;
    }));
    f.w.Step(3);
    // 363 is the first length refused and 362 the last one accepted. The letters are one byte
    // each, so this does not tell a limit in bytes from one in characters.
    f.front->TranslateTextQuestion(std::string(363, 'a'));  // refused without sending
    f.w.Step(3);
    EXPECT_TRUE(f.ear->heard.empty());
    EXPECT_EQ(f.server.Requests().size(), 2u);
    // No reply is queued for this one, so the fake's standard translation comes back and produces
    // the usual two posts. The front still works after the failures and the refusal.
    f.front->TranslateTextQuestion(std::string(362, 'a'));
    ASSERT_TRUE(testing::StepUntil(f.w, [&] { return f.ear->heard.size() == 2; }));
    EXPECT_TRUE(f.w.log().Texts(LogLevel::Error).empty());
}

TEST(TranslationFront, AFailedRequestLeavesOneWarningWithTheServicesMessageAndNeverTheKey) {
    using fakes::FakeReply;
    using fakes::FakeTranslationServer;
    // Pairs a reply with a part of the warning it must cause. Where the service sends a readable
    // error, its own message is expected; where the answer is malformed or absent, there is none
    // to quote and "failed" has to do.
    const std::pair<FakeReply, const char*> cases[] = {
        {FakeTranslationServer::ErrorReply(500, "Internal error encountered.", "INTERNAL", "backendError"),
         "Internal error encountered."},
        {FakeTranslationServer::BadKey(), "API key not valid. Please pass a valid API key."},
        {FakeTranslationServer::DailyLimitExceeded(), "Daily Limit Exceeded"},
        {FakeReply::Json(200, "{\"data\": 7}"), "failed"},
        {FakeReply::Act(fakes::FakeAction::Garbage), "failed"},
        {FakeReply::Act(fakes::FakeAction::CloseWithoutAnswer), "failed"},
    };
    Fixture f(SystemLanguage::French);
    for (const auto& [reply, message] : cases) {
        SCOPED_TRACE(message);
        // The world is shared by all cases, so the log is emptied to count this case's warnings
        // alone.
        f.w.log().Clear();
        // Requests also add up over the cases, so the wait below compares with the count taken
        // just before sending.
        const std::size_t sent = f.server.Requests().size();
        f.server.QueueReply(reply);
        f.front->TranslateTextQuestion("Bonjour");
        ASSERT_TRUE(testing::StepUntil(f.w, [&] {
            return f.server.Requests().size() == sent + 1 &&
                   cloud::TranslationClient::Shared().InFlight() == 0;
        }));
        f.w.Step(2);
        const auto warnings = f.w.log().Texts(LogLevel::Warning);
        // One failure must give exactly one warning; the list is printed if there are more or
        // none.
        ASSERT_EQ(warnings.size(), 1u) << ::testing::PrintToString(warnings);
        EXPECT_NE(warnings[0].find(message), std::string::npos) << warnings[0];
        EXPECT_FALSE(f.w.log().ContainsPart("test-key"));
        EXPECT_TRUE(f.ear->heard.empty());
    }
}

TEST(TranslationFront, OverlappingRequestsAreRoutedByTheirOwnDirection) {
    Fixture f(SystemLanguage::Vietnamese);
    // The question's translation comes back last, after the answer request has gone out.
    f.server.Http().Route("POST", fakes::FakeTranslationServer::kPath, [](const fakes::RecordedRequest& r) {
        // The reply is made from the request's own text: "answer" comes back as "<answer>". Each
        // post can thus be traced to its request whatever the order of arrival.
        const auto q = nlohmann::json::parse(r.body).at("q").get<std::string>();
        auto reply = fakes::FakeReply::Json(
            200, nlohmann::json{{"data", {{"translations", {{{"translatedText", "<" + q + ">"}}}}}}}.dump());
        if (q == "câu hỏi") reply.delay = std::chrono::milliseconds(300);
        return reply;
    });
    // The direction changes while the question is still open, so the front must keep it with each
    // request. If it were read when the reply came in, the question's translation would be posted
    // as 9 instead of 8.
    f.front->typeTranslate = TypeTranslate::TranslateQuestion;
    f.front->TranslateTextQuestion("câu hỏi");
    f.front->typeTranslate = TypeTranslate::TranslateAnswer;
    f.front->TranslateText("answer");
    ASSERT_TRUE(testing::StepUntil(f.w, [&] { return f.ear->heard.size() == 4; }));
    // The order of arrival is not under test, so the posts are sorted. The sort compares text,
    // which puts "22:" before "8:".
    std::sort(f.ear->heard.begin(), f.ear->heard.end());
    EXPECT_EQ(f.ear->heard,
              (std::vector<std::string>{"22:<answer>", "22:<câu hỏi>", "8:<câu hỏi>", "9:<answer>"}));
}

}  // namespace
}  // namespace oru::game

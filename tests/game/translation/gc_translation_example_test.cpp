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

class Ear : public Behaviour {
  public:
    std::vector<std::string> heard;
    void Start() override {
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

struct Fixture {
    explicit Fixture(SystemLanguage lang) : w(testing::WorldOptions{lang}) {
        EXPECT_TRUE(server.Start());
        w.settings.Set("translate.key", "test-key");
        w.settings.Set("translate.url", server.BaseUrl());
        w.Restart();
        testing::ConnectNet(w);
        Scene& s = w.LiveScene();
        gm = &s.CreateObject("GameManager").AddComponent<GameManager>();
        front = &s.CreateObject("Translation").AddComponent<GC_Translation_Example>();
        ear = &s.CreateObject("Ear").AddComponent<Ear>();
        w.Step();
    }
    fakes::FakeTranslationServer server;
    TestWorld w;
    GameManager* gm = nullptr;
    GC_Translation_Example* front = nullptr;
    Ear* ear = nullptr;
};

TEST(TranslationFront, EveryDeviceLanguageSetsTheSwitchesByTheTable) {
    const std::set<int> off = {7, 10, 12, 16, 24, 25, 29, 31, 32, 33, 35, 42};
    for (int i = 0; i <= 42; ++i) {
        const auto lang = static_cast<SystemLanguage>(i);
        TestWorld w(testing::WorldOptions{lang});
        Scene& s = w.LiveScene();
        auto& gm = s.CreateObject("GameManager").AddComponent<GameManager>();
        gm.translateAble = !off.count(i);  // the opposite of what the table must write
        auto& front = s.CreateObject("Translation").AddComponent<GC_Translation_Example>();
        w.Step();
        SCOPED_TRACE(std::string(SystemLanguageName(lang)));
        EXPECT_EQ(gm.translateAble, !off.count(i));
        EXPECT_EQ(gm.isVietnamese, i == 39);
        EXPECT_EQ(front.source, "EN");
        EXPECT_EQ(front.format, "text");
        EXPECT_EQ(front.model, "nmt");
        if (off.count(i)) {
            EXPECT_EQ(front.target, "EN");
        }
    }
    EXPECT_EQ(GC_Translation_Example::TranslationCodeOf(SystemLanguage::ChineseTraditional), "ZH");
    EXPECT_EQ(GC_Translation_Example::TranslationCodeOf(SystemLanguage::Vietnamese), "VI");
    EXPECT_EQ(GC_Translation_Example::TranslationCodeOf(SystemLanguage::Ukrainian), "UK");
}

TEST(TranslationFront, QuestionAndAnswerPostTheFirstNonEmptyTranslation) {
    Fixture f(SystemLanguage::Vietnamese);
    f.server.QueueTranslations({{"", "", ""}, {"How are you?", "", ""}});
    f.front->typeTranslate = TypeTranslate::TranslateQuestion;
    f.front->TranslateTextQuestion("Bạn khỏe không?");
    ASSERT_TRUE(testing::StepUntil(f.w, [&] { return f.ear->heard.size() == 2; }));
    EXPECT_EQ(f.ear->heard, (std::vector<std::string>{"22:How are you?", "8:How are you?"}));
    auto calls = f.server.Calls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].source, "VI");
    EXPECT_EQ(calls[0].target, "EN");
    auto body = nlohmann::ordered_json::parse(f.server.Requests().back().body);
    std::vector<std::string> keys;
    for (auto& [k, v] : body.items()) keys.push_back(k);
    EXPECT_EQ(keys, (std::vector<std::string>{"q", "source", "target", "format", "model"}));

    f.ear->heard.clear();
    f.server.QueueTranslations({{"Tôi khỏe!", "", ""}});
    f.front->typeTranslate = TypeTranslate::TranslateAnswer;
    f.front->TranslateText("I am fine!");
    ASSERT_TRUE(testing::StepUntil(f.w, [&] { return f.ear->heard.size() == 2; }));
    EXPECT_EQ(f.ear->heard, (std::vector<std::string>{"22:Tôi khỏe!", "9:Tôi khỏe!"}));
    EXPECT_EQ(f.server.Calls().back().source, "EN");
    EXPECT_EQ(f.server.Calls().back().target, "VI");
}

TEST(TranslationFront, FailuresEmptyRepliesAndOverLengthTextsPostNothing) {
    Fixture f(SystemLanguage::French);
    f.server.QueueReply(fakes::FakeTranslationServer::ResourceExhausted());
    f.front->TranslateTextQuestion("Bonjour");
    f.server.QueueTranslations({{"", "", ""}});
    f.front->TranslateTextQuestion("Bonjour encore");
    ASSERT_TRUE(testing::StepUntil(f.w, [&] {
        return f.server.Requests().size() == 2 && cloud::TranslationClient::Shared().InFlight() == 0;
    }));
    f.w.Step(3);
    f.front->TranslateTextQuestion(std::string(363, 'a'));  // refused without sending
    f.w.Step(3);
    EXPECT_TRUE(f.ear->heard.empty());
    EXPECT_EQ(f.server.Requests().size(), 2u);
    f.front->TranslateTextQuestion(std::string(362, 'a'));
    ASSERT_TRUE(testing::StepUntil(f.w, [&] { return f.ear->heard.size() == 2; }));
    EXPECT_TRUE(f.w.log().Texts(LogLevel::Error).empty());
}

TEST(TranslationFront, OverlappingRequestsAreRoutedByTheirOwnDirection) {
    Fixture f(SystemLanguage::Vietnamese);
    // The question's translation comes back last, after the answer request has gone out.
    f.server.Http().Route("POST", fakes::FakeTranslationServer::kPath, [](const fakes::RecordedRequest& r) {
        const auto q = nlohmann::json::parse(r.body).at("q").get<std::string>();
        auto reply = fakes::FakeReply::Json(
            200, nlohmann::json{{"data", {{"translations", {{{"translatedText", "<" + q + ">"}}}}}}}.dump());
        if (q == "câu hỏi") reply.delay = std::chrono::milliseconds(300);
        return reply;
    });
    f.front->typeTranslate = TypeTranslate::TranslateQuestion;
    f.front->TranslateTextQuestion("câu hỏi");
    f.front->typeTranslate = TypeTranslate::TranslateAnswer;
    f.front->TranslateText("answer");
    ASSERT_TRUE(testing::StepUntil(f.w, [&] { return f.ear->heard.size() == 4; }));
    std::sort(f.ear->heard.begin(), f.ear->heard.end());
    EXPECT_EQ(f.ear->heard,
              (std::vector<std::string>{"22:<answer>", "22:<câu hỏi>", "8:<câu hỏi>", "9:<answer>"}));
}

}  // namespace
}  // namespace oru::game

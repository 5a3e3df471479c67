// The second translation front: the language table and switches for every device language, the
// set-up routine against the fake token service, and each sender's callbacks against the fake
// Language Translator.
#include "game/translation/language_translator_demo.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "game/app/game_manager.h"
#include "game/core/event_dispatcher.h"
#include "tests/fakes/fake_language_translator.h"
#include "tests/fakes/fake_token_service.h"
#include "tests/support/net_world.h"

namespace oru::game {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using testing::TestWorld;
using ::testing::UnorderedElementsAre;

// Runs LanguageTranslatorDemo in a small hand-built scene against local token and translation
// services. At start-up the front picks its models and switches from the device language, trades
// the key for a token and then creates its client. Answers come back while the world is stepped
// and end in labels, in a field or in posts that Ear records. A test therefore waits for Client()
// before it expects a send to succeed, and for InFlight() to reach zero before it checks results.
// The table test sets no key and so never gets a client.
constexpr const char* kKey = "Dummy_Key_0123456789_abcdefghijklmnopqrstuv";

// Hears the three posts of the front; for OnTranslate it also notes what responText showed then.
class Ear : public Behaviour {
  public:
    // Posts in order of arrival, prefixed with 8 for OnTranslate, 9 for OnTranslateAnser and 21
    // for OnFailTranslateAnser, so one list proves both the kind and the order.
    std::vector<std::string> heard;
    Ref<Text> respon;
    void Start() override {
        Listen(this, EventID::OnTranslate, &Ear::OnTranslate);
        Listen(this, EventID::OnTranslateAnser, &Ear::OnTranslateAnser);
        Listen(this, EventID::OnFailTranslateAnser, &Ear::OnFailTranslateAnser);
    }
    void OnTranslate(const std::string& t) {
        // The label is read inside the handler rather than after the step. This is what proves
        // that the front fills responText before it posts.
        heard.push_back("8:" + t + (respon ? " (shown: " + respon->text() + ")" : ""));
    }
    void OnTranslateAnser(const std::string& t) { heard.push_back("9:" + t); }
    void OnFailTranslateAnser(const std::string& t) { heard.push_back("21:" + t); }
};

// A world with one running front, its listener and both services. The constructor returns after a
// single step, when the token exchange has begun but the client does not exist yet; the failure
// test relies on that gap.
struct Front {
    explicit Front(SystemLanguage language, bool startToken = true) : w(testing::WorldOptions{language}) {
        EXPECT_TRUE(iam.Start());
        EXPECT_TRUE(service.Start());
        // The service asks the token fake about each token, so a translation succeeds only with a
        // token that was really issued. The lambda keeps this, so a Front must stay where it was
        // built.
        service.AcceptTokens([this](const std::string& t) { return iam.IsValid(t); });
        // Stalling is switched on before the front exists, so even its first token request gets no
        // answer.
        if (!startToken) iam.StallAll(true);
        w.settings.Set(LanguageTranslatorDemo::kKeySetting, kKey);
        w.settings.Set(LanguageTranslatorDemo::kUrlSetting, service.ServiceUrl());
        w.settings.Set(LanguageTranslatorDemo::kTokenUrlSetting, iam.TokenUrl());
        // The addresses are known only once both services have started, and the settings are in
        // place before this restart. The scene is fetched afterwards so that the objects belong to
        // the restarted world.
        w.Restart();
        testing::ConnectNet(w);
        Scene& s = w.LiveScene();
        gm = &s.CreateObject("GameManager").AddComponent<GameManager>();
        GameObject& labels = s.CreateObject("Labels");
        for (Text** t : {&tuoi, &gioiTinh, &male, &female, &respon})
            *t = &labels.CreateChild("label").AddComponent<Text>();
        // The start menu only as a holder of its labels: it never starts here.
        GameObject& menuObject = s.CreateObject("MainMenu");
        // Switched off before MainMenu is added, so the component never sits on an active object.
        menuObject.SetActive(false);
        menu = &menuObject.AddComponent<MainMenu>();
        menu->textTuoi = Ref<Text>(*tuoi);
        menu->textGioiTinh = Ref<Text>(*gioiTinh);
        menu->textMale = Ref<Text>(*male);
        menu->textFemale = Ref<Text>(*female);
        ear = &s.CreateObject("Ear").AddComponent<Ear>();
        ear->respon = Ref<Text>(*respon);
        demo = &s.CreateObject("LanguageTranslatorDemo").AddComponent<LanguageTranslatorDemo>();
        demo->responText = Ref<Text>(*respon);
        demo->mainMenu = Ref<MainMenu>(*menu);
        // The front's start-up runs in this step, which is why its label and menu references are
        // assigned first.
        w.Step();
    }
    bool WaitForClient() {
        return testing::StepUntil(w, [&] { return demo->Client() != nullptr; });
    }
    bool WaitIdle() {
        // Without a client this keeps stepping until the wait gives up. With nothing in flight it
        // holds at once, so send first and wait afterwards.
        return testing::StepUntil(w, [&] { return demo->Client() && demo->Client()->InFlight() == 0; });
    }
    std::vector<std::string> Models() const {
        std::vector<std::string> out;
        for (const auto& c : service.Calls()) out.push_back(c.modelId);
        return out;
    }

    // Members are destroyed in reverse order: the world goes first, while both services it talks
    // to still exist. Keep w below them.
    fakes::FakeTokenService iam{kKey};
    fakes::FakeLanguageTranslator service;
    TestWorld w;
    // These pointers own nothing; they refer to components in the scene of w and are valid only as
    // long as it is.
    GameManager* gm = nullptr;
    MainMenu* menu = nullptr;
    Text *tuoi = nullptr, *gioiTinh = nullptr, *male = nullptr, *female = nullptr, *respon = nullptr;
    Ear* ear = nullptr;
    LanguageTranslatorDemo* demo = nullptr;
};

TEST(LanguageTable, EveryDeviceLanguageSelectsItsRowAndSetsTheSwitches) {
    using C = LanguageCode;
    struct Row {
        const char* ui;
        const char* question;
        C code;
    };
    // The fallback for languages without a row of their own, such as number 7. Both models are
    // vi-en here, while the other rows pair a model with its reverse, such as en-el with el-en.
    const Row other{"vi-en", "vi-en", C::en_US};
    // Indexed by the engine's number of the device language, 0 to 42.
    const Row rows[43] = {
        {"en-af", "af-en", C::af_ZA},
        {"en-ar", "ar-en", C::ar_EG},
        {"en-eu", "eu-en", C::eu_ES},
        {"en-be", "be-en", C::be_BY},
        {"en-bg", "bg-en", C::bg_BG},
        {"en-ca", "ca-en", C::ca_ES},
        {"en-zh", "zh-en", C::zh_CN},
        other,
        {"en-da", "da-en", C::da_DK},
        {"en-nl", "nl-en", C::nl_NL},
        {"en-vi", "vi-en", C::en_US},
        {"en-et", "et-en", C::et_EE},
        other,
        {"en-fi", "fi-en", C::fi_FI},
        {"en-fr", "fr-en", C::fr_FR},
        {"en-de", "de-en", C::de_DE},
        {"en-el", "el-en", C::el_GR},
        {"en-he", "he-en", C::he_IL},
        {"en-hu", "hu-en", C::hu_HU},
        {"en-is", "is-en", C::is_IS},
        {"en-id", "id-en", C::id_ID},
        {"en-it", "it-en", C::it_IT},
        {"en-ja", "ja-en", C::ja_JP},
        {"en-ko", "ko-en", C::ko_KR},
        other,
        other,
        {"en-nn", "nn-en", C::nn_NO},
        {"en-pl", "pl-en", C::pl_PL},
        {"en-pt", "pt-en", C::pt_BR},
        other,
        {"en-ru", "ru-en", C::ru_RU},
        other,
        other,
        other,
        {"en-es", "es-en", C::es_ES},
        other,
        {"en-th", "th-en", C::th_TH},
        {"en-tr", "tr-en", C::tr_TR},
        {"en-uk", "uk-en", C::uk_UA},
        {"en-vi", "vi-en", C::vi_VN},
        {"en-zh", "zh-en", C::zh_CN},
        {"en-zh", "zh-en", C::zh_CN},
        other,
    };
    for (int i = 0; i <= 42; ++i) {
        const auto lang = static_cast<SystemLanguage>(i);
        SCOPED_TRACE(std::string(SystemLanguageName(lang)));
        // Each language runs with the Vietnamese switch off and on beforehand, since one starting
        // state could not tell writing false from leaving the switch alone.
        for (const bool vietnameseBefore : {false, true}) {
            TestWorld w(testing::WorldOptions{lang});  // no key: no exchange, no line
            Scene& s = w.LiveScene();
            auto& gm = s.CreateObject("GameManager").AddComponent<GameManager>();
            gm.translateAble = lang == SystemLanguage::English;  // the opposite of what must be written
            gm.isVietnamese = vietnameseBefore;
            auto& demo = s.CreateObject("Demo").AddComponent<LanguageTranslatorDemo>();
            // Neither this text nor sv_SE occurs in the table, so a language whose start-up forgot
            // to write a value would fail the checks below.
            demo.translateModelUI = "scene value";
            demo.languageCode = C::sv_SE;
            w.Step();
            EXPECT_EQ(demo.systemLanguage, lang);
            EXPECT_EQ(demo.translateModelUI, rows[i].ui);
            EXPECT_EQ(demo.translateModelQuestion, rows[i].question);
            EXPECT_EQ(demo.languageCode, rows[i].code);
            EXPECT_EQ(gm.translateAble, lang != SystemLanguage::English);
            // The switch is only ever raised: Vietnamese turns it on and other languages keep what
            // was there. A French device that starts with true still has true afterwards.
            EXPECT_EQ(gm.isVietnamese, vietnameseBefore || lang == SystemLanguage::Vietnamese);
            EXPECT_EQ(demo.Client(), nullptr);
            EXPECT_THAT(w.log().Lines(), IsEmpty());
        }
    }
}

TEST(LanguageTranslatorDemo, TokenThenClientAndEachSenderWithItsModelAndCallback) {
    Front f(SystemLanguage::Greek);
    ASSERT_TRUE(f.WaitForClient());
    EXPECT_EQ(f.iam.Requests().size(), 1u);
    EXPECT_EQ(f.demo->Client()->VersionDate(), "2020-02-21");

    f.demo->TranslateTuoi("How old are you?");
    f.demo->TranslateGioiTinh("Are you a boy or a girl?");
    f.demo->TranslateMale("Male");
    f.demo->TranslateFeMale("Female");
    f.demo->TranslateUI("Hello");
    // Translate uses vi-en even on a Greek device, which accounts for the one odd model among the
    // first six.
    f.demo->Translate("xin chao");
    ASSERT_TRUE(f.WaitIdle());
    // The service puts the model's name in front of the text it returns, so each label shows which
    // model was used as well as which callback ran.
    EXPECT_EQ(f.tuoi->text(), "[en-el] How old are you?");
    EXPECT_EQ(f.gioiTinh->text(), "[en-el] Are you a boy or a girl?");
    EXPECT_EQ(f.male->text(), "[en-el] Male");
    EXPECT_EQ(f.female->text(), "[en-el] Female");
    EXPECT_EQ(f.demo->textTranslateUI, "[en-el] Hello");
    // Translate's result goes nowhere.
    EXPECT_THAT(f.ear->heard, IsEmpty());
    EXPECT_EQ(f.respon->text(), "");

    // From here each send is waited for before the next, which fixes the last two calls at
    // positions 6 and 7.
    f.demo->TranslateQuestion("Γεια σου");
    ASSERT_TRUE(f.WaitIdle());
    f.demo->TranslateAnser("I am fine");
    ASSERT_TRUE(f.WaitIdle());
    EXPECT_THAT(f.ear->heard,
                ElementsAre("8:[el-en] Γεια σου (shown: [el-en] Γεια σου)", "9:[en-el] I am fine"));
    // The first six overlapped, so the service may have seen them in any order.
    const auto models = f.Models();
    ASSERT_EQ(models.size(), 8u);
    EXPECT_THAT(std::vector<std::string>(models.begin(), models.begin() + 6),
                UnorderedElementsAre("en-el", "en-el", "en-el", "en-el", "en-el", "vi-en"));
    EXPECT_EQ(models[6], "el-en");
    EXPECT_EQ(models[7], "en-el");
}

TEST(LanguageTranslatorDemo, FailuresGoToTheSendersOwnFailureCallbacks) {
    Front f(SystemLanguage::Vietnamese);
    // Before the client exists: refused at once, never queued, never sent.
    f.demo->Translate("heard too early");
    // Only this early call leaves a post. Translate fails just as early, but its failure callback
    // posts nothing.
    f.demo->TranslateQuestion("too early");
    EXPECT_THAT(f.ear->heard, ElementsAre("21:OnFailTranslateAnser"));
    ASSERT_TRUE(f.WaitForClient());

    f.service.QueueReply(fakes::FakeLanguageTranslator::ModelNotFound());
    f.demo->TranslateAnser("answer");
    // A reply with status 200 but an empty translations list counts as a failure too.
    f.service.QueueReply(
        fakes::FakeReply::Json(200, R"({"translations":[],"word_count":0,"character_count":0})"));
    f.demo->TranslateQuestion("question");
    // The three requests may overlap and take each other's replies. The result is the same,
    // because every queued reply is a failure.
    f.service.QueueReply(fakes::FakeLanguageTranslator::ModelNotFound());
    f.demo->TranslateUI("label");   // OnFail: nothing to see
    f.demo->TranslateQuestion("");  // refused before sending
    ASSERT_TRUE(f.WaitIdle());
    // The four posts come from the early question, the answer, the question with no translations
    // and the empty question. The label's failure adds none.
    EXPECT_THAT(f.ear->heard, ElementsAre("21:OnFailTranslateAnser", "21:OnFailTranslateAnser",
                                          "21:OnFailTranslateAnser", "21:OnFailTranslateAnser"));
    // Answer, question and label reached the service; the two early calls and the empty text did
    // not.
    EXPECT_EQ(f.service.Calls().size(), 3u);
    EXPECT_EQ(f.respon->text(), "");
    EXPECT_EQ(f.demo->textTranslateUI, "");
}

TEST(LanguageTranslatorDemo, ATokenThatNeverComesLeavesNoClientNoMessageAndNoBusyLoop) {
    Front f(SystemLanguage::Vietnamese, /*startToken=*/false);
    for (int i = 0; i < 300; ++i) {
        net::HttpClient::Shared().Wait(std::chrono::milliseconds(1));
        f.w.Step();
    }
    EXPECT_EQ(f.demo->Client(), nullptr);
    // The set-up routine is still waiting, and the single token request shows that it does not ask
    // again on every step.
    EXPECT_EQ(f.demo->RoutineCount(), 1u);
    EXPECT_EQ(f.iam.Requests().size(), 1u);
    EXPECT_THAT(f.ear->heard, IsEmpty());
    EXPECT_THAT(f.w.log().Lines(), IsEmpty());
    // Stopped by hand while the world is alive; otherwise the world would be destroyed first, with
    // the token request still stalled.
    f.iam.Stop();
}

TEST(LanguageTranslatorDemo, ReloadRunsTheStartUpAgainAndItsClientReplacesTheFirst) {
    Front f(SystemLanguage::French);
    ASSERT_TRUE(f.WaitForClient());
    // Kept only for comparing addresses. It must not be dereferenced after the reload, which
    // replaces the client.
    const auto* first = f.demo->Client();
    // Both values are made wrong on purpose. The checks right after ReLoad, with no step between,
    // show that the switches are rewritten at once and only the client comes later.
    f.gm->translateAble = false;
    f.demo->languageCode = LanguageCode::en_AU;
    f.demo->ReLoad();
    EXPECT_TRUE(f.gm->translateAble);
    EXPECT_EQ(f.demo->languageCode, LanguageCode::fr_FR);
    ASSERT_TRUE(testing::StepUntil(f.w, [&] { return f.demo->Client() != first; }));
    EXPECT_EQ(f.iam.Requests().size(), 2u);
    f.demo->TranslateAnser("hello");
    ASSERT_TRUE(f.WaitIdle());
    EXPECT_THAT(f.ear->heard, ElementsAre("9:[en-fr] hello"));
    // The second token in the header proves that the new client does not reuse the first one's
    // token.
    EXPECT_EQ(*f.service.Requests().back().Header("Authorization"), "Bearer fake-bearer-token-2");
}

}  // namespace
}  // namespace oru::game

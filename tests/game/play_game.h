// A test world with the game's scenes, driven as a player drives it (shared by the play-scene tests).
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "game/core/my_constant.h"
#include "game/scenes/scenes.h"
#include "game/screens/main_menu.h"
#include "game/screens/menu_game_play.h"
#include "platform/engine/ui/widgets.h"
#include "tests/fakes/fake_http_server.h"
#include "tests/fakes/fake_translation_server.h"
#include "tests/support/net_world.h"

namespace oru::game {

inline GameObject* FindIn(const std::vector<std::unique_ptr<GameObject>>& list, std::string_view name) {
    for (const auto& o : list) {
        if (o->name() == name) return o.get();
        if (auto* f = FindIn(o->children(), name)) return f;
    }
    return nullptr;
}
// Any object by name, active or not.
inline GameObject* FindAny(std::string_view name) {
    for (Scene* s : Engine::Current().OpenScenes())
        if (auto* f = FindIn(s->roots(), name)) return f;
    return nullptr;
}

// A world with the game's scenes, probes pointed at a fake that answers or refuses.
class Game {
  public:
    // `configure` adds settings of its own before the first start; `dataDir` (empty: a fresh temporary
    // folder) lets a test reopen the data a killed run left behind.
    explicit Game(SystemLanguage language = SystemLanguage::English, bool online = true,
                  const std::function<void(Settings&)>& configure = {}, std::filesystem::path dataDir = {})
        : w(Options(language, std::move(dataDir))) {
        probe.Route("GET", "/", fakes::FakeReply::Status(200, "ok"));
        probe.Route("GET", "/generate_204", fakes::FakeReply::Status(204));
        EXPECT_TRUE(probe.Start());
        EXPECT_TRUE(translate.Start());
        SetOnline(online);
        w.settings.Set("translate.key", "test-key");
        w.settings.Set("translate.url", translate.BaseUrl());
        if (configure) configure(w.settings);
        Restart();
    }
    static testing::WorldOptions Options(SystemLanguage language, std::filesystem::path dataDir) {
        testing::WorldOptions o;
        o.language = language;
        o.dataDir = std::move(dataDir);
        return o;
    }
    void SetOnline(bool online) {
        const std::string base = online ? probe.BaseUrl() : "http://127.0.0.1:1";
        w.settings.Set("probe.url", base + "/");
        w.settings.Set("probe.generate204_url", base + "/generate_204");
        if (w_started) {
            w.engine().MutableConfig().Set("probe.url", base + "/");
            w.engine().MutableConfig().Set("probe.generate204_url", base + "/generate_204");
        }
    }
    void Restart() {
        w.Restart([](Engine& e) { RegisterScenes(e); });
        w_started = true;
        testing::ConnectNet(w);
        EXPECT_TRUE(w.engine().LoadScene(kStartScene));
    }
    MainMenu* Menu() {
        GameObject* o = GameObject::Find("MainMenu");
        return o ? o->GetComponent<MainMenu>() : nullptr;
    }
    Button& ButtonNamed(std::string_view name) {
        GameObject* o = GameObject::Find(name);
        EXPECT_NE(o, nullptr) << name;
        return *o->GetComponent<Button>();
    }
    bool InPlayScene() { return w.engine().ActiveScene()->name() == MyConstant::namePlayScene; }
    void AnswerQuestionsAndWaitForPlay() {
        w.Step();  // the menu starts
        ButtonNamed("btNu").Click();
        ButtonNamed("bt15_18").Click();
        for (int i = 0; i < 120 && !InPlayScene(); ++i) w.Step();
        ASSERT_TRUE(InPlayScene());
        w.Step(2);  // the play scene's start steps
    }
    MenuGamePlay& Play() { return *GameObject::Find("Menu")->GetComponent<MenuGamePlay>(); }
    InputField& Input() { return *GameObject::Find("InputField")->GetComponent<InputField>(); }
    std::vector<std::string> Bubbles() {
        std::vector<std::string> out;
        GameObject& content = *Play().contentChatUI;
        for (std::size_t i = 0; i < content.ChildCount(); ++i)
            out.push_back(content.GetChild(i)->GetComponent<Text>()->text());
        return out;
    }
    void Say(const std::string& line) {
        Input().SetText(line);
        ButtonNamed("SendButton").Click();
    }

    fakes::FakeHttpServer probe;
    fakes::FakeTranslationServer translate;
    testing::TestWorld w;
    bool w_started = false;
};

}  // namespace oru::game

// The persistent app state: singleton rules across loads, the probe, the greeting pick.
#include "game/app/game_manager.h"

#include <gtest/gtest.h>

#include "tests/fakes/fake_http_server.h"
#include "tests/support/test_world.h"

namespace oru::game {
namespace {

using testing::TestWorld;

// The two scenes give their managers different values, so a duplicate that overwrote the surviving
// instance would show in helloTexts or translateAble.
void RegisterScenes(Engine& e) {
    e.RegisterScene("Start", [](SceneBuild& b) {
        auto& gm = b.scene().CreateObject("GameManager").AddComponent<GameManager>();
        gm.helloTexts = {"Xin chào!"};
    });
    e.RegisterScene("Again", [](SceneBuild& b) {
        auto& gm = b.scene().CreateObject("GameManager").AddComponent<GameManager>();
        gm.helloTexts = {"other"};
        gm.translateAble = false;
    });
}

TEST(GameManager, TheFirstInstanceLivesAcrossLoadsAndDuplicatesDestroyThemselves) {
    TestWorld w;
    RegisterScenes(w.engine());
    ASSERT_TRUE(w.engine().LoadScene("Start"));
    GameManager* first = GameManager::instance.Get();
    ASSERT_NE(first, nullptr);
    // Changed after the load, so it also shows that state set at run time outlasts the next scene.
    first->isVietnamese = true;
    ASSERT_TRUE(w.engine().LoadScene("Again"));
    // A frame for the duplicate's destruction to take effect before the managers are counted.
    w.Step();
    EXPECT_EQ(GameManager::instance.Get(), first);
    EXPECT_TRUE(first->translateAble);
    EXPECT_TRUE(first->isVietnamese);
    EXPECT_EQ(first->helloTexts, (std::vector<std::string>{"Xin chào!"}));
    EXPECT_TRUE(first->gameObject().scene()->IsPersistent());
    int managers = 0;
    // Looks at the root objects of all open scenes, the persistent one included; each root that
    // has a manager adds 1.
    for (Scene* s : w.engine().OpenScenes())
        for (const auto& r : s->roots()) managers += r->GetComponent<GameManager>() != nullptr;
    EXPECT_EQ(managers, 1);
}

TEST(GameManager, GreetingPickCoversEveryLineAndAnEmptyListGivesEmpty) {
    TestWorld w;
    auto& gm = w.LiveScene().CreateObject("GM").AddComponent<GameManager>();
    EXPECT_EQ(gm.GetTextHello(), "");
    gm.helloTexts = {"one"};
    EXPECT_EQ(gm.GetTextHello(), "one");
    gm.helloTexts = {"a", "b", "c"};
    std::set<std::string> seen;
    // With even picks, the chance that a given one of the three lines never comes up in 200 tries
    // is (2/3)^200, which is practically zero.
    for (int i = 0; i < 200; ++i) seen.insert(gm.GetTextHello());
    EXPECT_EQ(seen.size(), 3u);
}

TEST(GameManager, ProbesTheAddressOfTheProbeUrlSetting) {
    fakes::FakeHttpServer server;
    server.Route("GET", "/", fakes::FakeReply::Status(200, "ok"));
    ASSERT_TRUE(server.Start());
    TestWorld w;
    auto& gm = w.LiveScene().CreateObject("GM").AddComponent<GameManager>();
    // Set after the component exists: the address is looked up at the call, not when the manager
    // is made.
    w.engine().MutableConfig().Set("probe.url", server.BaseUrl() + "/");
    EXPECT_TRUE(gm.CheckForInternetConnection());
    // One call sends exactly one request, with no retry after an answer.
    EXPECT_EQ(server.Requests().size(), 1u);
}

}  // namespace
}  // namespace oru::game

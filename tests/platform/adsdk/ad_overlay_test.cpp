// House creatives and the card built from them: parsing, the packaged set, what the window shows.
#include <gtest/gtest.h>

#include <fstream>

#include "platform/adsdk/ad_creative.h"
#include "platform/adsdk/ad_house.h"
#include "platform/adsdk/popup_ad.h"
#include "platform/engine/engine.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/widgets.h"
#include "tests/support/test_world.h"

namespace oru::adsdk {
namespace {

using testing::TestWorld;

// Follows ad creatives from JSON text to the card on screen. One test gives ParseAdCreative single
// texts, the next runs LoadAdCreatives over the packaged resources and over folders with nothing
// usable in them, and the last shows ads and reads the resulting widgets by object name. That last
// test needs a live scene before it asks for AdHouse::Current(), and each load needs enough
// advanced time before Show() can open the card.
TEST(AdCreative, ParsesWhatItCanAndSaysWhyNot) {
    struct Case {
        const char* json;
        bool ok;
        const char* error;
    };
    // Only a JSON object with a non-empty title parses. Unusable colours such as "#zzzzzz" or the
    // number 7 leave the result valid, and an empty title gives the same error as a missing one.
    const Case cases[] = {
        {R"({"title":"Hi"})", true, ""},
        {R"({"title":"Hi","background":"#zzzzzz","accent":"123","ink":7})", true, ""},
        {R"({"text":"no title"})", false, "no \"title\""},
        {R"({"title":""})", false, "no \"title\""},
        {R"(["title"])", false, "not a JSON object"},
        {R"({"title":)", false, "not JSON"},
        {"", false, "not JSON"},
    };
    for (const auto& c : cases) {
        std::string error;
        auto parsed = ParseAdCreative(c.json, error);
        EXPECT_EQ(parsed.has_value(), c.ok) << c.json;
        // The text is compared for failures only, so what a successful parse leaves in it is not
        // fixed here.
        if (!c.ok) {
            EXPECT_EQ(error, c.error) << c.json;
        }
    }
    std::string error;
    auto c = ParseAdCreative(
        R"({"title":"T","text":"B","action":"Go","background":"#102030","accent":"bad"})", error);
    ASSERT_TRUE(c);
    EXPECT_EQ(c->action, "Go");
    EXPECT_EQ(c->background, Color::Rgb(0x102030));
    EXPECT_EQ(c->accent, AdCreative{}.accent);  // a bad colour keeps the default
}

TEST(AdCreative, ThePackagedSetLoadsAndABrokenFolderFallsBackWithWarnings) {
    LogCapture log;
    Resources packaged(testing::ResourcesRoot());
    auto set = LoadAdCreatives(packaged);
    ASSERT_GE(set.size(), 3u);
    for (const auto& c : set) {
        EXPECT_FALSE(c.title.empty());
        EXPECT_FALSE(c.text.empty());
        // The fallback creative carries this name, so its absence shows that the set came from the
        // packaged files.
        EXPECT_NE(c.name, "built-in");
    }
    EXPECT_TRUE(log.Texts(LogLevel::Warning).empty());

    testing::TempDir dir;
    std::filesystem::create_directories(dir.path() / "ads");
    std::ofstream(dir.path() / "ads" / "broken.json") << "{ not json";
    // The only file in the folder is unreadable, which leaves no creative, so the loader supplies
    // its single fallback. A folder that does not exist ends the same way.
    auto fallback = LoadAdCreatives(Resources(dir.path()));
    ASSERT_EQ(fallback.size(), 1u);
    EXPECT_EQ(fallback[0].name, "built-in");
    EXPECT_TRUE(log.Contains("Ad creative \"broken\" skipped: not JSON"));
    EXPECT_EQ(LoadAdCreatives(Resources(dir.path() / "nowhere")).size(), 1u);
}

TEST(AdOverlay, TheCardSitsOnTopOfEveryCanvasAndShowsTheCreativesInTurn) {
    TestWorld w;
    w.LiveScene();
    AdHouse& house = AdHouse::Current();
    GameObject* root = house.gameObject().scene()->FindRoot("Ad overlay");
    ASSERT_NE(root, nullptr);
    EXPECT_TRUE(root->scene()->IsPersistent());
    EXPECT_EQ(root->GetComponent<Canvas>()->sortOrder, AdOverlay::kFullScreenSortOrder);
    EXPECT_FALSE(root->activeSelf());

    const auto& creatives = house.Creatives();
    // The loop shows two ads and compares their titles with entries 0 and 1.
    ASSERT_GE(creatives.size(), 2u);
    std::vector<std::string> titles;
    for (int i = 0; i < 2; ++i) {
        PopupAd ad("u");
        ad.Load(AdLoadRequest{});
        w.Advance(1.1);
        ad.Show();
        GameObject* title = GameObject::Find("Ad title");
        ASSERT_NE(title, nullptr);
        titles.push_back(title->GetComponent<Text>()->text());
        EXPECT_EQ(GameObject::Find("Ad badge")->GetComponent<Text>()->text(), "Ad");
        // The layout is brought up to date by hand because computedRect is read in the same frame
        // as Show().
        Canvas::ForceUpdateCanvases();
        // The close button lies inside the window, where a click can reach it.
        const Rect close = GameObject::Find("Ad close")->computedRect;
        EXPECT_TRUE((Rect{0, 0, 540, 960}).Contains({close.x + close.w / 2, close.y + close.h / 2}));
        EXPECT_GT(close.w, 0);
        // Closing frees the screen for the next round, as a second full-screen ad is refused while
        // one is up.
        house.CloseButton()->Click();
    }
    EXPECT_EQ(titles, (std::vector<std::string>{creatives[0].title, creatives[1].title}));

    // A request that names the simulator gets a test ad.
    PopupAd test("u");
    AdLoadRequest r;
    r.AddTestDevice(AdLoadRequest::kSimulatorDeviceId);
    test.Load(r);
    w.Advance(1.1);
    test.Show();
    EXPECT_EQ(GameObject::Find("Ad badge")->GetComponent<Text>()->text(), "Test ad");
}

}  // namespace
}  // namespace oru::adsdk

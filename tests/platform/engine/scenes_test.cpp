// Scene registry, loads that replace the open scenes, objects kept across loads, the 0.9 gate.
#include <gtest/gtest.h>

#include "platform/engine/engine.h"
#include "tests/support/test_world.h"

namespace oru {
namespace {

using testing::TestWorld;

// Drives scene loading through a TestWorld: scenes are registered as build callbacks, opened by a
// direct or a background load, and then checked through GameObject::Find, ActiveScene and Refs
// that turn empty when their object goes. Register supplies the two scenes most tests use: Start
// builds its objects directly, while Play is split into steps so that a background load has
// progress to report. Frames run only when a test asks for them, with Step or with the separate
// frame calls, so each expectation belongs to a known point in a frame.
class Marker : public Behaviour {
  public:
    static inline int destroyed = 0;
    void OnDestroy() override { ++destroyed; }
};

void Register(Engine& e, int steps) {
    e.RegisterScene("Start", [](SceneBuild& b) {
        b.scene().CreateObject("Menu").AddComponent<Marker>();
        b.scene().CreateObject("Keeper").AddComponent<Marker>();
    });
    // steps is captured by value because the builder is kept and runs at load time, after Register
    // has returned.
    e.RegisterScene("Play", [steps](SceneBuild& b) {
        // Each step takes its own copy of i, since it may run after the loop has moved on, but
        // refers to b, so the SceneBuild has to outlive its steps. With steps = 4 the names run
        // from Part0 to Part3.
        for (int i = 0; i < steps; ++i)
            b.AddStep([&b, i] { b.scene().CreateObject("Part" + std::to_string(i)); });
    });
}

TEST(Scenes, LoadReplacesOpenScenesButKeepsPersistentObjects) {
    TestWorld w;
    Register(w.engine(), 2);
    ASSERT_TRUE(w.engine().LoadScene("Start"));
    GameObject* keeper = GameObject::Find("Keeper");
    ASSERT_NE(keeper, nullptr);
    keeper->KeepAcrossLoads();
    // Taken before the load: a raw pointer could not tell that Menu is gone, while the Ref then
    // tests false.
    Ref<GameObject> menu(GameObject::Find("Menu"));
    w.Step();
    // The counter is static and shared by the tests in this program, so it is zeroed right before
    // the load whose destructions are to be counted.
    Marker::destroyed = 0;
    ASSERT_TRUE(w.engine().LoadScene("Play"));
    w.Step();
    EXPECT_FALSE(menu);
    // Start holds two Markers, on Menu and on Keeper. A count of 1 means only Menu's was destroyed
    // with its scene.
    EXPECT_EQ(Marker::destroyed, 1);
    EXPECT_EQ(GameObject::Find("Keeper"), keeper);
    EXPECT_NE(GameObject::Find("Part1"), nullptr);
    EXPECT_EQ(w.engine().ActiveScene()->name(), "Play");
    EXPECT_FALSE(w.engine().LoadScene("Nowhere"));
    EXPECT_TRUE(w.log().Contains("Scene \"Nowhere\" is not registered"));
}

TEST(Scenes, EveryObjectWakesWhenEarlierOnesMoveToThePersistentScene) {
    TestWorld w;
    struct Keeper : Behaviour {
        void Awake() override { gameObject().KeepAcrossLoads(); }
    };
    w.engine().RegisterScene("Many", [](SceneBuild& b) {
        for (int i = 0; i < 4; ++i) {
            // KeepAcrossLoads in Awake moves the root to another scene while the loaded scene's
            // objects are being woken. A walk by index over a shrinking list would skip the Plain
            // that slides into the gap, so the two kinds alternate to put a neighbour behind each
            // move.
            b.scene().CreateObject("Keeper").AddComponent<Keeper>();
            b.scene().CreateObject("Plain").AddComponent<Marker>();
        }
    });
    ASSERT_TRUE(w.engine().LoadScene("Many"));
    int awake = 0;
    for (Scene* s : w.engine().OpenScenes())
        for (const auto& r : s->roots())
            for (const auto& c : r->components()) awake += c->IsAwake();
    // Four Keepers and four Plains with one component each make 8. The sum reaches that only
    // because OpenScenes also lists the persistent scene, where the Keepers now are.
    EXPECT_EQ(awake, 8);
    EXPECT_EQ(w.engine().PersistentScene().roots().size(), 4u);
}

TEST(Scenes, BackgroundLoadHoldsAtNinetyPercentUntilActivationIsAllowed) {
    TestWorld w;
    Register(w.engine(), 4);
    ASSERT_TRUE(w.engine().LoadScene("Start"));
    auto load = w.engine().LoadSceneAsync("Play");
    // Closed before the first frame runs, so the load has no chance to activate early.
    load->allowSceneActivation = false;
    EXPECT_FLOAT_EQ(load->progress(), 0.0f);
    std::vector<float> seen;
    for (int i = 0; i < 10; ++i) {
        w.Step();
        seen.push_back(load->progress());
    }
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    EXPECT_FLOAT_EQ(seen.back(), 0.9f);
    // seen[1] is the reading after the second frame. A value strictly between 0 and 0.9 rules out
    // both a load that finishes its four steps at once and one that reports nothing until the end.
    EXPECT_GT(seen[1], 0.0f);
    EXPECT_LT(seen[1], 0.9f);  // real steps advance the progress bit by bit
    EXPECT_FALSE(load->isDone());
    EXPECT_EQ(w.engine().ActiveScene()->name(), "Start");
    EXPECT_EQ(GameObject::Find("Part0"), nullptr);  // built but not open yet
    load->allowSceneActivation = true;
    // One frame is enough here: the steps were finished while the gate was closed, and only the
    // switch is left.
    w.Step();
    EXPECT_TRUE(load->isDone());
    EXPECT_FLOAT_EQ(load->progress(), 1.0f);
    EXPECT_EQ(w.engine().ActiveScene()->name(), "Play");

    auto bad = w.engine().LoadSceneAsync("Nowhere");
    // An unknown scene still yields a load object to ask. It reports failed() and not isDone(), so
    // code that waits for a load has to look at both.
    EXPECT_TRUE(bad->failed());
    EXPECT_FALSE(bad->isDone());
}

TEST(Scenes, LoadAskedInsideAFrameSwitchesAtItsEnd) {
    TestWorld w;
    Register(w.engine(), 1);
    ASSERT_TRUE(w.engine().LoadScene("Start"));
    struct Switcher : Behaviour {
        bool after = false;
        void Update() override {
            // The caller belongs to the scene being replaced. A switch on the spot would destroy
            // this object in the middle of its own Update, and the write to after on the next line
            // would touch a dead object.
            Engine::Current().LoadScene("Play");
            after = Engine::Current().ActiveScene()->name() == "Start";  // still running in Start
        }
    };
    auto& sw = GameObject::Find("Menu")->AddComponent<Switcher>();
    Ref<Switcher> ref(sw);
    w.Step();
    EXPECT_FALSE(ref);
    EXPECT_EQ(w.engine().ActiveScene()->name(), "Play");
}

TEST(Scenes, ALaterLoadCancelsAPendingBackgroundLoadWhetherItIsHeldOrNot) {
    TestWorld w;
    Register(w.engine(), 2);
    w.engine().RegisterScene("Other",
                             [](SceneBuild& b) { b.AddStep([&b] { b.scene().CreateObject("O"); }); });
    ASSERT_TRUE(w.engine().LoadScene("Start"));

    // A load held behind its gate does not block the next one: the next one replaces it.
    auto held = w.engine().LoadSceneAsync("Play");
    held->allowSceneActivation = false;
    w.Step(5);
    auto next = w.engine().LoadSceneAsync("Other");
    EXPECT_TRUE(held->cancelled());
    // Bounded to five frames, so a load that never finishes fails the expectation below instead of
    // hanging the test.
    for (int i = 0; i < 5 && !next->isDone(); ++i) w.Step();
    EXPECT_TRUE(next->isDone());
    EXPECT_EQ(w.engine().ActiveScene()->name(), "Other");
    // Opening the gate of a cancelled load must have no effect: after five more frames Other is
    // still active.
    held->allowSceneActivation = true;
    w.Step(5);
    EXPECT_FALSE(held->isDone());
    EXPECT_EQ(w.engine().ActiveScene()->name(), "Other");

    // A direct load cancels a pending background one, which can then never replace it.
    auto pending = w.engine().LoadSceneAsync("Play");
    pending->allowSceneActivation = false;
    w.Step(2);
    ASSERT_TRUE(w.engine().LoadScene("Start"));
    EXPECT_TRUE(pending->cancelled());
    pending->allowSceneActivation = true;
    w.Step(5);
    EXPECT_EQ(w.engine().ActiveScene()->name(), "Start");
    EXPECT_FALSE(pending->isDone());
}

TEST(Scenes, ABackgroundActivationReplacesTheOpenScenesAtTheEndOfTheFrame) {
    TestWorld w;
    Register(w.engine(), 1);
    ASSERT_TRUE(w.engine().LoadScene("Start"));
    struct Painter : Behaviour {
        int guiPasses = 0;
        void OnGUI() override { ++guiPasses; }
    };
    auto& painter = GameObject::Find("Menu")->AddComponent<Painter>();
    Ref<Painter> ref(painter);
    auto load = w.engine().LoadSceneAsync("Play");
    load->allowSceneActivation = false;
    w.Step(3);
    ASSERT_FLOAT_EQ(load->progress(), 0.9f);
    // painter is a plain reference into the old scene, so it may be read only until EndFrame;
    // after that only ref can be asked.
    const int before = painter.guiPasses;
    load->allowSceneActivation = true;
    // The frame is run by hand in its three parts, because Step would hide what lies between them:
    // the activation allowed above has changed nothing after BeginFrame or the GUI pass, and takes
    // effect in EndFrame.
    w.engine().BeginFrame(1.0 / 60);
    // The old scene is whole for the rest of the frame: its GUI pass runs on live objects.
    ASSERT_TRUE(ref);
    EXPECT_EQ(w.engine().ActiveScene()->name(), "Start");
    w.engine().RunGuiPass();
    EXPECT_EQ(painter.guiPasses, before + 1);
    EXPECT_FALSE(load->isDone());
    w.engine().EndFrame();
    EXPECT_FALSE(ref);
    EXPECT_TRUE(load->isDone());
    EXPECT_FLOAT_EQ(load->progress(), 1.0f);
    EXPECT_EQ(w.engine().ActiveScene()->name(), "Play");
}

}  // namespace
}  // namespace oru

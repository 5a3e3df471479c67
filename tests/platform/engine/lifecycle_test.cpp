// Lifecycle order, objects made during a frame, deferred destruction, liveness, failures in steps.
#include <gtest/gtest.h>

#include "platform/engine/engine.h"
#include "platform/engine/ui/canvas.h"
#include "tests/support/test_world.h"

namespace oru {
namespace {

using testing::TestWorld;
// Records the engine's hook calls as "tag.Hook" strings and compares them with the expected order.
// Tracer writes through this global because Awake runs inside AddComponent, before a test could
// hand the component a target. The fixture points it at its own vector for the length of a test;
// each TestWorld is a local of the test body, so it is gone before TearDown clears the pointer.
// Tests put callbacks into a Tracer, step the world and read the trace.
std::vector<std::string>* g_trace = nullptr;

// The default tag "t" marks hooks that ran before the test could name the component. The tag and
// callbacks are plain members, and Instantiate carries the tag over to a copy.
class Tracer : public Cloneable<Tracer> {
  public:
    std::string tag = "t";
    std::function<void(Tracer&)> onUpdate;
    std::function<void(Tracer&)> onStart;
    void Awake() override { g_trace->push_back(tag + ".Awake"); }
    void OnEnable() override { g_trace->push_back(tag + ".OnEnable"); }
    void Start() override {
        g_trace->push_back(tag + ".Start");
        if (auto f = onStart) f(*this);  // a copy: the callback may clear itself
    }
    void Update() override {
        g_trace->push_back(tag + ".Update");
        if (auto f = onUpdate) f(*this);
    }
    void OnGUI() override { g_trace->push_back(tag + ".OnGUI"); }
    void OnDisable() override { g_trace->push_back(tag + ".OnDisable"); }
    void OnDestroy() override { g_trace->push_back(tag + ".OnDestroy"); }
};

class LifecycleTest : public ::testing::Test {
  protected:
    void SetUp() override { g_trace = &trace; }
    void TearDown() override { g_trace = nullptr; }
    std::vector<std::string> trace;
};

TEST_F(LifecycleTest, StepsRunInDocumentedOrderAndObjectsMadeMidFrameStartNextFrame) {
    TestWorld w;
    Scene& s = w.LiveScene();
    auto& a = s.CreateObject("A").AddComponent<Tracer>();
    a.tag = "a";
    EXPECT_EQ(trace,
              (std::vector<std::string>{"t.Awake", "t.OnEnable"}));  // woken when added to a live scene
    trace.clear();
    a.onUpdate = [&](Tracer& self) {
        // Clearing the callback makes it run once, so only one B is created.
        self.onUpdate = nullptr;
        auto& b = GameObject::Create("B").AddComponent<Tracer>();
        b.tag = "b";  // set after Awake: Awake saw the default tag
    };
    w.Step();
    // b is awake and enabled within this frame, but has no Update or OnGUI until it has started.
    EXPECT_EQ(trace, (std::vector<std::string>{"a.Start", "a.Update", "t.Awake", "t.OnEnable", "a.OnGUI"}));
    trace.clear();
    w.Step();
    // b.Start comes ahead of a.Update: pending Starts run before the frame's Updates.
    EXPECT_EQ(trace, (std::vector<std::string>{"b.Start", "a.Update", "b.Update", "a.OnGUI", "b.OnGUI"}));
    trace.clear();
    a.gameObject().SetActive(false);
    // OnDisable runs inside SetActive, with no step in between.
    EXPECT_EQ(trace, (std::vector<std::string>{"a.OnDisable"}));
    trace.clear();
    w.Step();
    a.gameObject().SetActive(true);
    // The step ran while a was inactive, so only b updated; a.OnEnable comes last because
    // SetActive(true) was called after the step.
    EXPECT_EQ(trace, (std::vector<std::string>{"b.Update", "b.OnGUI", "a.OnEnable"}));
}

// Unlike an object made in Update, one made in Start joins the start pass still under way, so it
// also gets this frame's Update and OnGUI.
TEST_F(LifecycleTest, ObjectMadeDuringStartStartsInTheSameFrame) {
    TestWorld w;
    Scene& s = w.LiveScene();
    auto& a = s.CreateObject("A").AddComponent<Tracer>();
    a.tag = "a";
    a.onStart = [](Tracer&) { GameObject::Create("B").AddComponent<Tracer>().tag = "b"; };
    trace.clear();
    w.Step();
    EXPECT_EQ(trace, (std::vector<std::string>{"a.Start", "t.Awake", "t.OnEnable", "b.Start", "a.Update",
                                               "b.Update", "a.OnGUI", "b.OnGUI"}));
}

TEST_F(LifecycleTest, DestructionIsDeferredToTheEndOfTheFrameAndRefsGoAbsent) {
    TestWorld w;
    Scene& s = w.LiveScene();
    GameObject& parent = s.CreateObject("P");
    GameObject& child = parent.CreateChild("C");
    auto& t = child.AddComponent<Tracer>();
    t.tag = "c";
    Ref<GameObject> pref(parent), cref(child);
    Ref<Tracer> tref(t);
    bool liveDuringFrame = false;
    auto& killer = s.CreateObject("K").AddComponent<Tracer>();
    killer.tag = "k";
    killer.onUpdate = [&](Tracer& self) {
        self.onUpdate = nullptr;
        // Destroy only schedules the removal: the parent, its child and the child's component must
        // all stay reachable for the rest of this callback.
        pref->Destroy();
        liveDuringFrame = pref.IsLive() && cref.IsLive() && tref.IsLive();
    };
    trace.clear();
    w.Step();
    EXPECT_TRUE(liveDuringFrame);
    EXPECT_FALSE(pref);
    EXPECT_FALSE(cref);
    EXPECT_FALSE(tref);
    // The child goes with its parent, OnDisable directly before OnDestroy, after every other hook
    // of the frame.
    EXPECT_EQ(trace.back(), "c.OnDestroy");
    EXPECT_EQ(trace[trace.size() - 2], "c.OnDisable");
    EXPECT_THROW((void)tref->tag, DeadReferenceError);
    // Only K is left; the child was destroyed, not moved up to the roots.
    EXPECT_EQ(s.roots().size(), 1u);
}

TEST_F(LifecycleTest, FailureInAStepIsLoggedAndTheFrameGoesOn) {
    TestWorld w;
    Scene& s = w.LiveScene();
    auto& bad = s.CreateObject("Bad").AddComponent<Tracer>();
    bad.tag = "bad";
    bad.onUpdate = [](Tracer&) { throw std::runtime_error("boom"); };
    auto& good = s.CreateObject("Good").AddComponent<Tracer>();
    good.tag = "good";
    trace.clear();
    w.Step(2);
    EXPECT_TRUE(w.log().ContainsPart("boom"));
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "good.Update"), 2);
    // A throw does not switch the component off: it is called again in the second frame. Tracer
    // records the call before running the callback, so the failing calls are counted too.
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "bad.Update"), 2);
    const auto errors = w.log().Texts(LogLevel::Error);
    ASSERT_FALSE(errors.empty());
    EXPECT_EQ(errors.front(), "Exception in Tracer.Update: boom");
}

TEST_F(LifecycleTest, ReachingThroughAMissingComponentChildOrReferenceEndsTheStepWithAnErrorLine) {
    TestWorld w;
    Scene& s = w.LiveScene();
    auto& t = s.CreateObject("Bubble").AddComponent<Tracer>();
    // Never assigned, so it reports "reference not set", whereas a reference whose target was
    // destroyed throws DeadReferenceError.
    Ref<Tracer> unset;
    // Each entry reaches through something absent in a single expression. The lookup itself
    // succeeds; it is the arrow on its empty result that throws, with a message naming the object
    // and what it lacks.
    const std::vector<std::function<void(Tracer&)>> reaches = {
        [](Tracer& self) { self.GetComponent<Canvas>()->sortOrder = 1; },
        [](Tracer& self) { (void)self.gameObject().GetComponentInChildren<Canvas>()->sortOrder; },
        [](Tracer& self) { (void)self.gameObject().GetChild(2)->name(); },
        [&unset](Tracer&) { unset->tag = "x"; },
    };
    // Gets Start and an Update without a callback out of the way, so each later step adds exactly
    // one error line.
    w.Step();
    for (const auto& reach : reaches) {
        t.onUpdate = reach;
        w.Step();
    }
    EXPECT_EQ(w.log().Texts(LogLevel::Error),
              (std::vector<std::string>{"Exception in Tracer.Update: \"Bubble\" has no Canvas component",
                                        "Exception in Tracer.Update: \"Bubble\" has no Canvas component",
                                        "Exception in Tracer.Update: \"Bubble\" has no child 2",
                                        "Exception in Tracer.Update: reference not set"}));
    // A lookup that finds nothing still tests as absent without throwing.
    EXPECT_FALSE(t.GetComponent<Canvas>());
    EXPECT_EQ(t.gameObject().GetChild(0), nullptr);
}

TEST_F(LifecycleTest, InstantiateCopiesComponentsAndChildrenUnderParentAndWakesThem) {
    TestWorld w;
    Scene& s = w.LiveScene();
    GameObject& holder = s.CreateObject("Templates");
    holder.SetActive(false);  // a template sits inactive, so it never runs itself
    GameObject& tpl = holder.CreateChild("Bubble");
    tpl.AddComponent<Tracer>().tag = "copy";
    tpl.CreateChild("Inner").AddComponent<Tracer>().tag = "inner";
    GameObject& content = s.CreateObject("Content");
    // Takes index 0, so the copy must land at index 1, after the existing children.
    content.CreateChild("First");
    trace.clear();
    // No step runs in this test: the copy is woken inside Instantiate.
    GameObject& copy = GameObject::Instantiate(tpl, &content);
    EXPECT_EQ(copy.parent(), &content);
    EXPECT_EQ(copy.GetSiblingIndex(), 1);
    EXPECT_EQ(content.GetChild(1), &copy);
    ASSERT_NE(copy.GetComponent<Tracer>(), nullptr);
    EXPECT_NE(copy.GetComponent<Tracer>(), tpl.GetComponent<Tracer>());
    EXPECT_EQ(copy.GetChild(0)->name(), "Inner");
    // The tags are already in place at Awake, unlike after AddComponent, so fields are copied
    // before the hooks run. A parent gets both Awake and OnEnable before its child gets either.
    EXPECT_EQ(trace,
              (std::vector<std::string>{"copy.Awake", "copy.OnEnable", "inner.Awake", "inner.OnEnable"}));
    EXPECT_EQ(GameObject::Find("Bubble"), &copy);  // the template is inactive, so only the copy is found
    EXPECT_EQ(GameObject::Find("Nobody"), nullptr);
}

}  // namespace
}  // namespace oru

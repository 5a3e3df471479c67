// The event bus: delivery walk, failing and absent listeners, nesting, equality, pruning, per-scene bus.
#include "game/core/event_dispatcher.h"

#include <gtest/gtest.h>

#include "tests/support/test_world.h"

namespace oru::game {
namespace {

using testing::TestWorld;

// A listener that writes each delivery into a list shared by all probes, so one comparison shows
// both who was called and in what order. It can also act on the bus in the middle of a delivery,
// or fail.
class Probe : public Behaviour {
  public:
    // Belongs to the fixture, and has to be set before the first delivery because the handlers use
    // it unchecked; Make does so.
    std::vector<std::string>* trace = nullptr;
    std::string tag;
    bool fail = false;
    // Run by Hear once, on the next delivery, and then forgotten.
    std::function<void()> during;
    // A text gives "a:hi", a number gives "a#3" and an absent parameter just "a". The entry is
    // written before anything can throw, so a listener that fails still shows that it was called.
    void Hear(Component*, const BusParam& p) {
        trace->push_back(tag + (p.IsString() ? ":" + std::string(p.AsString())
                                : p.IsInt()  ? "#" + std::to_string(p.AsInt())
                                             : ""));
        // The action is copied and the member cleared before the call. An action that posts the
        // same id brings this probe back here, and with the member still set it would post again
        // without end.
        if (during) {
            auto f = during;
            during = nullptr;
            f();
        }
        // Comes last, so a nested post has run to its end before this listener fails.
        if (fail) throw std::runtime_error("listener fails");
    }
    // Reads the number without asking for the type first. With a text, the failure comes before
    // anything is written, so the trace stays empty.
    void HearInt(Component*, const BusParam& p) { trace->push_back(tag + "#" + std::to_string(p.AsInt())); }
    // Builds a new listener at each call. Removing with another L() works because listeners are
    // compared by target and member function, not by identity.
    BusListener L() { return BusListener::Member(this, &Probe::Hear); }
    void Said(const std::string& text) { trace->push_back(tag + " said " + text); }
    void Wore(std::int32_t index) { trace->push_back(tag + " wore " + std::to_string(index)); }
};

class BusTest : public ::testing::Test {
  protected:
    // Each probe sits on an object of its own, so a test can destroy one without touching the
    // others. The scene keeps the component, and the caller gets only a reference. The tag is
    // moved last, because it also names the object.
    Probe& Make(std::string tag) {
        auto& p = w.engine().ActiveScene()->CreateObject(tag).AddComponent<Probe>();
        p.trace = &trace;
        p.tag = std::move(tag);
        return p;
    }
    // Make needs an active scene to create objects in.
    void SetUp() override { w.LiveScene(); }
    TestWorld w;
    std::vector<std::string> trace;
};

TEST_F(BusTest, AFailingListenerRunsOnceThenIsGoneAndTheOthersGoOn) {
    auto &a = Make("a"), &b = Make("b"), &c = Make("c");
    b.fail = true;
    for (auto* p : {&a, &b, &c}) EventDispatcherExtension::RegisterListener(p, EventID::OnTranslate, p->L());
    EventDispatcherExtension::PostEvent(&a, EventID::OnTranslate, "hi");
    // The failure of b must not keep c from hearing the same event.
    EXPECT_EQ(trace, (std::vector<std::string>{"a:hi", "b:hi", "c:hi"}));
    trace.clear();
    EventDispatcherExtension::PostEvent(&a, EventID::OnTranslate, "again");
    EXPECT_EQ(trace, (std::vector<std::string>{"a:again", "c:again"}));
    EXPECT_TRUE(w.log().Lines().empty());  // nothing is logged
}

TEST_F(BusTest, AListenerThatPostsItsOwnIdAndThenFailsIsTheOneRemoved) {
    auto &a = Make("a"), &b = Make("b"), &c = Make("c");
    auto& bus = EventDispatcher::Instance();
    for (auto* p : {&a, &b, &c}) bus.RegisterListener(EventID::OnTranslate, p->L());
    b.fail = true;
    // The inner post reaches b again with its action already cleared, so this time b goes straight
    // to its failure and is removed. Back in the outer delivery, b fails a second time, when it is
    // no longer in the list.
    b.during = [&] { bus.PostEvent(EventID::OnTranslate, &b, "inner"); };
    bus.PostEvent(EventID::OnTranslate, &a, "outer");
    // The nested delivery drops b already; the outer walk must not take c for it.
    EXPECT_EQ(trace,
              (std::vector<std::string>{"a:outer", "b:outer", "a:inner", "b:inner", "c:inner", "c:outer"}));
    trace.clear();
    bus.PostEvent(EventID::OnTranslate, &a, "next");
    EXPECT_EQ(trace, (std::vector<std::string>{"a:next", "c:next"}));

    // A listener that removes the one after it, and one that fails after an earlier one was removed.
    trace.clear();
    auto& d = Make("d");
    bus.RegisterListener(EventID::OnTranslate, d.L());
    // The list is now a, c, d. With c removed by a, the walk must neither call c nor skip d, which
    // has moved into its place.
    a.during = [&] { bus.RemoveListener(EventID::OnTranslate, c.L()); };
    d.fail = true;
    bus.PostEvent(EventID::OnTranslate, &a, "x");
    EXPECT_EQ(trace, (std::vector<std::string>{"a:x", "d:x"}));
    // c was removed and d failed, so only a is left.
    EXPECT_EQ(bus.ListenerCount(EventID::OnTranslate), 1u);
}

TEST_F(BusTest, TheOnlyListenerFailingRemovesTheEntryAndWrongTypesAndAbsentListenersFail) {
    auto& a = Make("a");
    auto& bus = EventDispatcher::Instance();
    bus.RegisterListener(EventID::OnUseHair, BusListener::Member(&a, &Probe::HearInt));
    bus.PostEvent(EventID::OnUseHair, &a, "not a number");
    // When the last listener goes, the entry for the id goes with it, instead of staying behind
    // with an empty list.
    EXPECT_FALSE(bus.HasEntry(EventID::OnUseHair));
    bus.PostEvent(EventID::OnUseHair, &a, 3);
    EXPECT_TRUE(trace.empty());
    bus.RegisterListener(EventID::OnUseHair, BusListener::Member(&a, &Probe::HearInt));
    // An empty listener is accepted at registration and fails only when it is called. It is then
    // dropped like any other, which leaves one.
    bus.RegisterListener(EventID::OnUseHair, BusListener{});
    bus.PostEvent(EventID::OnUseHair, &a, 4);
    EXPECT_EQ(trace, (std::vector<std::string>{"a#4"}));
    EXPECT_EQ(bus.ListenerCount(EventID::OnUseHair), 1u);
    bus.PostEvent(EventID::OnWin, &a, 1);  // an id nobody listens to
}

TEST_F(BusTest, RegistrationDuringDeliveryWaitsAndNestedPostsRunToTheEnd) {
    auto &a = Make("a"), &b = Make("b"), &n = Make("n"), &late = Make("late");
    auto& bus = EventDispatcher::Instance();
    bus.RegisterListener(EventID::OnTranslate, a.L());
    bus.RegisterListener(EventID::OnTranslate, b.L());
    bus.RegisterListener(EventID::OnTranslateAnser, n.L());
    // Registers for the id being delivered and posts another one. The new listener waits for the
    // next post, while the nested event is delivered at once, before b hears the outer one.
    a.during = [&] {
        bus.RegisterListener(EventID::OnTranslate, late.L());
        bus.PostEvent(EventID::OnTranslateAnser, &a, "nested");
    };
    bus.PostEvent(EventID::OnTranslate, &a, "x");
    EXPECT_EQ(trace, (std::vector<std::string>{"a:x", "n:nested", "b:x"}));
    trace.clear();
    bus.PostEvent(EventID::OnTranslate, &a, "y");
    EXPECT_EQ(trace, (std::vector<std::string>{"a:y", "b:y", "late:y"}));
    trace.clear();
    a.during = [&] { bus.ClearAllListener(); };  // the walk must not run off the emptied list
    bus.PostEvent(EventID::OnTranslate, &a, "z");
    EXPECT_EQ(trace, (std::vector<std::string>{"a:z"}));
}

TEST_F(BusTest, TwiceRegisteredRunsTwiceAndRemoveTakesTheEarlierOne) {
    auto &a = Make("a"), &b = Make("b");
    auto& bus = EventDispatcher::Instance();
    bus.RegisterListener(EventID::OnTranslate, a.L());
    bus.RegisterListener(EventID::OnTranslate, b.L());
    bus.RegisterListener(EventID::OnTranslate, a.L());
    bus.PostEvent(EventID::OnTranslate, &a);
    EXPECT_EQ(trace, (std::vector<std::string>{"a", "b", "a"}));  // absent parameter
    trace.clear();
    // Same target but another member function, so nothing matches and b stays.
    bus.RemoveListener(EventID::OnTranslate, BusListener::Member(&b, &Probe::HearInt));  // other operation
    bus.RemoveListener(EventID::OnTranslate, a.L());
    bus.PostEvent(EventID::OnTranslate, &a, "q");
    // The order shows which of the two was taken: without the first a, the list is b, a; without
    // the last it would be a, b.
    EXPECT_EQ(trace, (std::vector<std::string>{"b:q", "a:q"}));
    bus.RemoveListener(EventID::OnTranslateAnser, a.L());  // nothing registered there
}

TEST_F(BusTest, ListenTakesTypedMembersKeyedByTheMemberAndAWrongTypeFailsTheListener) {
    auto &a = Make("a"), &b = Make("b");
    // The handler takes the text itself instead of a BusParam. The listener is still keyed by the
    // member given here, so it can be removed below with BusListener::Member and the same
    // function.
    Listen(&a, EventID::OnTranslate, &Probe::Said);
    Listen(&b, EventID::OnTranslate, &Probe::Said);
    Listen(&a, EventID::OnUseHair, &Probe::Wore);
    EventDispatcherExtension::PostEvent(&a, EventID::OnTranslate, "hi");
    EventDispatcherExtension::PostEvent(&a, EventID::OnUseHair, 3);
    EXPECT_EQ(trace, (std::vector<std::string>{"a said hi", "b said hi", "a wore 3"}));

    auto& bus = EventDispatcher::Instance();
    bus.RemoveListener(EventID::OnTranslate, BusListener::Member(&a, &Probe::Wore));  // other member
    EXPECT_EQ(bus.ListenerCount(EventID::OnTranslate), 2u);
    bus.RemoveListener(EventID::OnTranslate, BusListener::Member(&a, &Probe::Said));
    EXPECT_EQ(bus.ListenerCount(EventID::OnTranslate), 1u);

    // A text cannot become the number that Wore takes, so the call fails, and the entry goes with
    // its only listener.
    EventDispatcherExtension::PostEvent(&a, EventID::OnUseHair, "not a number");
    EXPECT_FALSE(bus.HasEntry(EventID::OnUseHair));
}

TEST_F(BusTest, ListenersOfADestroyedComponentFailAndPruningDropsDeadOnes) {
    auto &a = Make("a"), &b = Make("b"), &c = Make("c");
    auto& bus = EventDispatcher::Instance();
    bus.RegisterListener(EventID::OnUseEye, b.L());
    bus.RegisterListener(EventID::OnUseEye, c.L());
    bus.RegisterListener(EventID::OnUseTop, a.L());
    // A free function has no target that could die, so pruning has to keep it.
    bus.RegisterListener(EventID::OnUseTop, BusListener::Free([](Component*, const BusParam&) {}));
    b.gameObject().Destroy();
    c.gameObject().Destroy();
    // Destroy is followed by a step so that the objects are really gone before the bus is pruned.
    w.Step();
    // b and c stand next to each other, so a pass that moved on after removing b would miss c.
    bus.RemoveRedundancies();
    EXPECT_FALSE(bus.HasEntry(EventID::OnUseEye));  // two dead neighbours, both gone
    EXPECT_EQ(bus.ListenerCount(EventID::OnUseTop), 2u);
    a.gameObject().Destroy();
    w.Step();
    bus.PostEvent(EventID::OnUseTop, nullptr, 1);  // the dead target fails and is dropped
    EXPECT_EQ(bus.ListenerCount(EventID::OnUseTop), 1u);
}

TEST_F(BusTest, OneBusPerSceneASecondIsDestroyedAndAnUnloadedBusIsMadeAnew) {
    // The first call makes the bus and its object; later calls in the same scene return the same
    // one.
    auto& first = EventDispatcher::Instance();
    EXPECT_EQ(first.gameObject().name(), "Singleton - EventDispatcher");
    auto& a = Make("a");
    // Registered only so that the last check can show that the new bus does not take over old
    // listeners.
    first.RegisterListener(EventID::OnTranslate, a.L());
    GameObject& extra = w.engine().ActiveScene()->CreateObject("Another bus");
    extra.AddComponent<EventDispatcher>();
    // The Ref turns false once the object is destroyed, which a plain C++ reference could not
    // show.
    Ref<GameObject> extraRef(extra);
    w.Step();
    EXPECT_FALSE(extraRef);
    EXPECT_EQ(&EventDispatcher::Instance(), &first);
    // The reference called first must not be used after this, because its bus goes with the old
    // scene.
    w.LiveScene("Next");  // the old scene and its bus go
    // Existing only looks, while Instance would make a new bus and hide that the old one is gone.
    EXPECT_EQ(EventDispatcher::Existing(), nullptr);
    auto& fresh = EventDispatcher::Instance();
    EXPECT_EQ(fresh.gameObject().scene()->name(), "Next");
    EXPECT_FALSE(fresh.HasEntry(EventID::OnTranslate));
}

}  // namespace
}  // namespace oru::game

// Timers by method name (one-shot and repeating) and routines (next frame, seconds, until).
#include <gtest/gtest.h>

#include "platform/engine/engine.h"
#include "tests/support/test_world.h"

namespace oru {
namespace {

using testing::TestWorld;

// Checks delayed work on behaviours, both timers that call a method by name and coroutine
// routines, against the engine's virtual clock. Time moves only when a test calls Step or Advance,
// so due times can be approached from either side without real waiting. Timed offers its methods
// to the timers through a method table and records the clock at each call, while Runner records
// how far a routine has come. Both kinds of work end with their behaviour, which the tests show by
// destroying, deactivating or replacing objects and then looking for leftovers.
class Timed : public Behaviour {
  public:
    std::vector<double> beeps, ticks;
    void Beep() { beeps.push_back(Engine::Current().Time()); }
    void Tick() { ticks.push_back(Engine::Current().Time()); }

  protected:
    const MethodTable& Methods() const override {
        // A function static, so the table is built once and the returned reference stays valid. A
        // method left out of it cannot be called by name, and Invoke then logs an error.
        static const auto table = MethodTable::Of<Timed>({{"Beep", &Timed::Beep}, {"Tick", &Timed::Tick}});
        return table;
    }
};

TEST(Timers, OneShotAndRepeatingFireOnTheVirtualClock) {
    TestWorld w;
    auto& t = w.LiveScene().CreateObject("T").AddComponent<Timed>();
    t.Invoke("Beep", 2.0);
    t.InvokeRepeating("Tick", 1.0, 0.5);
    EXPECT_TRUE(t.IsInvoking("Beep"));
    // Stops just short of the 2.0 due time; the 0.2 that follows carries the clock past it.
    w.Advance(1.9, 0.1);
    EXPECT_TRUE(t.beeps.empty());
    w.Advance(0.2, 0.1);
    ASSERT_EQ(t.beeps.size(), 1u);
    // The tolerance is for rounding, as steps of 0.1 have no exact binary form.
    EXPECT_NEAR(t.beeps[0], 2.0, 1e-6);
    EXPECT_FALSE(t.IsInvoking("Beep"));
    ASSERT_EQ(t.ticks.size(), 3u);  // 1.0, 1.5, 2.0
    EXPECT_NEAR(t.ticks[1], 1.5, 1e-6);
    // Without this, four more ticks would fall into the next 2.0 seconds, at 2.5, 3.0, 3.5 and
    // 4.0.
    t.CancelInvoke("Tick");
    w.Advance(2.0, 0.1);
    EXPECT_EQ(t.ticks.size(), 3u);
    EXPECT_EQ(t.beeps.size(), 1u);
}

TEST(Timers, UnknownNameIsAnErrorLineAndADestroyedTargetNeverFires) {
    TestWorld w;
    Scene& s = w.LiveScene();
    auto& t = s.CreateObject("T").AddComponent<Timed>();
    t.Invoke("Nope", 0.1);
    EXPECT_TRUE(w.log().Contains("Timer: Timed has no method named \"Nope\" to call"));
    t.Invoke("Beep", 0.5);
    t.gameObject().Destroy();
    w.Advance(1.0);
    // Zero covers both calls: Beep went with its object, and the unknown Nope left no timer
    // behind.
    EXPECT_EQ(w.engine().PendingTimerCount(), 0u);
}

TEST(Timers, PendingTimersAreCancelledWithTheirBehaviour) {
    TestWorld w;
    Scene& s = w.LiveScene();
    for (int i = 0; i < 5; ++i) s.CreateObject("T").AddComponent<Timed>().InvokeRepeating("Tick", 0.1, 0.1);
    w.Step(20);
    // Still one timer for each of the five objects, so a repeat does not pile up entries.
    EXPECT_EQ(w.engine().PendingTimerCount(), 5u);
    w.engine().LoadScene("missing");  // an unknown scene changes nothing
    // Opening another scene removes the old behaviours, and their timers go too without a call to
    // CancelInvoke.
    w.LiveScene("Other");
    EXPECT_EQ(w.engine().PendingTimerCount(), 0u);
}

class Runner : public Behaviour {
  public:
    std::vector<std::string> steps;
    bool flag = false;
    Routine Script() {
        steps.push_back("begin@" + std::to_string(Engine::Current().FrameCount()));
        co_await NextFrame{};
        steps.push_back("frame@" + std::to_string(Engine::Current().FrameCount()));
        co_await WaitSeconds{1.0};
        steps.push_back("seconds");
        // The condition reads flag through this, so the routine must not outlive its Runner.
        co_await WaitUntil{[this] { return flag; }};
        steps.push_back("until");
    }
    // Counts its resumptions and, from the guard's destructor, tells when its frame is freed.
    struct SetOnExit {
        bool* flag;
        ~SetOnExit() { *flag = true; }
    };
    // The results go through pointers into the test, because the Runner no longer exists when they
    // are read.
    static Routine Watched(int* resumed, bool* freed) {
        SetOnExit guard{freed};
        // The loop has no exit, so guard can be destroyed only together with the suspended frame,
        // not by the routine finishing.
        for (;;) {
            co_await NextFrame{};
            ++*resumed;
        }
    }
    Routine Failing() {
        // Suspends first, so the exception is thrown when a later frame resumes the routine and
        // not inside the StartRoutine call.
        co_await NextFrame{};
        throw std::runtime_error("routine broke");
    }
};

TEST(Routines, RunStepByStepOnTheFrameLoop) {
    TestWorld w;
    auto& r = w.LiveScene().CreateObject("R").AddComponent<Runner>();
    w.Step();
    r.StartRoutine(r.Script());
    EXPECT_EQ(r.steps, (std::vector<std::string>{"begin@1"}));  // the first step runs at once
    w.Step();
    EXPECT_EQ(r.steps.back(), "frame@2");
    // 0.9 seconds is short of the one-second wait, and the further 0.2 makes 1.1 and ends it.
    w.Advance(0.9);
    EXPECT_EQ(r.steps.size(), 2u);
    w.Advance(0.2);
    EXPECT_EQ(r.steps.back(), "seconds");
    // flag is still false, so five more frames must not get past the WaitUntil.
    w.Step(5);
    EXPECT_EQ(r.steps.size(), 3u);
    r.flag = true;
    w.Step();
    EXPECT_EQ(r.steps.back(), "until");
    EXPECT_EQ(r.RoutineCount(), 0u);
}

TEST(Routines, StopWithTheirObjectAndFailuresAreLogged) {
    TestWorld w;
    Scene& s = w.LiveScene();
    auto& r = s.CreateObject("R").AddComponent<Runner>();
    r.StartRoutine(r.Script());
    r.gameObject().SetActive(false);
    w.Step(3);
    // Activating the object again does not take the routine up where it was: only the step made
    // inside StartRoutine remains.
    r.gameObject().SetActive(true);
    w.Step(3);
    EXPECT_EQ(r.steps.size(), 1u);  // deactivation stopped it

    auto& f = s.CreateObject("F").AddComponent<Runner>();
    f.StartRoutine(f.Failing());
    w.Step(2);
    EXPECT_TRUE(w.log().Contains("Exception in Runner.routine: routine broke"));
    EXPECT_EQ(f.RoutineCount(), 0u);

    // Destroying the object mid-routine frees the routine's frame with the object (at the end of the
    // frame), and it is never resumed again.
    int resumed = 0;
    bool freed = false;
    auto& g = s.CreateObject("G").AddComponent<Runner>();
    g.StartRoutine(Runner::Watched(&resumed, &freed));
    w.Step();
    g.gameObject().Destroy();
    EXPECT_FALSE(freed);
    w.Step();
    EXPECT_TRUE(freed);
    // Read after the frame that freed the routine, since that frame could still resume it before
    // its end.
    const int atDestruction = resumed;
    w.Step(3);
    EXPECT_EQ(resumed, atDestruction);
}

}  // namespace
}  // namespace oru

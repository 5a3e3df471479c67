// The decorative behaviours: the random spin, the pointer pen and the animation panel.
#include <gtest/gtest.h>

#include "game/screens/line_pen.h"
#include "game/screens/play_gui.h"
#include "game/screens/rotation_cube.h"
#include "platform/engine/animation.h"
#include "platform/engine/camera.h"
#include "platform/engine/gui/recorder_gui.h"
#include "platform/engine/ui/input.h"
#include "tests/support/test_world.h"

namespace oru::game {
namespace {

using oru::testing::TestWorld;

// Checks three decorative behaviours in worlds stepped by hand, so that results depend only on the
// chosen seeds, frame lengths and pointer states. The spin is compared with a second random source
// seeded alike, whose draws NextDraw takes in the same order. Expected and real rotations are
// compared by the angle between them, because a quaternion and its negative are the same rotation.
// The pen reads the shared Input pointer while RunUntil moves time on to exact moments after its
// start. The panel draws into a RecorderGui, which lists the calls and hands a press to the next
// pass.
float AngleTo(const GameObject& o, const Quaternion& want) {
    return Quaternion::AngleBetween(o.transform.localRotation, want);
}

struct Draw {
    Vec3 speeds;
    float time;
};
// What the spin's draw step takes from a source seeded alike: x, y, z, then the countdown.
Draw NextDraw(RandomSource& r) {
    Draw d;
    // Separate statements fix the order of the draws; another order would give other speeds from
    // the same seed. Range leaves out its upper end, so the speeds are 5 to 9 and the countdown is
    // 2 to 4.
    d.speeds.x = static_cast<float>(r.Range(5, 10));
    d.speeds.y = static_cast<float>(r.Range(5, 10));
    d.speeds.z = static_cast<float>(r.Range(5, 10));
    d.time = static_cast<float>(r.Range(2, 5));
    return d;
}

TEST(RotationCubeSpin, SpeedsAreWholeDegreesFrom5To9DrawnXYZThenACountdownOf2To4Seconds) {
    std::set<float> speeds, times;
    // Uses enough seeds for each speed and countdown to turn up. The sets compared at the end fail
    // on a missing value as well as on one out of range.
    for (std::uint64_t seed = 1; seed <= 120; ++seed) {
        TestWorld w;
        w.engine().Random().Seed(seed);
        auto& cube = w.LiveScene().CreateObject("Cube").AddComponent<RotationCube>();
        w.Step(1, 0.001);  // starts, then the first Update
        RandomSource same(seed);
        const Draw want = NextDraw(same);
        ASSERT_EQ(cube.RotateDir(), want.speeds) << "seed " << seed;
        // The first Update has already taken its 1 ms off the countdown.
        ASSERT_NEAR(cube.RamdonTime(), want.time - 0.001f, 1e-5);
        for (float s : {cube.RotateDir().x, cube.RotateDir().y, cube.RotateDir().z}) speeds.insert(s);
        times.insert(want.time);
    }
    EXPECT_EQ(speeds, (std::set<float>{5, 6, 7, 8, 9}));
    EXPECT_EQ(times, (std::set<float>{2, 3, 4}));
}

TEST(RotationCubeSpin, AFrameLongerThanTheCountdownTurnsWithTheOldSpeedsAndTheNextWithTheNew) {
    TestWorld w;
    w.engine().Random().Seed(99);
    GameObject& o = w.LiveScene().CreateObject("Cube");
    o.transform.SetLocalEulerAngles({20, 0, 0});
    auto& cube = o.AddComponent<RotationCube>();
    RandomSource same(99);
    // The first draw is the one made at start, the second the one made when the countdown runs
    // out.
    const Draw first = NextDraw(same);
    const Draw second = NextDraw(same);

    // A quarter of a second is shorter than the smallest countdown, 2, so no new draw happens. The
    // factor below is 0.25 × 2 = 0.5.
    w.Step(1, 0.25);
    // Turned about its own axes by speed × time × 2 degrees.
    Quaternion want = Quaternion::Euler({20, 0, 0}) * Quaternion::Euler(first.speeds * 0.5f);
    EXPECT_LT(AngleTo(o, want), 0.01f);

    // Goes 1.5 seconds past the end of the countdown. The whole frame still turns with the first
    // speeds, because the new draw is made after the turn.
    const double longFrame = cube.RamdonTime() + 1.5;
    w.Step(1, longFrame);
    want = want * Quaternion::Euler(first.speeds * static_cast<float>(longFrame * 2));
    EXPECT_LT(AngleTo(o, want), 0.01f);
    EXPECT_EQ(cube.RotateDir(), second.speeds);
    EXPECT_EQ(cube.RamdonTime(), second.time);  // a whole new countdown, the overshoot forgotten

    w.Step(1, 0.1);
    // The factor is 0.1 × 2 = 0.2, now with the second speeds.
    want = want * Quaternion::Euler(second.speeds * 0.2f);
    EXPECT_LT(AngleTo(o, want), 0.01f);
}

class LinePenTest : public ::testing::Test {
  protected:
    TestWorld w;
    Scene& scene = w.LiveScene();
    Polyline* line = nullptr;
    LinePen* pen = nullptr;

    void SetUp() override {
        // The pointer is shared by all tests in the process, so it is reset here and again in
        // TearDown.
        Input::SetPointer({});
        // Twice as far from the plane z = 0 as its focal length: that plane shows at half size.
        GameObject& cam = scene.CreateObject("Main Camera");
        cam.transform.localPosition = {270, 480, -2000};
        cam.AddComponent<Camera>().isMain = true;
        GameObject& o = scene.CreateObject("Pen");
        line = &o.AddComponent<Polyline>();
        line->points = {{1, 1}, {2, 2}, {3, 3}};  // left from an earlier run: emptied at start
        pen = &o.AddComponent<LinePen>();
        pen->line = Ref<Polyline>(line);
    }
    void TearDown() override { Input::SetPointer({}); }
    void Hold(Vec2 at) { Input::SetPointer({at, true}); }
    // Keeps the last position, so that only the pressed state changes.
    void Release() { Input::SetPointer({Input::Pointer().position, false}); }
    // Steps of 10 ms (the last one shorter) to `seconds` after the pen's start (its first frame's time).
    void RunUntil(double seconds) {
        // The tolerance of 1e-9 absorbs the rounding of many added 10 ms steps, which could
        // otherwise drop a step or add a vanishingly short one.
        const double end = start_ + seconds;
        while (w.engine().Time() + 0.01 <= end + 1e-9) w.Step(1, 0.01);
        if (end - w.engine().Time() > 1e-9) w.Step(1, end - w.engine().Time());
    }
    // Must come before RunUntil, whose times count from this first frame and not from the world's
    // zero.
    void Start() {
        w.Step(1, 0.01);
        start_ = w.engine().Time();
        ASSERT_TRUE(pen->HasStarted());
    }
    double start_ = 0;
};

TEST_F(LinePenTest, HeldFromTheStartTheFirstPointComesAfterOneSecondThenOneEveryTenthOfASecond) {
    Hold({100, 200});
    Start();
    EXPECT_EQ(line->positionCount(), 0u);
    // The checks stand 50 ms to either side of the due time of 1 second, so rounding in the frame
    // times cannot decide them.
    RunUntil(0.95);
    EXPECT_EQ(line->positionCount(), 0u);
    RunUntil(1.05);
    ASSERT_EQ(line->positionCount(), 1u);
    // (100, 200) at depth 0 is 2000 units in front of the camera: half-way to the centre.
    EXPECT_EQ(line->points[0], (Vec2{185, 340}));
    RunUntil(1.095);
    EXPECT_EQ(line->positionCount(), 1u);
    RunUntil(1.15);
    EXPECT_EQ(line->positionCount(), 2u);
    RunUntil(1.55);
    // The points fall at 1.0, 1.1, 1.2, 1.3, 1.4 and 1.5 seconds.
    EXPECT_EQ(line->positionCount(), 6u);
}

TEST_F(LinePenTest, NothingIsAddedWhileUpAndANewPressGoesOnFromTheLastPoint) {
    Start();
    RunUntil(1.95);
    EXPECT_EQ(line->positionCount(), 0u);
    Hold({270, 480});
    // The beat goes on while the pointer is up, and the missed points are not made up. Held from
    // 1.95, the pen adds points at 2.0, 2.1 and 2.2 only.
    RunUntil(2.25);
    ASSERT_EQ(line->positionCount(), 3u);
    EXPECT_EQ(line->points.back(), (Vec2{270, 480}));  // the view's centre stays where it is
    Release();
    RunUntil(3.25);
    EXPECT_EQ(line->positionCount(), 3u);
    Hold({470, 880});
    // One beat, at 3.3 seconds, falls in this stretch. Its point is ((470 + 270) / 2, (880 + 480)
    // / 2) = (370, 680).
    RunUntil(3.35);
    ASSERT_EQ(line->positionCount(), 4u);
    EXPECT_EQ(line->points[2], (Vec2{270, 480}));
    EXPECT_EQ(line->points[3], (Vec2{370, 680}));
}

class PlayGuiTest : public ::testing::Test {
  protected:
    TestWorld w;
    Scene& scene = w.LiveScene();
    RecorderGui gui;
    PlayGUI* panel = nullptr;

    void SetUp() override {
        w.engine().SetGui(&gui);
        panel = &scene.CreateObject("AnimationPanel").AddComponent<PlayGUI>();
    }
    // gui is declared after w and so is destroyed before it; the engine has to let go of the
    // pointer first.
    void TearDown() override { w.engine().SetGui(nullptr); }
    void Pass() {
        gui.BeginPass();
        w.Step();
    }
    // Adds each object to the end of the panel's list. The order of the Shape calls is therefore
    // the order in which a press reaches them.
    Animation& Shape(const char* name) {
        GameObject& o = scene.CreateObject(name);
        auto& a = o.AddComponent<Animation>();
        a.clips = {{"Bounce", {{0, {0, 0, 0}}, {1, {0, -50, 0}}}, {}, {}},
                   {"Grow", {}, {}, {{0, {1, 1, 1}}, {1, {2, 2, 2}}}}};
        panel->transforms.push_back(Ref<GameObject>(o));
        return a;
    }
};

TEST_F(PlayGuiTest, NoContentsGiveAnEmptyBox) {
    Shape("A");
    Pass();
    // The box is opened and closed even though there is an object to animate and no button to
    // draw.
    EXPECT_EQ(gui.Calls(), (std::vector<std::string>{"BeginVertical:box", "EndVertical"}));
}

TEST_F(PlayGuiTest, AButtonPerContentInOrderAndAPressPlaysItsClipOnEachObjectInTurn) {
    Animation& a = Shape("A");
    Animation& b = Shape("B");
    panel->GUIContents = {{"Bounce"}, {"Grow"}, {"Wave"}};
    Pass();
    EXPECT_EQ(gui.Calls(),
              (std::vector<std::string>{"BeginVertical:box", "LayoutButton:Bounce", "LayoutButton:Grow",
                                        "LayoutButton:Wave", "EndVertical"}));
    EXPECT_FALSE(a.isPlaying());
    // The press takes effect in the next pass, when the panel draws its buttons again.
    gui.Press("Grow");
    Pass();
    EXPECT_TRUE(a.IsPlaying("Grow"));
    EXPECT_TRUE(b.IsPlaying("Grow"));
    // A clip the objects lack: each says so, in the order of the list.
    w.log().Clear();
    gui.Press("Wave");
    Pass();
    EXPECT_EQ(w.log().Texts(LogLevel::Warning),
              (std::vector<std::string>{"Animation: \"A\" has no clip named \"Wave\"",
                                        "Animation: \"B\" has no clip named \"Wave\""}));
    // Asking for a missing clip leaves the one already playing alone.
    EXPECT_TRUE(a.IsPlaying("Grow"));
}

}  // namespace
}  // namespace oru::game

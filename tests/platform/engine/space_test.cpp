// Orientations and turns about an object's own axes, placement through parents, the camera's projection.
#include <gtest/gtest.h>

#include "platform/engine/camera.h"
#include "platform/engine/engine.h"
#include "tests/support/test_world.h"

namespace oru {
namespace {

::testing::AssertionResult Near(Vec3 got, Vec3 want, float eps = 1e-4f) {
    const Vec3 d = got - want;
    if (Dot(d, d) <= eps * eps) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got (" << got.x << ", " << got.y << ", " << got.z << "), want ("
                                         << want.x << ", " << want.y << ", " << want.z << ")";
}

TEST(Rotation, TurnsComposeAboutTheObjectsOwnAxesInTheEulerOrderZThenXThenY) {
    // Where the object's own x and y axes point afterwards. R_y(90) sends x to -z; R_x(90) sends y to z.
    struct Case {
        const char* what;
        Vec3 start;               // Euler angles set first
        std::vector<Vec3> turns;  // then Rotate() by each
        Vec3 ownX, ownY;
    } cases[] = {
        {"one turn about z", {}, {{0, 0, 90}}, {0, 1, 0}, {-1, 0, 0}},
        // About its own x (pointing to -z after the y turn): x stays, y goes to world x. A turn about
        // the world's x would have sent x to world y instead.
        {"y then own x", {0, 90, 0}, {{90, 0, 0}}, {0, 0, -1}, {1, 0, 0}},
        {"x then own y", {90, 0, 0}, {{0, 90, 0}}, {0, 1, 0}, {0, 0, 1}},
        {"three own-y quarters", {90, 0, 0}, {{0, 30, 0}, {0, 30, 0}, {0, 30, 0}}, {0, 1, 0}, {0, 0, 1}},
        // Euler angles alone: (90, 90, 0) is y after x, (0, 90, 90) is y after z.
        {"euler x and y", {90, 90, 0}, {}, {0, 0, -1}, {1, 0, 0}},
        {"euler y and z", {0, 90, 90}, {}, {0, 1, 0}, {0, 0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Transform t;
        t.SetLocalEulerAngles(c.start);
        for (Vec3 turn : c.turns) t.Rotate(turn);
        EXPECT_TRUE(Near(t.localRotation.Rotate({1, 0, 0}), c.ownX));
        EXPECT_TRUE(Near(t.localRotation.Rotate({0, 1, 0}), c.ownY));
    }
}

TEST(Rotation, EulerAnglesComeBackFromTheOrientationTheyMake) {
    for (Vec3 e : {Vec3{10, 20, 30}, Vec3{-45, 170, -100}, Vec3{89, -30, 60}, Vec3{0, 0, 175}}) {
        const Vec3 back = Quaternion::Euler(e).ToEuler();
        EXPECT_TRUE(Near(back, e, 2e-3f));
    }
    // At x = 90 the z turn folds into y: other angles, the same orientation.
    const Quaternion q = Quaternion::Euler({90, 20, 30});
    EXPECT_LT(Quaternion::AngleBetween(Quaternion::Euler(q.ToEuler()), q), 0.05f);
}

TEST(Placement, PointsGoThroughEachParentsScaleTurnAndPosition) {
    testing::TestWorld w;
    GameObject& parent = w.LiveScene().CreateObject("Parent");
    parent.transform.localPosition = {10, 0, 0};
    parent.transform.SetLocalEulerAngles({0, 0, 90});
    parent.transform.localScale = {2, 2, 2};
    GameObject& child = parent.CreateChild("Child");
    child.transform.localPosition = {1, 0, 0};
    child.transform.SetLocalEulerAngles({0, 0, 90});
    EXPECT_TRUE(Near(child.WorldPosition(), {10, 2, 0}));
    EXPECT_TRUE(Near(child.TransformPoint({1, 0, 0}), {8, 2, 0}));  // own x is world -x, twice as long
    EXPECT_LT(Quaternion::AngleBetween(child.WorldRotation(), Quaternion::Euler({0, 0, 180})), 0.01f);
}

TEST(CameraProjection, TheMainCameraMapsThePlaneZeroOntoTheCanvasAndShrinksWhatIsFarther) {
    testing::TestWorld w;
    Scene& s = w.LiveScene();
    EXPECT_EQ(Camera::Main(), nullptr);
    s.CreateObject("Side").AddComponent<Camera>();  // not marked main
    GameObject& off = s.CreateObject("Off");
    off.AddComponent<Camera>().isMain = true;
    off.SetActive(false);
    EXPECT_EQ(Camera::Main(), nullptr);
    GameObject& o = s.CreateObject("Main Camera");
    o.transform.localPosition = {270, 480, -1000};
    Camera& cam = o.AddComponent<Camera>();
    cam.isMain = true;
    ASSERT_EQ(Camera::Main(), &cam);

    EXPECT_TRUE(Near(cam.WorldToScreen({100, 200, 0}), {100, 200, 1000}));
    EXPECT_TRUE(
        Near(cam.WorldToScreen({100, 200, 1000}), {185, 340, 2000}));  // twice as far: half off-centre
    EXPECT_LE(cam.WorldToScreen({0, 0, -1500}).z, 0);                  // behind the camera
    cam.orthographic = true;
    cam.orthographicScale = 2;
    EXPECT_TRUE(Near(cam.WorldToScreen({280, 470, 500}), {290, 460, 1500}));
    cam.orthographic = false;
    // Turned half round it looks along -z, and its right is the world's left.
    o.transform.SetLocalEulerAngles({0, 180, 0});
    o.transform.localPosition = {270, 480, 1000};
    EXPECT_TRUE(Near(cam.WorldToScreen({300, 480, 0}), {240, 480, 1000}));
}

}  // namespace
}  // namespace oru

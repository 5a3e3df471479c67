// Keyframe sampling and the playing of named clips on an object's transform.
#include "platform/engine/animation.h"

#include <gtest/gtest.h>

#include "platform/engine/engine.h"
#include "tests/support/test_world.h"

namespace oru {
namespace {

// Checks keyframe sampling on bare key lists, then the same blending through clips played on an
// object. The fixture builds a live object with two one-second clips and steps the world once; its
// tests call Play, advance time and read the transform.
TEST(AnimationKeys, HoldTheEndsAndBlendStraightBetweenKeys) {
    // The two keys at 2.0 make a jump: 1.75 still reads the held value, and at exactly 2.0 the
    // later key wins.
    const std::vector<Vec3Key> keys{
        {0.5f, {0, 0, 0}}, {1.5f, {10, -20, 4}}, {2.0f, {10, -20, 4}}, {2.0f, {0, 0, 0}}};
    struct Case {
        // At 1.25 the blend is (1.25 - 0.5) / 1.0 = 0.75, which gives 7.5, -15, 3.
        float t;
        Vec3 want;
    } cases[] = {{0, {0, 0, 0}},        {0.5f, {0, 0, 0}}, {1.0f, {5, -10, 2}}, {1.25f, {7.5f, -15, 3}},
                 {1.75f, {10, -20, 4}}, {2.0f, {0, 0, 0}}, {9, {0, 0, 0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.t);
        auto v = SampleKeys(keys, c.t);
        ASSERT_TRUE(v);
        EXPECT_NEAR(v->x, c.want.x, 1e-4);
        EXPECT_NEAR(v->y, c.want.y, 1e-4);
        EXPECT_NEAR(v->z, c.want.z, 1e-4);
    }
    // No keys gives no value, not a zero vector.
    EXPECT_FALSE(SampleKeys({}, 1));
    EXPECT_EQ(SampleKeys({{3, {1, 2, 3}}}, 0), (Vec3{1, 2, 3}));
}

class AnimationPlay : public ::testing::Test {
  protected:
    testing::TestWorld w;
    GameObject& o = w.LiveScene().CreateObject("Shape");
    Animation& anim = o.AddComponent<Animation>();
    void SetUp() override {
        // This position lies on neither clip's path, so a clip that wrongly wrote it would show.
        o.transform.localPosition = {5, 5, 5};
        AnimationClip bounce{"Bounce", {{0, {0, 0, 0}}, {1, {0, -100, 0}}}, {}, {}};
        // Rotation keys are Euler degrees and blend as angles: 0 and 360 are the same orientation,
        // so blending quaternions would not turn at all.
        AnimationClip spin{"Spin", {}, {{0, {0, 0, 0}}, {1, {0, 360, 0}}}, {{0, {1, 1, 1}}, {1, {2, 2, 2}}}};
        anim.clips = {bounce, spin};
        w.Step();  // started
    }
};

TEST_F(AnimationPlay, AClipSetsItsPropertiesFromItsStartLeavesTheOthersAndStopsAtItsEnd) {
    ASSERT_TRUE(anim.Play("Spin"));
    EXPECT_TRUE(anim.IsPlaying("Spin"));
    EXPECT_EQ(o.transform.localScale, (Vec3{1, 1, 1}));
    w.Advance(0.25, 0.05);
    EXPECT_NEAR(o.transform.localScale.x, 1.25, 1e-3);
    // A quarter of the whole turn about y.
    EXPECT_LT(Quaternion::AngleBetween(o.transform.localRotation, Quaternion::Euler({0, 90, 0})), 0.1f);
    EXPECT_EQ(o.transform.localPosition, (Vec3{5, 5, 5}));  // the clip has no position keys
    // 1.25 s in all passes the clip's one-second end, and the last values stay.
    w.Advance(1.0, 0.05);
    EXPECT_FALSE(anim.isPlaying());
    EXPECT_EQ(o.transform.localScale, (Vec3{2, 2, 2}));
    EXPECT_LT(Quaternion::AngleBetween(o.transform.localRotation, Quaternion::Identity()), 0.1f);
}

TEST_F(AnimationPlay, PlayingAgainRestartsAndAnUnknownNameIsOneLineAndNothingElse) {
    ASSERT_TRUE(anim.Play("Bounce"));
    w.Advance(0.5, 0.05);
    EXPECT_NEAR(o.transform.localPosition.y, -50, 1e-2);
    ASSERT_TRUE(anim.Play("Bounce"));
    // No step has run since Play, so Play itself applies the first key.
    EXPECT_EQ(o.transform.localPosition, (Vec3{0, 0, 0}));
    EXPECT_NEAR(anim.PlayTime(), 0, 1e-9);
    w.Advance(0.2, 0.05);
    const Transform before = o.transform;
    const double playTime = anim.PlayTime();
    w.log().Clear();
    EXPECT_FALSE(anim.Play("Wobble"));
    ASSERT_EQ(w.log().Lines().size(), 1u);
    EXPECT_EQ(w.log().Lines()[0].text, "Animation: \"Shape\" has no clip named \"Wobble\"");
    EXPECT_TRUE(anim.IsPlaying("Bounce"));
    EXPECT_EQ(anim.PlayTime(), playTime);
    EXPECT_EQ(o.transform.localPosition, before.localPosition);
}

}  // namespace
}  // namespace oru

// Cube faces through the main camera: which faces show, where, how they are shaded and in what order.
#include "platform/render/world_painter.h"

#include <gtest/gtest.h>

#include "tests/support/test_world.h"

namespace oru::render {
namespace {

class CubeFaces : public ::testing::Test {
  protected:
    oru::testing::TestWorld w;
    Scene& scene = w.LiveScene();
    Camera& camera = MakeCamera();

    Camera& MakeCamera() {
        GameObject& o = scene.CreateObject("Main Camera");
        o.transform.localPosition = {270, 480, -1000};
        Camera& c = o.AddComponent<Camera>();
        c.isMain = true;
        return c;
    }
    CubeRenderer& MakeCube(Vec3 at, Vec3 euler, float size = 200) {
        GameObject& o = scene.CreateObject("Cube");
        o.transform.localPosition = at;
        o.transform.SetLocalEulerAngles(euler);
        CubeRenderer& c = o.AddComponent<CubeRenderer>();
        c.size = size;
        for (std::size_t f = 0; f < 6; ++f) c.faceColors[f] = {0.1f * static_cast<float>(f + 1), 0.5f, 1, 1};
        return c;
    }
};

TEST_F(CubeFaces, OnlyTheFacesTurnedToTheCameraShowAndTheyCountAsTheTurnChanges) {
    struct Case {
        Vec3 euler;
        std::size_t faces;
    } cases[] = {{{0, 0, 0}, 1}, {{0, 45, 0}, 2}, {{30, 45, 0}, 3}, {{0, 0, 90}, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.euler.x + c.euler.y);
        CubeRenderer& cube = MakeCube({270, 480, 0}, c.euler);
        EXPECT_EQ(ProjectCubes({&cube}, camera).size(), c.faces);
        cube.gameObject().SetActive(false);
    }
}

TEST_F(CubeFaces, TheFrontFaceIsCentredAndLargerForBeingNearerAndShadedByTheLight) {
    CubeRenderer& cube = MakeCube({270, 480, 0}, {});
    const auto faces = ProjectCubes({&cube}, camera);
    ASSERT_EQ(faces.size(), 1u);
    // The front face is 100 units nearer than the plane z = 0: 1000/900 pixels per unit.
    float minX = 1e9f, maxX = -1e9f;
    for (Vec2 p : faces[0].corners) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
    }
    EXPECT_NEAR(minX, 270 - 100 * 1000.0f / 900, 0.05);
    EXPECT_NEAR(maxX, 270 + 100 * 1000.0f / 900, 0.05);
    EXPECT_NEAR(faces[0].depth, 900, 0.05);
    const Color base = cube.faceColors[CubeRenderer::Front];
    EXPECT_LT(faces[0].color.b, base.b);  // shaded, not flat
    EXPECT_GT(faces[0].color.b, 0.55f * base.b);
    // Half turned about y: the face that now looks left and forward is lit more squarely than the one
    // that looks right (the light is to the left), so it is the lighter.
    cube.gameObject().transform.SetLocalEulerAngles({0, 45, 0});
    const auto two = ProjectCubes({&cube}, camera);
    ASSERT_EQ(two.size(), 2u);
    const ScreenFace& frontFace = two[0].color.r > two[1].color.r ? two[0] : two[1];  // red 0.6 against 0.1
    const ScreenFace& rightFace = two[0].color.r > two[1].color.r ? two[1] : two[0];
    EXPECT_GT(frontFace.color.g, rightFace.color.g);
}

TEST_F(CubeFaces, FartherFacesComeFirstAndWhatIsBehindTheCameraIsDropped) {
    CubeRenderer& near = MakeCube({270, 480, 0}, {0, 45, 0});
    CubeRenderer& far = MakeCube({300, 500, 800}, {0, 45, 0});
    CubeRenderer& behind = MakeCube({270, 480, -1500}, {});
    const auto faces = ProjectCubes({&near, &behind, &far}, camera);
    ASSERT_EQ(faces.size(), 4u);
    for (std::size_t i = 1; i < faces.size(); ++i) EXPECT_GE(faces[i - 1].depth, faces[i].depth);
    EXPECT_GT(faces[0].depth, 1500);  // the far cube's
    EXPECT_LT(faces[3].depth, 1000);
    // A cube that reaches through the near plane is left out rather than drawn inside out.
    CubeRenderer& around = MakeCube({270, 480, -1000}, {}, 50);
    EXPECT_TRUE(ProjectCubes({&around}, camera).empty());
}

}  // namespace
}  // namespace oru::render

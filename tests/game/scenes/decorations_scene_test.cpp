// The Decorations scene as it opens: its camera, cube, pen and panel wired as the behaviours need them.
#include <gtest/gtest.h>

#include "game/scenes/periphery_scenes.h"
#include "game/screens/line_pen.h"
#include "game/screens/play_gui.h"
#include "game/screens/rotation_cube.h"
#include "platform/engine/animation.h"
#include "platform/engine/camera.h"
#include "platform/engine/cube_renderer.h"
#include "platform/engine/gui/recorder_gui.h"
#include "tests/support/test_world.h"

namespace oru::game {
namespace {

// Loads the Decorations scene with a recording GUI in place of a real one and checks that its
// objects are wired together. After one frame it looks at the camera, the cube and the pen, then
// presses each panel button by its label and expects the animation of that name on both shapes.
TEST(DecorationsScene, SpinsItsCubeDrawsOnTheCanvasPlaneAndEveryButtonPlaysOnBothShapes) {
    testing::TestWorld w;
    RegisterPeripheryScenes(w.engine());
    RecorderGui gui;
    w.engine().SetGui(&gui);
    ASSERT_TRUE(w.engine().LoadScene(kDecorationsScene));
    gui.BeginPass();
    w.Step();

    Camera* camera = Camera::Main();
    ASSERT_NE(camera, nullptr);
    // A point at depth 0 must land on the pixel with the same coordinates, so one world unit is
    // one pixel on that plane.
    const Vec3 onCanvas = camera->WorldToScreen({123, 456, 0});
    EXPECT_NEAR(onCanvas.x, 123, 1e-3);
    EXPECT_NEAR(onCanvas.y, 456, 1e-3);

    GameObject* cube = GameObject::Find("RotationCube");
    ASSERT_TRUE(cube && cube->GetComponent<RotationCube>() && cube->GetComponent<CubeRenderer>());
    const Quaternion before = cube->transform.localRotation;
    w.Advance(0.5);
    EXPECT_GT(Quaternion::AngleBetween(before, cube->transform.localRotation), 5.0f);

    auto pens = GameObject::FindAllActive<LinePen>();
    ASSERT_EQ(pens.size(), 1u);
    ASSERT_TRUE(pens[0]->line);
    EXPECT_EQ(pens[0]->line->positionCount(), 0u);

    auto panels = GameObject::FindAllActive<PlayGUI>();
    ASSERT_EQ(panels.size(), 1u);
    ASSERT_EQ(panels[0]->transforms.size(), 2u);
    ASSERT_FALSE(panels[0]->GUIContents.empty());
    w.log().Clear();
    // Each press is followed by a new GUI pass and a frame, in which the panel can react to it.
    for (const GUIContent& c : panels[0]->GUIContents) {
        gui.Press(c.text);
        gui.BeginPass();
        w.Step();
        for (const Ref<GameObject>& shape : panels[0]->transforms)
            EXPECT_TRUE(shape->GetComponent<Animation>()->IsPlaying(c.text)) << c.text;
    }
    EXPECT_TRUE(w.log().Texts(LogLevel::Warning).empty());
    EXPECT_TRUE(w.log().Texts(LogLevel::Error).empty());
    // The recorder is declared after the world and so destroyed before it; the engine must drop
    // its pointer first.
    w.engine().SetGui(nullptr);
}

}  // namespace
}  // namespace oru::game

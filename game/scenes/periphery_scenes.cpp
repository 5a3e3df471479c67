// The scenes that hold the desktop chat, the web speech demo and the decorative behaviours.
#include "game/scenes/periphery_scenes.h"

#include <string>

#include "game/conversation/chat_window_example_pc.h"
#include "game/scenes/ui_builder.h"
#include "game/screens/line_pen.h"
#include "game/screens/play_gui.h"
#include "game/screens/rotation_cube.h"
#include "game/translation/google_text_to_speech.h"
#include "platform/engine/animation.h"
#include "platform/engine/camera.h"
#include "platform/engine/cube_renderer.h"
#include "platform/engine/engine.h"
#include "platform/engine/ui/canvas.h"
#include "platform/media/audio_source.h"

namespace oru::game {
namespace {

using namespace ui::palette;

GameObject& Screen(Scene& scene, const std::string& title) {
    GameObject& root = scene.CreateObject("Canvas");
    root.AddComponent<Canvas>();
    ui::Panel(root, "Background", {0, 0, 540, 960}, kCream);
    ui::Label(root, "Title", {20, 20, 500, 48}, title, 32, kInk, Text::Align::Left, true);
    return root;
}

void BuildChatPC(SceneBuild& build) {
    Scene& scene = build.scene();
    GameObject& root = Screen(scene, "Desktop chat");
    Text& output = ui::Label(root, "robotOutput", {20, 90, 500, 300}, "", 22, kInk);
    GameObject& field = ui::Panel(root, "InputField", {10, 892, 412, 58}, Color::Rgb(0xFFFFFF), 29);
    auto& input = field.AddComponent<InputField>();
    input.placeholder = "Say something to Oru…";
    input.characterLimit = 1000;
    auto send = ui::MakeButton(root, "SendButton", {430, 892, 100, 58}, "Send", kRoseDeep,
                               Color::Rgb(0xFFFFFF), 24, 29);
    auto& chat = scene.CreateObject("ChatWindowPC").AddComponent<ChatWindowExamplePC>();
    chat.inputField = Ref<InputField>(input);
    chat.robotOutput = Ref<Text>(output);
    Ref<ChatWindowExamplePC> ref(&chat);
    send.button->onClick.AddListener([ref] { ref->SendQuestionToRobot(); });
    input.onSubmit.AddListener([ref](const std::string&) { ref->SendQuestionToRobot(); });
}

// A cube of six soft colours (x, -x, y, -y, z, -z), centred on a new root object.
GameObject& Cube(Scene& scene, const std::string& name, Vec3 at, Vec3 euler, float size) {
    GameObject& o = scene.CreateObject(name);
    o.transform.localPosition = at;
    o.transform.SetLocalEulerAngles(euler);
    auto& body = o.AddComponent<CubeRenderer>();
    body.size = size;
    body.faceColors = {kRoseDeep, kSkyDeep, kMint, kLilac, kRose, kSky};
    return o;
}

// The same three clip names on each shape, each moving it its own way from where it stands.
Animation& ShapeClips(GameObject& o, float lift, Vec3 spinAxis, float grow) {
    const Vec3 at = o.transform.localPosition;
    const Vec3 turn = o.transform.localEulerAngles();
    auto& anim = o.AddComponent<Animation>();
    AnimationClip bounce{"Bounce",
                         {{0, at},
                          {0.3f, at + Vec3{0, -lift, 0}},
                          {0.6f, at},
                          {0.75f, at + Vec3{0, -lift / 4, 0}},
                          {0.9f, at}},
                         {},
                         {}};
    AnimationClip spin{"Spin", {}, {{0, turn}, {1.2f, turn + spinAxis * 360}}, {}};
    AnimationClip growClip{"Grow", {}, {}, {{0, {1, 1, 1}}, {0.4f, Vec3{1, 1, 1} * grow}, {0.9f, {1, 1, 1}}}};
    anim.clips = {bounce, spin, growClip};
    return anim;
}

// A spinning cube, a pen that draws while the mouse button is held, and two shapes with a panel of
// buttons that play their clips. The camera sits so that the plane z = 0 is the canvas, pixel for pixel.
void BuildDecorations(SceneBuild& build) {
    Scene& scene = build.scene();
    const Engine& engine = Engine::Current();
    const Vec2 screen{static_cast<float>(engine.ScreenWidth()), static_cast<float>(engine.ScreenHeight())};
    GameObject& eye = scene.CreateObject("Main Camera");
    auto& camera = eye.AddComponent<Camera>();
    camera.isMain = true;
    camera.focalLength = 1000;
    camera.viewportSize = screen;
    eye.transform.localPosition = {screen.x / 2, screen.y / 2, -camera.focalLength};

    Cube(scene, "RotationCube", {270, 360, 0}, {25, 35, 0}, 170).AddComponent<RotationCube>();

    GameObject& shapeA = Cube(scene, "ShapeA", {170, 690, 0}, {20, 30, 0}, 80);
    ShapeClips(shapeA, 120, {0, 1, 0}, 1.6f);
    GameObject& shapeB = Cube(scene, "ShapeB", {370, 690, 0}, {-15, 20, 0}, 80);
    ShapeClips(shapeB, 70, {1, 0, 0}, 1.3f);
    auto& panel = scene.CreateObject("AnimationPanel").AddComponent<PlayGUI>();
    panel.transforms = {Ref<GameObject>(shapeA), Ref<GameObject>(shapeB)};
    panel.GUIContents = {{"Bounce"}, {"Spin"}, {"Grow"}};

    GameObject& penObject = scene.CreateObject("LinePen");
    auto& line = penObject.AddComponent<Polyline>();
    line.color = kRoseDeep;
    line.width = 6;
    penObject.AddComponent<LinePen>().line = Ref<Polyline>(line);

    GameObject& root = scene.CreateObject("Canvas");
    root.AddComponent<Canvas>();
    ui::Label(root, "Title", {140, 20, 380, 48}, "Decorations", 32, kInk, Text::Align::Right, true);
    ui::Label(root, "Hint", {20, 880, 500, 60}, "Hold the mouse button and move it to draw", 20, kInkSoft,
              Text::Align::Center);
}

// The speech panel draws itself at the top of the screen; the canvas only gives it a background and a
// line on what it does.
void BuildWebSpeech(SceneBuild& build) {
    Scene& scene = build.scene();
    GameObject& root = scene.CreateObject("Canvas");
    root.AddComponent<Canvas>();
    ui::Panel(root, "Background", {0, 0, 540, 960}, kCream);
    ui::Label(root, "Hint", {20, 110, 500, 60}, "Web text-to-speech: type a text and press Speak", 22, kInk,
              Text::Align::Center);
    GameObject& speaker = scene.CreateObject("GoogleTextToSpeech");
    speaker.AddComponent<media::AudioSource>();
    speaker.AddComponent<GoogleTextToSpeech>();
}

}  // namespace

void RegisterPeripheryScenes(Engine& engine) {
    engine.RegisterScene(std::string(kChatPCScene), BuildChatPC);
    engine.RegisterScene(std::string(kDecorationsScene), BuildDecorations);
    engine.RegisterScene(std::string(kWebSpeechScene), BuildWebSpeech);
}

}  // namespace oru::game

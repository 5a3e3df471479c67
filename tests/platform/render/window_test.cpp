// The window under the dummy driver: opening, drawing, screenshots, fonts, the debug GUI, resizing.
#include <stb_image.h>
#include <stb_image_write.h>

#include <cstdlib>
#include <fstream>
#include <set>

#include "platform/engine/camera.h"
#include "platform/engine/cube_renderer.h"
#include "platform/engine/gui/gui.h"
#include "platform/engine/ui/vector_art.h"
#include "tests/platform/render/window_fixture.h"

namespace oru::render {
namespace {

using testing::WindowTest;

// A decoded screenshot: rows from the top down, four bytes (red, green, blue, alpha) to a pixel.
// At does no bounds check, so the coordinates must lie inside w and h.
struct Png {
    int w = 0, h = 0;
    std::vector<unsigned char> px;
    Color At(int x, int y) const {
        // At a width of 540, pixel (10, 10) starts at byte (10 * 540 + 10) * 4 = 21640.
        const unsigned char* p = &px[(static_cast<std::size_t>(y) * w + x) * 4];
        return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
    }
};

// Leaves px empty when the file cannot be read or decoded, so check the result before calling At.
Png Load(const std::filesystem::path& path) {
    Png png;
    int n = 0;
    // The final 4 asks for four channels whatever the file stores, which is what At's arithmetic
    // relies on; the file's own count in n goes unused.
    unsigned char* data = stbi_load(path.string().c_str(), &png.w, &png.h, &n, 4);
    if (data) {
        // The pixels are copied because the buffer belongs to stb_image and is freed right after.
        png.px.assign(data, data + static_cast<std::size_t>(png.w) * png.h * 4);
        stbi_image_free(data);
    }
    return png;
}

// Compares red, green and blue only; alpha is ignored. The default tolerance is about 7 steps out
// of 255, enough for rounding and small blending differences.
bool Near(Color a, Color b, float tol = 0.03f) {
    return std::fabs(a.r - b.r) <= tol && std::fabs(a.g - b.g) <= tol && std::fabs(a.b - b.b) <= tol;
}

// The second argument is the requested driver list. It is split at commas and whole names are
// matched without regard to case, so "DUMMY" asks for the dummy driver and "dumm" does not. A
// driver with a real display is fine whether or not it was asked for.
TEST(WindowDriver, OnlyAnAskedForHeadlessDriverCountsAsADisplay) {
    EXPECT_FALSE(IsUnrequestedHeadlessDriver("x11", ""));
    EXPECT_FALSE(IsUnrequestedHeadlessDriver("wayland", "wayland,x11"));
    EXPECT_TRUE(IsUnrequestedHeadlessDriver("offscreen", ""));
    EXPECT_TRUE(IsUnrequestedHeadlessDriver("offscreen", "x11"));
    EXPECT_FALSE(IsUnrequestedHeadlessDriver("offscreen", "offscreen"));
    EXPECT_FALSE(IsUnrequestedHeadlessDriver("dummy", "DUMMY"));
    EXPECT_FALSE(IsUnrequestedHeadlessDriver("dummy", "x11,dummy"));
    EXPECT_TRUE(IsUnrequestedHeadlessDriver("dummy", "dumm"));
}

TEST(WindowDriver, WithNoDisplayOpeningFailsWithAClearReason) {
    // SDL reads these at start-up; the test restores the dummy driver for whatever runs next.
    unsetenv("SDL_VIDEODRIVER");
    // Both display variables go as well, so that neither X11 nor Wayland can be reached through
    // them.
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    auto w = Window::Open(WindowOptions{});
    // This has to come before the skip below, which leaves the test at once.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    if (w) GTEST_SKIP() << "SDL found a display here: " << w.Value()->VideoDriver();
    EXPECT_FALSE(w.Message().empty());
    // The reason must fit on one line.
    EXPECT_EQ(w.Message().find('\n'), std::string::npos);
    auto again = Window::Open(WindowOptions{});  // nothing was left half-open
    ASSERT_TRUE(again) << again.Message();
    EXPECT_EQ(again.Value()->VideoDriver(), "dummy");
}

TEST(WindowFonts, AMissingFontFileFallsBackToTheBuiltInFontWithAWarning) {
    // The last argument 0 keeps a driver that is already set in the environment.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    // The world exists before the window opens, so its log can catch the font warning raised
    // during Open.
    oru::testing::TestWorld world;
    WindowOptions o;
    o.font = "/nonexistent/DejaVuSans.ttf";
    auto opened = Window::Open(o);
    ASSERT_TRUE(opened) << opened.Message();
    auto& w = opened.Value();
    EXPECT_TRUE(world.log().ContainsPart("/nonexistent/DejaVuSans.ttf"));
    EXPECT_TRUE(w->HasGlyphs("Hello"));
    EXPECT_FALSE(w->HasGlyphs("bạn thế nào"));  // the built-in font has Latin-1 only
    // A wrap width of 1e9 is wide enough that the text never wraps.
    EXPECT_GT(w->MeasureText("Hello", 24, 1e9f).x, 0);
    world.engine().CreateLiveScene("S").CreateObject("C").AddComponent<Canvas>();
    EXPECT_TRUE(w->Frame(world.engine(), 1.0 / 60));
}

TEST_F(WindowTest, OpensOneWindowOfThePhoneSizeAndDrawsACanvasIntoAScreenshot) {
    EXPECT_EQ(window_->Size(), (Vec2{540, 960}));
    // The fixture's own window is still open at this point, so a second one must be refused.
    auto second = Window::Open(WindowOptions{});
    EXPECT_FALSE(second);
    EXPECT_NE(second.Message().find("already open"), std::string::npos);

    GameObject& canvas = MakeCanvas();
    MakeImage(canvas, "Background", {0, 0, 540, 960}, Color::Rgb(0xFDEFF4));
    GameObject& card = MakeImage(canvas, "Card", {40, 200, 460, 300}, Color::Rgb(0xFFFFFF), 24);
    GameObject& title = card.CreateChild("Title");
    title.rect.SetFixed(0, 20, 460, 60);
    auto& t = title.AddComponent<Text>();
    t.SetText("Are you a boy or a girl?");
    t.fontSize = 30;
    t.align = Text::Align::Center;
    int clicks = 0;
    GameObject& male = MakeButton(card, "btNam", {30, 150, 190, 80}, "Male", &clicks);
    MakeButton(card, "btNu", {240, 150, 190, 80}, "Female", nullptr);
    Frames(3);
    // The title and the two button labels make three texts.
    EXPECT_GE(window_->LastFrameCounts().texts, 3u);

    const auto path = world_.dataDir() / "shot.png";
    const Status saved = window_->SaveScreenshot(path);
    ASSERT_TRUE(saved) << saved.Message();
    const Png png = Load(path);
    ASSERT_EQ(png.w, 540);
    ASSERT_EQ(png.h, 960);
    std::set<std::uint32_t> colours;
    // Samples one pixel in 97. Since 97 does not divide the width of 540, the sampled column
    // shifts from row to row, and a flat or empty picture would show too few colours.
    for (std::size_t i = 0; i < png.px.size(); i += 4 * 97)
        colours.insert(png.px[i] << 16 | png.px[i + 1] << 8 | png.px[i + 2]);
    EXPECT_GT(colours.size(), 5u);
    EXPECT_TRUE(Near(png.At(10, 10), Color::Rgb(0xFDEFF4)));
    // This point is 20 in from both edges of the card, which is still inside its rounded corner of
    // radius 24.
    EXPECT_TRUE(Near(png.At(60, 220), Color::Rgb(0xFFFFFF)));
    const Rect& m = male.computedRect;
    // The button starts at 40 + 30 = 70 across and 200 + 150 = 350 down, so the probe is at (82,
    // 390), near the left edge and clear of the centred label.
    EXPECT_TRUE(
        Near(png.At(static_cast<int>(m.x + 12), static_cast<int>(m.y + m.h / 2)), Color::Rgb(0xB9A6E8)));
    // Dark label pixels inside the title's row: text was drawn.
    int dark = 0;
    // The title sits on the white card, so a pixel with little red in it can only come from its
    // glyphs.
    for (int y = static_cast<int>(title.computedRect.y); y < title.computedRect.y + 40; ++y)
        for (int x = 60; x < 480; ++x) dark += png.At(x, y).r < 0.5f;
    EXPECT_GT(dark, 100);
    // A folder that does not exist must come back as a failed status with a message, not as a
    // crash.
    const Status unwritable = window_->SaveScreenshot("/nonexistent-folder/shot.png");
    EXPECT_FALSE(unwritable);
    EXPECT_FALSE(unwritable.Message().empty());
}

TEST_F(WindowTest, VietnameseHasItsOwnGlyphsAndTheLayoutWrapsWithTheDrawnFont) {
    const std::string vi = "Xin chào! Hôm nay bạn thế nào? Tiếng Việt: ăâđêôơư ẮẰẲẴẶ ỹỷỵ — “trích dẫn” …";
    EXPECT_TRUE(window_->HasGlyphs(vi));
    EXPECT_TRUE(window_->HasGlyphs("ĐẶNG THỊ HỒNG NHUNG ₫"));
    EXPECT_FALSE(window_->HasGlyphs("你好"));  // the check can fail: DejaVu Sans has no Han
    const Vec2 size = window_->MeasureText(vi, 24, 1e9f);
    EXPECT_GT(size.x, 24 * 20);
    // The layout measures through Canvas and the window draws with its own font. Both must give
    // the same size, or bubbles would not fit their text.
    EXPECT_EQ(Canvas::MeasureText(vi, 24, 300), window_->MeasureText(vi, 24, 300));

    // A bubble sized by the layout draws exactly the lines the layout counted.
    GameObject& canvas = MakeCanvas();
    GameObject& log = canvas.CreateChild("Log");
    log.rect.SetFixed(0, 0, 540, 960);
    log.AddComponent<VerticalLayout>();
    GameObject& bubble = log.CreateChild("Bubble");
    auto& t = bubble.AddComponent<Text>();
    t.SetText(vi + " " + vi);
    t.fitHeight = true;
    t.padding = 12;
    t.background = Color::Rgb(0xE3F2FD);
    auto& le = bubble.AddComponent<LayoutElement>();
    le.align = LayoutElement::Align::Start;
    le.maxWidthFraction = 0.75f;
    Frames(2);
    // Works back from the bubble's height to its line count: take off the padding above and below,
    // then divide by the line height of 1.2 times the font size. With a font size of 20 and a
    // height of 120, (120 - 24) / 24 gives 4 lines.
    const float lines = (bubble.computedRect.h - 2 * t.padding) / (t.fontSize * 1.2f);
    EXPECT_GE(lines, 3);
    // The bubble is the only text on the canvas, so the frame's line count is its own. Rounding
    // absorbs the float error of the division.
    EXPECT_EQ(window_->LastFrameCounts().lines, static_cast<std::size_t>(std::lround(lines)));
}

TEST_F(WindowTest, ALongTextIsBrokenIntoLinesOnceAndOnlyItsVisibleLinesAreDrawn) {
    GameObject& canvas = MakeCanvas();
    GameObject& box = canvas.CreateChild("Answer");
    box.rect.SetFixed(20, 20, 500, 400);
    auto& t = box.AddComponent<Text>();
    std::string text;
    while (text.size() < 2'000'000) text += "Xin chào! Hôm nay bạn thế nào? ";
    t.SetText(text);
    GameObject& label = canvas.CreateChild("Output");  // one unwrapped line of the same text
    label.rect.SetFixed(20, 900, 500, 30);
    auto& one = label.AddComponent<Text>();
    one.wrap = false;
    one.SetText(text);
    Frames(1);
    // Both texts are new, so each is laid out once in the first frame.
    EXPECT_EQ(window_->LastFrameCounts().laidOut, 2u);
    for (int i = 0; i < 3; ++i) {
        Frames(1);
        // Unchanged text must reuse its earlier layout; breaking two million bytes again in each
        // frame would be far too slow.
        EXPECT_EQ(window_->LastFrameCounts().laidOut, 0u);
        EXPECT_LT(window_->LastFrameCounts().lines, 40u);  // a screenful, of thousands
    }
    t.SetText(text + "!");
    Frames(1);
    // Only the box's text changed, so the unwrapped label must keep its layout.
    EXPECT_EQ(window_->LastFrameCounts().laidOut, 1u);
}

// Records whether a Gui was available during OnGUI and draws a small panel through it. The stored
// pointer is only good for a null check afterwards, since the engine has no current Gui once the
// frame is over.
class Panel : public Behaviour {
  public:
    void OnGUI() override {
        seen = CurrentGui();
        if (!seen) return;
        seen->BeginVertical("box");
        seen->Label("Tiếng Việt");
        std::string s = "x";
        seen->TextField(s);
        // The call stands on the left of the || so that the button is still drawn after pressed
        // has become true; the other way round it would be skipped.
        pressed = seen->LayoutButton("Play") || pressed;
        seen->EndVertical();
        seen->BeginVertical("");  // left open: the window closes it
    }
    Gui* seen = nullptr;
    bool pressed = false;
};

TEST_F(WindowTest, BehavioursDrawDebugPanelsThroughTheImGuiBackedFacadeOnlyDuringTheGuiPass) {
    Frames(1);
    // This frame runs before any behaviour with an OnGUI exists in the scene.
    EXPECT_FALSE(window_->DebugWindowShown());  // nothing drawn, no window
    auto& panel = scene_->CreateObject("Panel").AddComponent<Panel>();
    Frames(2);
    EXPECT_NE(panel.seen, nullptr);
    EXPECT_TRUE(window_->DebugWindowShown());
    EXPECT_FALSE(panel.pressed);
    EXPECT_EQ(world_.engine().CurrentGui(), nullptr);
}

// Placed widgets beside a layout panel in one pass, as a debug panel at the top of the screen draws
// them.
class PlacedPanel : public Behaviour {
  public:
    void OnGUI() override {
        Gui* gui = CurrentGui();
        if (!gui) return;
        gui->Label("layout still works");
        // The field returns its current text and is given it back on the next pass, so the
        // behaviour holds the state between frames.
        text = gui->TextField(Rect{100, 300, 200, 30}, text);
        pressed = gui->Button(Rect{120, 400, 150, 50}, "Speak") || pressed;
    }
    std::string text = "Hello";
    bool pressed = false;
};

TEST_F(WindowTest, PlacedWidgetsDrawAtTheirCanvasRectanglesWhateverTheWindowSize) {
    const Color kBackground = Color::Rgb(0xFDEFF4);
    GameObject& canvas = MakeCanvas();
    MakeImage(canvas, "Background", {0, 0, 540, 960}, kBackground);
    auto& panel = scene_->CreateObject("Panel").AddComponent<PlacedPanel>();
    const Rect field{100, 300, 200, 30}, button{120, 400, 150, 50};
    // The same size, twice the size, and twice the width only. In the last case the scale stays 1
    // and the canvas sits between side bars of 270, so the field's left edge moves from 100 to
    // 370.
    for (const Vec2 size : {Vec2{540, 960}, Vec2{1080, 1920}, Vec2{1080, 960}}) {
        SCOPED_TRACE(size.x);
        window_->SetSize(static_cast<int>(size.x), static_cast<int>(size.y));
        Frames(2);
        // Widget rectangles are given in canvas units, so the screen width behaviours see must not
        // follow the window.
        EXPECT_EQ(world_.engine().ScreenWidth(), 540);  // the canvas, not the window
        EXPECT_TRUE(window_->DebugWindowShown());
        const auto path = world_.dataDir() / "placed.png";
        ASSERT_TRUE(window_->SaveScreenshot(path));
        const Png png = Load(path);
        ASSERT_EQ(png.w, static_cast<int>(size.x));
        for (const Rect& r : {field, button}) {
            // Just inside the rectangle's left and right edges the widget; just outside, the background.
            const Vec2 lo = window_->CanvasToWindow({r.x, r.y});
            // Both corners go through the window's own mapping, so the probes below are in
            // screenshot pixels at any scale.
            const Vec2 hi = window_->CanvasToWindow({r.x + r.w, r.y + r.h});
            const float midX = (lo.x + hi.x) / 2, midY = (lo.y + hi.y) / 2;
            const auto at = [&](float x, float y) {
                return png.At(static_cast<int>(x), static_cast<int>(y));
            };
            EXPECT_FALSE(Near(at(lo.x + 3, midY), kBackground));
            // The right edge itself is already outside the rectangle, so the inner probe steps
            // back 4 instead of 3.
            EXPECT_FALSE(Near(at(hi.x - 4, midY), kBackground));
            EXPECT_TRUE(Near(at(lo.x - 3, midY), kBackground));
            EXPECT_TRUE(Near(at(hi.x + 3, midY), kBackground));
            EXPECT_TRUE(Near(at(midX, lo.y - 3), kBackground));
            EXPECT_TRUE(Near(at(midX, hi.y + 3), kBackground));
        }
    }
    // No input was sent, so drawing alone must leave the text and the button as they were.
    EXPECT_EQ(panel.text, "Hello");
    EXPECT_FALSE(panel.pressed);
}

TEST_F(WindowTest, VectorArtFillsConcaveShapesEllipsesAndCurvesInItsAspectBox) {
    GameObject& canvas = MakeCanvas();
    MakeImage(canvas, "Background", {0, 0, 540, 960}, Color::Rgb(0xFFFFFF));
    GameObject& art = canvas.CreateChild("Art");
    art.rect.SetFixed(0, 0, 540, 400);  // wide slot; the square drawing sits centred in it
    auto& va = art.AddComponent<VectorArt>();
    VectorShape l;
    l.kind = VectorShape::Kind::Polygon;
    // Points are fractions of the drawing's square box: 0.3 is 120 pixels when the box is 400
    // wide.
    l.points = {{0, 0}, {1, 0}, {1, 0.3f}, {0.3f, 0.3f}, {0.3f, 1}, {0, 1}};
    l.fill = Color::Rgb(0xE57373);
    VectorShape dot;
    dot.kind = VectorShape::Kind::Ellipse;
    // The first point is the centre: (0.7, 0.7) lands at (70 + 280, 280), where the ellipse is
    // probed below.
    dot.points = {{0.7f, 0.7f}, {0.15f, 0.15f}};
    dot.fill = Color::Rgb(0x64B5F6);
    va.shapes = {l, dot};
    GameObject& pen = canvas.CreateChild("Pen");
    auto& line = pen.AddComponent<Polyline>();
    line.points = {{20, 600}, {520, 600}};
    line.width = 10;
    line.color = Color::Rgb(0x388E3C);
    Frames(2);
    const auto path = world_.dataDir() / "art.png";
    ASSERT_TRUE(window_->SaveScreenshot(path));
    const Png png = Load(path);
    // The drawing is 400x400 starting at x = 70.
    EXPECT_TRUE(Near(png.At(70 + 40, 40), Color::Rgb(0xE57373)));    // in the L's foot
    EXPECT_TRUE(Near(png.At(70 + 40, 360), Color::Rgb(0xE57373)));   // in its upright
    // The middle of the box lies outside the L and short of the ellipse, so a fill that ignored
    // the concave corner would show up here.
    EXPECT_TRUE(Near(png.At(70 + 200, 200), Color::Rgb(0xFFFFFF)));  // in the notch
    EXPECT_TRUE(Near(png.At(70 + 280, 280), Color::Rgb(0x64B5F6)));  // the ellipse
    // Inside the object's rectangle but left of x = 70, where the centred drawing begins.
    EXPECT_TRUE(Near(png.At(30, 200), Color::Rgb(0xFFFFFF)));        // left of the box
    EXPECT_TRUE(Near(png.At(270, 600), Color::Rgb(0x388E3C)));       // the pen line
}

TEST_F(WindowTest, TheWorldIsDrawnThroughTheMainCameraUnderTheCanvasesWithItsLinesOverThem) {
    GameObject& cam = scene_->CreateObject("Main Camera");
    // The camera shares the canvas centre (270, 480), so the cube at x = 270 is straight ahead and
    // hides both its sides. It spans y 200 to 400, wholly above the eye.
    cam.transform.localPosition = {270, 480, -1000};
    cam.AddComponent<Camera>().isMain = true;
    GameObject& cube = scene_->CreateObject("Cube");
    cube.transform.localPosition = {270, 300, 0};
    auto& body = cube.AddComponent<CubeRenderer>();
    body.size = 200;
    body.SetColor(Color::Rgb(0x4060C0));
    body.faceColors[CubeRenderer::Right] = Color::Rgb(0xC04040);
    GameObject& pen = scene_->CreateObject("Pen");  // outside every canvas
    auto& line = pen.AddComponent<Polyline>();
    // Repeated points make segments of no length, which have no direction to build a stroke from.
    line.points = {{20, 700}, {20, 700}, {520, 700}, {520, 700}};  // held still at both ends
    line.width = 10;
    line.color = Color::Rgb(0x388E3C);
    GameObject& canvas = MakeCanvas();
    MakeImage(canvas, "Strip", {0, 650, 540, 100}, Color::Rgb(0xFFFFFF));   // under the line
    MakeImage(canvas, "Corner", {330, 200, 60, 60}, Color::Rgb(0xFFFFFF));  // over the cube
    Frames(2);
    EXPECT_EQ(window_->LastFrameCounts().worldFaces, 2u);  // above the eye: its front and underside
    const auto path = world_.dataDir() / "world.png";
    ASSERT_TRUE(window_->SaveScreenshot(path));
    Png png = Load(path);
    const Color front = png.At(270, 300);
    // Shading changes the exact colour, so the test asks only that blue clearly outweighs red; the
    // next check rules out the plain unshaded colour.
    EXPECT_GT(front.b, front.r + 0.2f);  // the blue front face, shaded
    EXPECT_FALSE(Near(front, Color::Rgb(0x4060C0), 0.01f));
    EXPECT_TRUE(Near(png.At(360, 230), Color::Rgb(0xFFFFFF)));  // the canvas covers the world
    EXPECT_TRUE(Near(png.At(270, 700), Color::Rgb(0x388E3C)));  // the line goes over the canvas
    // The stroke is 10 wide around y = 700 and covers 695 to 705. Row 690 must stay white, above
    // all near the two ends.
    for (int x : {22, 30, 40, 500, 510, 518})  // a plain stroke, no spikes where a point repeats
        EXPECT_TRUE(Near(png.At(x, 690), Color::Rgb(0xFFFFFF))) << x;

    // Turned a little about its own y: the red right face comes round into view.
    cube.transform.Rotate({0, 30, 0});
    Frames(1);
    // Front, underside and now the right face.
    EXPECT_EQ(window_->LastFrameCounts().worldFaces, 3u);
    ASSERT_TRUE(window_->SaveScreenshot(path));
    png = Load(path);
    const Color right = png.At(350, 300);
    EXPECT_GT(right.r, right.b + 0.2f);
    // Without a main camera the world is not drawn.
    cam.SetActive(false);
    Frames(1);
    EXPECT_EQ(window_->LastFrameCounts().worldFaces, 0u);
}

// Runs the window over a resource folder made for these tests, with one good picture and one file
// that is no picture.
class SpriteWindowTest : public WindowTest {
  protected:
    // Static because the result is passed to the base constructor, before any member of this class
    // exists.
    static oru::testing::WorldOptions Options() {
        // Static so that the folder outlives this call: the pictures are read later, while frames
        // are drawn.
        static oru::testing::TempDir dir;
        std::filesystem::create_directories(dir.path() / "sprites");
        std::vector<unsigned char> px(8 * 8 * 4);
        for (std::size_t i = 0; i < px.size(); i += 4) {
            px[i] = 0x20;
            px[i + 1] = 0xA0;
            px[i + 2] = 0x60;
            px[i + 3] = 255;
        }
        // The last argument is the length of a row in bytes: 8 pixels of 4 bytes each.
        stbi_write_png((dir.path() / "sprites" / "leaf.png").string().c_str(), 8, 8, 4, px.data(), 32);
        // The temporary stream closes at the end of this statement, so the file is written before
        // any window looks for it.
        std::ofstream(dir.path() / "sprites" / "broken.png") << "not a png";
        oru::testing::WorldOptions o;
        o.resources = dir.path();
        return o;
    }
    SpriteWindowTest() : WindowTest(Options()) {}
};

TEST_F(SpriteWindowTest, ImagesDrawTheirResourcePictureAndAMissingOneIsReportedOnce) {
    GameObject& canvas = MakeCanvas();
    // The sprite is named by its path under the resources, without the extension. The image colour
    // is white, so the picture's own colour should come through unchanged.
    MakeImage(canvas, "Leaf", {0, 0, 200, 200}, Color::Rgb(0xFFFFFF)).GetComponent<Image>()->sprite =
        "sprites/leaf";
    MakeImage(canvas, "Gone", {200, 0, 200, 200}, Color::Rgb(0xFF0000)).GetComponent<Image>()->sprite =
        "sprites/gone";
    MakeImage(canvas, "Bad", {0, 300, 200, 200}, Color::Rgb(0x0000FF)).GetComponent<Image>()->sprite =
        "sprites/broken";
    // Three frames, so a warning repeated in each frame would be counted three times below.
    Frames(3);
    const auto path = world_.dataDir() / "sprite.png";
    ASSERT_TRUE(window_->SaveScreenshot(path));
    const Png png = Load(path);
    EXPECT_TRUE(Near(png.At(100, 100), Color::Rgb(0x20A060)));
    EXPECT_TRUE(Near(png.At(300, 100), Color::Rgb(0xFF0000)));  // the colour alone
    // A file that exists but cannot be decoded also falls back to the plain colour.
    EXPECT_TRUE(Near(png.At(100, 400), Color::Rgb(0x0000FF)));
    int missing = 0;
    for (const auto& line : world_.log().Texts(LogLevel::Warning))
        missing += line.find("sprites/gone") != std::string::npos;
    EXPECT_EQ(missing, 1);
    EXPECT_TRUE(world_.log().ContainsPart("sprites/broken"));
}

TEST_F(WindowTest, ResizingLetterboxesTheCanvasAndPointerPositionsFollow) {
    GameObject& canvas = MakeCanvas();
    MakeImage(canvas, "Background", {0, 0, 540, 960}, Color::Rgb(0xFDEFF4));
    int clicks = 0;
    GameObject& button = MakeButton(canvas, "Send", {400, 880, 120, 60}, "Send", &clicks);
    window_->SetSize(1080, 960);
    Frames(2);
    EXPECT_EQ(window_->Size(), (Vec2{1080, 960}));
    // The scale is the smaller of 1080 / 540 and 960 / 960, which is 1. The 540 pixels left over
    // are split into two bars, so the canvas starts at x = 270.
    EXPECT_EQ(window_->CanvasToWindow({0, 0}), (Vec2{270, 0}));
    // The click is given in canvas units, so the button's centre needs no correction for the bars.
    Click(Centre(button));
    EXPECT_EQ(clicks, 1);
    window_->SetSize(270, 480);  // half size: everything at half scale
    Frames(2);
    // At half scale the canvas fills the window exactly and its far corner maps to the window's
    // far corner.
    EXPECT_EQ(window_->CanvasToWindow({540, 960}), (Vec2{270, 480}));
    window_->SetSize(1080, 960);
    Frames(2);
    const auto path = world_.dataDir() / "wide.png";
    ASSERT_TRUE(window_->SaveScreenshot(path));
    const Png png = Load(path);
    ASSERT_EQ(png.w, 1080);
    // x = 100 lies in the left bar, which ends at 270; x = 540 in the next check is the middle of
    // the canvas.
    EXPECT_FALSE(Near(png.At(100, 480), Color::Rgb(0xFDEFF4)));  // the bar
    EXPECT_TRUE(Near(png.At(540, 480), Color::Rgb(0xFDEFF4)));   // the canvas
}

}  // namespace
}  // namespace oru::render

// The game's window: SDL2 and Dear ImGui on SDL's renderer. It draws the UI model of the open scenes,
// turns mouse and keyboard into the model's own calls, and writes screenshots.
#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "platform/base/result.h"
#include "platform/engine/types.h"

namespace oru {
class Engine;
class InputField;
}  // namespace oru

namespace oru::render {

struct WindowOptions {
    std::string title = "Oru";
    int width = 540;
    int height = 960;
    bool resizable = true;
    bool vsync = true;
    // The reference size pointer positions are given in (HandlePointer, Input::Pointer()).
    Vec2 canvasSize{540, 960};
    std::filesystem::path font = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    std::filesystem::path boldFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
};

// What the last frame drew, to show that only the visible part of a long list is visited.
struct DrawCounts {
    std::size_t objects = 0;
    std::size_t texts = 0;
    std::size_t lines = 0;
    std::size_t laidOut = 0;     // texts whose lines were broken anew in the frame (a change, a new width)
    std::size_t worldFaces = 0;  // cube faces drawn through the main camera
};

// True when SDL settled on a driver without a screen ("offscreen", "dummy") that nobody asked for in
// SDL_VIDEODRIVER: with no display SDL falls back to one silently.
bool IsUnrequestedHeadlessDriver(std::string_view current, std::string_view requested);

class Window {
  public:
    // Opens the window (one at a time). A failure with a one-line reason when there is no display, SDL
    // fails, or a window is already open. The text measure of the canvas layout becomes the font's.
    static Result<std::unique_ptr<Window>> Open(const WindowOptions& options);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // One frame: input → engine.BeginFrame(dt) → layout → drawing → engine.RunGuiPass() inside the
    // ImGui frame → present → engine.EndFrame(). False, with no frame run, once the window was closed
    // (close button, SDL_QUIT, which SDL also raises on SIGINT/SIGTERM); false after the frame when
    // the engine was asked to quit.
    bool Frame(Engine& engine, double dt);

    // Keeps the window alive while the frame is held up by a blocking call (engine.BeginFrame and
    // RunGuiPass may be running): answers the window system, shows the last frame again, and drops
    // input that arrives meanwhile. Key and button releases are not replayed as actions but settle
    // what was held down before the wait. False once the window was closed. Runs no game code.
    bool HoldFrame();

    // Writes what the last frame showed as a PNG of the window's size.
    Status SaveScreenshot(const std::filesystem::path& path);

    std::string VideoDriver() const;
    // Drawable size in pixels.
    Vec2 Size() const;
    void SetSize(int width, int height);

    // The input mapping SDL events go through, callable directly (tests; drivers without a mouse).
    // Positions are canvas pixels of WindowOptions::canvasSize. A press and a release over the same
    // widget is a click; a press that travels over a scroll view drags it.
    void HandlePointer(Vec2 canvasPos, bool down);
    void HandleWheel(Vec2 canvasPos, float notches);  // positive: towards the top of the content
    Vec2 CanvasToWindow(Vec2 canvasPos) const;
    Vec2 WindowToCanvas(Vec2 windowPos) const;

    // The field that has the keyboard, and whether the text editor over it is taking keys yet.
    InputField* FocusedField() const;
    bool EditorActive() const;

    // The font measure the canvas lays out with, in canvas pixels.
    Vec2 MeasureText(std::string_view text, float fontSize, float wrapWidth) const;
    // True when the font has a glyph of its own for every character (no '?').
    bool HasGlyphs(std::string_view text) const;
    DrawCounts LastFrameCounts() const;
    // True when the debug window of the GUI facade was drawn in the last frame.
    bool DebugWindowShown() const;

  private:
    struct Impl;
    explicit Window(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace oru::render

// The SDL window, the ImGui frame around the engine's frame, event mapping and screenshots.
#include "platform/render/window.h"

#include <SDL.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <vector>

#include "imgui.h"
#include "imgui_impl_sdl.h"
#include "imgui_impl_sdlrenderer.h"
#include "imgui_internal.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/input.h"
#include "platform/render/field_editor.h"
#include "platform/render/font_set.h"
#include "platform/render/imgui_gui.h"
#include "platform/render/pointer_router.h"
#include "platform/render/sprite_cache.h"
#include "platform/render/ui_painter.h"
#include "platform/render/ui_walk.h"
#include "platform/render/world_painter.h"

namespace oru::render {
namespace {

// Runs one SDL window with an ImGui context inside it, so that each frame goes from polled events
// through the router and the engine to a finished picture. Open builds everything into one
// heap-held Impl, and the Impl destructor takes it down again, also after a failed start. Frame
// polls, runs the engine, paints into ImGui draw lists and presents; HoldFrame stands in for it
// during a blocking call and only copies the saved texture. The event path, the drawing and the
// pointer methods share the router, whose window size must be current before any canvas
// conversion. This flag keeps a second window from opening.
bool g_windowOpen = false;

bool EqualsNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(x) == std::tolower(y);
           });
}

}  // namespace

bool IsUnrequestedHeadlessDriver(std::string_view current, std::string_view requested) {
    if (!EqualsNoCase(current, "offscreen") && !EqualsNoCase(current, "dummy")) return false;
    // SDL_VIDEODRIVER may list several drivers, comma-separated.
    std::size_t i = 0;
    // The loop runs while i is at most the size, so an empty last entry is still valid for substr.
    // With "x11,dummy" and current "dummy", the first pass compares "x11", i becomes 4, and the
    // second pass matches and returns false. An empty request matches nothing and gives true.
    while (i <= requested.size()) {
        const std::size_t j = std::min(requested.find(',', i), requested.size());
        if (EqualsNoCase(requested.substr(i, j - i), current)) return false;
        i = j + 1;
    }
    return true;
}

struct Window::Impl {
    WindowOptions options;
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    ImGuiContext* imgui = nullptr;
    // These two flags record which start-up steps succeeded, so the destructor undoes just those
    // when Open fails halfway.
    bool sdlVideo = false;
    bool backendsUp = false;
    std::string driver;

    FontSet fonts;
    PointerRouter router;
    std::unique_ptr<UiPainter> painter;
    std::unique_ptr<SpriteCache> sprites;
    FieldEditor editor;
    ImguiGui gui;
    std::size_t worldFaces = 0;  // cube faces drawn in the last frame

    // What the window showed last, drawn again while a frame is held up; null where the renderer
    // cannot draw into a texture (then a held frame only answers the window system).
    SDL_Texture* lastFrame = nullptr;
    int lastFrameW = 0, lastFrameH = 0;

    std::vector<SDL_Event> deferred;  // key releases held back a frame
    std::string pendingText;          // typed before the editor took the keyboard
    bool closed = false;

    // Order matters here. The painter was handed the sprite cache and the cache the renderer, so
    // they go in that order, and the frame texture must go before the renderer that owns it. The
    // ImGui backends shut down while their context still exists, and the video subsystem stops
    // last.
    ~Impl() {
        painter.reset();
        sprites.reset();
        if (lastFrame) SDL_DestroyTexture(lastFrame);
        if (imgui) {
            // The backend shutdown calls work on the current context, which may be another one by
            // now.
            ImGui::SetCurrentContext(imgui);
            if (backendsUp) {
                ImGui_ImplSDLRenderer_Shutdown();
                ImGui_ImplSDL2_Shutdown();
            }
            ImGui::DestroyContext(imgui);
        }
        if (renderer) SDL_DestroyRenderer(renderer);
        if (window) SDL_DestroyWindow(window);
        if (sdlVideo) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    Vec2 DrawableSize() const {
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(renderer, &w, &h);
        return {static_cast<float>(w), static_cast<float>(h)};
    }
    // Mouse events come in window points; drawing is in renderer pixels (they differ on HiDPI).
    Vec2 EventToPixels(int x, int y) const {
        int ww = 0, wh = 0;
        SDL_GetWindowSize(window, &ww, &wh);
        const Vec2 d = DrawableSize();
        // With a window 540 points wide and an output of 1080 pixels, sx is 2 and an event at x =
        // 100 lands on pixel 200. A window reported as zero-sized gets a factor of 1 instead of a
        // division by zero.
        const float sx = ww > 0 ? d.x / static_cast<float>(ww) : 1,
                    sy = wh > 0 ? d.y / static_cast<float>(wh) : 1;
        return {static_cast<float>(x) * sx, static_cast<float>(y) * sy};
    }
    // Computed anew from the router's size at each call, so a resize takes effect as soon as the
    // router is told of it.
    Letterbox Main() const { return Letterbox::Fit(options.canvasSize, router.WindowSize()); }

    // The pointer is ImGui's when it is over one of ImGui's windows other than the field editor.
    bool PointerOverImGui() const {
        ImGuiContext& g = *imgui;
        ImGuiWindow* w = g.HoveredWindow;
        if (!w) return false;
        // A hovered child window counts as the window it sits in, so the name compared is that of
        // the root.
        w = w->RootWindow ? w->RootWindow : w;
        return std::strcmp(w->Name, FieldEditor::kWindowName) != 0;
    }

    // Closing and resizing: the same in a frame and while one is held up.
    void OnWindowEvent(const SDL_WindowEvent& w) {
        if (w.windowID != SDL_GetWindowID(window)) return;
        if (w.event == SDL_WINDOWEVENT_CLOSE) closed = true;
        if (w.event == SDL_WINDOWEVENT_SIZE_CHANGED) router.SetWindowSize(DrawableSize());
    }

    // A case that breaks lets the event go on to ImGui at the bottom; a case that returns keeps it
    // back. downNow holds the keys pressed during the current poll, and it must be the same set
    // for all events of that poll.
    void Dispatch(const SDL_Event& e, std::set<SDL_Scancode>& downNow) {
        switch (e.type) {
            case SDL_QUIT:
                closed = true;
                return;
            case SDL_WINDOWEVENT:
                OnWindowEvent(e.window);
                break;
            case SDL_MOUSEMOTION:
                router.Move(EventToPixels(e.motion.x, e.motion.y));
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                if (e.button.button == SDL_BUTTON_LEFT) {
                    const bool down = e.type == SDL_MOUSEBUTTONDOWN;
                    const Vec2 p = EventToPixels(e.button.x, e.button.y);
                    // A release reaches the router even over an ImGui window. Otherwise a press
                    // begun on a widget and let go over such a window would leave the router
                    // holding the button.
                    if (!down || !PointerOverImGui()) router.Button(p, down);
                }
                break;
            case SDL_MOUSEWHEEL:
                if (!PointerOverImGui()) {
                    float y = e.wheel.preciseY;
                    if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) y = -y;
                    router.Wheel(router.Pointer(), y);
                }
                break;
            case SDL_TEXTINPUT:
                // Between a field gaining focus and the editor becoming active, ImGui has no text
                // box to receive characters, so they are collected here and Frame feeds them in
                // later.
                if (router.Focused() && !editor.Active()) {
                    pendingText += e.text.text;
                    return;  // handed to ImGui once the editor holds the keyboard
                }
                break;
            case SDL_KEYDOWN:
                downNow.insert(e.key.keysym.scancode);
                break;
            case SDL_KEYUP:
                // ImGui 1.86 reads key state per frame: a press and release in one frame would be lost.
                if (downNow.count(e.key.keysym.scancode)) {
                    deferred.push_back(e);
                    return;
                }
                break;
            default:
                break;
        }
        ImGui_ImplSDL2_ProcessEvent(&e);
    }

    void PollEvents() {
        std::set<SDL_Scancode> downNow;
        std::vector<SDL_Event> held;
        // The held releases are swapped out first because Dispatch may append to deferred while
        // this loop runs. They are replayed against an empty downNow, so they are not put off
        // again, and before new events, so a fresh press of the same key comes after its old
        // release.
        held.swap(deferred);
        for (const SDL_Event& e : held) Dispatch(e, downNow);
        SDL_Event e;
        while (SDL_PollEvent(&e)) Dispatch(e, downNow);
    }

    // A texture of the drawable size to draw the frame into, made again when the size changed.
    SDL_Texture* FrameTarget() {
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(renderer, &w, &h);
        if (lastFrame && (w != lastFrameW || h != lastFrameH)) {
            SDL_DestroyTexture(lastFrame);
            lastFrame = nullptr;
        }
        // A zero-sized output or a renderer without target support leaves the pointer null, and
        // callers then draw straight to the window. A failed creation is tried again at the next
        // call.
        if (!lastFrame && w > 0 && h > 0 && SDL_RenderTargetSupported(renderer)) {
            lastFrame = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
            // Copying the texture must replace the window's pixels; with blending, alpha left in
            // the texture would let old back buffer content show through.
            if (lastFrame) SDL_SetTextureBlendMode(lastFrame, SDL_BLENDMODE_NONE);
            lastFrameW = w;
            lastFrameH = h;
        }
        return lastFrame;
    }

    // Draws ImGui's draw data into the frame texture and shows it in the window (not presented yet).
    void RenderDrawData() {
        SDL_Texture* target = FrameTarget();
        // If the texture cannot be made the target, drawing falls back to the window itself and
        // the copy below is skipped.
        if (target && SDL_SetRenderTarget(renderer, target) != 0) target = nullptr;
        const Color bar = painter->Colors().letterbox;
        // The clear covers the whole output, so the bars around the canvas keep this colour
        // wherever nothing is painted over them.
        SDL_SetRenderDrawColor(renderer, static_cast<Uint8>(bar.r * 255), static_cast<Uint8>(bar.g * 255),
                               static_cast<Uint8>(bar.b * 255), 255);
        SDL_RenderClear(renderer);
        if (ImDrawData* d = ImGui::GetDrawData(); d && d->Valid) ImGui_ImplSDLRenderer_RenderDrawData(d);
        if (target) {
            // The target has to be the window again before the copy, since the texture cannot be
            // drawn into itself and presenting shows the window's buffer.
            SDL_SetRenderTarget(renderer, nullptr);
            SDL_RenderCopy(renderer, target, nullptr, nullptr);
        }
    }

    // While a frame is held up: the window system's own events are handled, input is dropped.
    void HoldEvent(const SDL_Event& e) {
        switch (e.type) {
            case SDL_QUIT:
                closed = true;
                break;
            case SDL_WINDOWEVENT:
                OnWindowEvent(e.window);
                break;
            case SDL_KEYUP:
                // ImGui keeps a key down until it sees the release: it gets it with the next frame.
                deferred.push_back(e);
                break;
            case SDL_MOUSEBUTTONUP:
                // The release is consumed here and will not reach Dispatch later, so the press is
                // ended now instead of staying held after the wait.
                if (e.button.button == SDL_BUTTON_LEFT) router.CancelPress();
                break;
            default:
                break;  // presses, typing, motion, wheel: dropped
        }
    }

    void Paint(Engine& engine) {
        painter->BeginFrame();
        ImDrawList& back = *ImGui::GetBackgroundDrawList();
        ImDrawList& front = *ImGui::GetForegroundDrawList();
        const Letterbox main = Main();
        // Background list entries show in the order they are added, so the canvas fill has to come
        // before the world and the world before the canvases.
        back.AddRectFilled(ImVec2(main.offset.x, main.offset.y),
                           ImVec2(main.offset.x + main.canvasSize.x * main.scale,
                                  main.offset.y + main.canvasSize.y * main.scale),
                           ToImColor(painter->Colors().canvas));
        // The world lies under every canvas, as the view behind the UI.
        worldFaces = PaintWorld(back, main);
        // Canvases above the focused field's go over ImGui's editor window, so an overlay still covers it.
        int editorOrder = 0;
        // A separate flag is needed because 0 is also a possible sortOrder and cannot stand for
        // "no field".
        bool hasEditor = false;
        if (InputField* f = router.Focused(); f && f->Owner())
            if (Canvas* c = CanvasOf(*f->Owner())) {
                editorOrder = c->sortOrder;
                hasEditor = true;
            }
        for (GameObject* root : CanvasRootsInDrawOrder(engine)) {
            Canvas* c = root->GetComponent<Canvas>();
            // With the focused field on a canvas of order 5, another canvas of order 5 stays in
            // the background list, under the editor window, while one of order 7 goes to the
            // foreground list. With no focused field on a canvas, all of them use the background.
            ImDrawList& list = hasEditor && c->sortOrder > editorOrder ? front : back;
            painter->PaintCanvas(list, *root, router.LetterboxFor(*c));
        }
        // Polylines that belong to no canvas have no letterbox of their own, so they are placed
        // with the main one.
        for (Polyline* line : GameObject::FindAllActive<Polyline>())
            if (line->Owner() && !CanvasOf(*line->Owner())) painter->QueuePolyline(*line, main);
        painter->PaintPolylines(back);
    }
};

Window::Window(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

Window::~Window() {
    if (!impl_) return;
    // The measure callback holds a pointer to the fonts inside impl_, so it is removed before they
    // are destroyed. The open flag is cleared last, once a new window can start from nothing.
    Canvas::SetTextMeasure(nullptr);
    impl_.reset();
    g_windowOpen = false;
}

// Every early return after the Impl is made destroys it, which releases whatever had been acquired
// so far. g_windowOpen is set only when nothing can fail any more, so a failed attempt does not
// block the next one.
Result<std::unique_ptr<Window>> Window::Open(const WindowOptions& options) {
    auto fail = [](std::string why) -> Result<std::unique_ptr<Window>> {
        return Status::Error(std::move(why));
    };
    if (g_windowOpen) return fail("a window is already open");
    auto impl = std::make_unique<Impl>();
    impl->options = options;
    // The hints are set before the window and textures exist, because the scale quality is taken
    // when a texture is created. Click-through makes the click that focuses the window count as a
    // click in it too.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    SDL_SetHint(SDL_HINT_IME_SHOW_UI, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return fail(std::string("cannot start SDL video: ") + SDL_GetError());
    impl->sdlVideo = true;
    const char* current = SDL_GetCurrentVideoDriver();
    impl->driver = current ? current : "";
    const char* requested = SDL_getenv("SDL_VIDEODRIVER");
    if (IsUnrequestedHeadlessDriver(impl->driver, requested ? requested : ""))
        return fail("no display to open the window on (SDL found only its \"" + impl->driver +
                    "\" video driver); run it in a desktop session or under xvfb-run, or use --headless");

    Uint32 flags = SDL_WINDOW_SHOWN;
    if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
    impl->window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                    std::max(1, options.width), std::max(1, options.height), flags);
    if (!impl->window) return fail(std::string("cannot create the window: ") + SDL_GetError());
    impl->renderer = SDL_CreateRenderer(
        impl->window, -1, SDL_RENDERER_ACCELERATED | (options.vsync ? SDL_RENDERER_PRESENTVSYNC : 0));
    // Without hardware acceleration the software renderer is tried, and it is created without the
    // vsync flag.
    if (!impl->renderer) impl->renderer = SDL_CreateRenderer(impl->window, -1, SDL_RENDERER_SOFTWARE);
    if (!impl->renderer) return fail(std::string("cannot create a renderer: ") + SDL_GetError());
    SDL_SetRenderDrawBlendMode(impl->renderer, SDL_BLENDMODE_BLEND);

    IMGUI_CHECKVERSION();
    impl->imgui = ImGui::CreateContext();
    ImGui::SetCurrentContext(impl->imgui);
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // no imgui.ini in the working folder
    io.LogFilename = nullptr;
    ImGui::StyleColorsLight();
    ImGuiStyle& style = ImGui::GetStyle();
    style.WindowRounding = 8;
    style.FrameRounding = 6;
    style.GrabRounding = 6;
    if (!ImGui_ImplSDL2_InitForSDLRenderer(impl->window)) return fail("cannot start ImGui's SDL backend");
    if (!ImGui_ImplSDLRenderer_Init(impl->renderer)) {
        // backendsUp is still false at this point, so the destructor would skip this backend; it
        // has to be shut down by hand before the context goes.
        ImGui_ImplSDL2_Shutdown();
        return fail("cannot start ImGui's renderer backend");
    }
    impl->backendsUp = true;

    // A font that fails to load is only logged, and the atlas is built either way, so the window
    // still opens.
    if (Status fonts = impl->fonts.Load(options.font, options.boldFont); !fonts)
        Log::Warning(fonts.Message());
    impl->fonts.Build();
    impl->painter = std::make_unique<UiPainter>(impl->fonts, impl->router);
    impl->sprites = std::make_unique<SpriteCache>(impl->renderer);
    impl->painter->SetSprites(impl->sprites.get());
    // Gives the router a size before the first frame, so canvas positions can be converted right
    // after opening.
    impl->router.SetWindowSize(impl->DrawableSize());

    g_windowOpen = true;
    std::unique_ptr<Window> w(new Window(std::move(impl)));
    // The pointer stays good although the unique_ptr was moved, because the Impl itself does not
    // move on the heap.
    FontSet* fonts = &w->impl_->fonts;
    Canvas::SetTextMeasure([fonts](std::string_view text, float fontSize, float wrapWidth) {
        return fonts->Measure(text, fontSize, wrapWidth);
    });
    return w;
}

bool Window::Frame(Engine& engine, double dt) {
    Impl& m = *impl_;
    ImGui::SetCurrentContext(m.imgui);
    if (m.editor.Active() && !m.pendingText.empty()) {
        // What was typed while the editor took the keyboard goes first, ahead of this frame's typing.
        ImGui::GetIO().AddInputCharactersUTF8(m.pendingText.c_str());
        m.pendingText.clear();
    }
    m.PollEvents();
    if (m.closed) return false;
    // Read again each frame, so the letterbox below is right even if no resize event was seen.
    m.router.SetWindowSize(m.DrawableSize());
    const Letterbox main = m.Main();
    Input::SetPointer({main.ToCanvas(m.router.Pointer()), m.router.Held()});
    // The GUI's screen is the canvas: placed widgets keep their place on it whatever the window's size.
    engine.SetScreenSize(static_cast<int>(m.options.canvasSize.x), static_cast<int>(m.options.canvasSize.y));

    engine.BeginFrame(dt);
    // BeginFrame can change the UI, so layout is settled before the router refreshes, and both
    // before anything is painted.
    Canvas::LayoutIfDirty();
    m.router.Refresh();
    // Text typed for a field that has since lost focus is dropped, so it does not turn up in a
    // field focused later.
    if (m.router.Focused() == nullptr) m.pendingText.clear();

    // The atlas may only change outside an ImGui frame, so a wanted rebuild is done before
    // NewFrame.
    if (m.fonts.WantsRebuild()) {
        m.fonts.Build();
        ImGui_ImplSDLRenderer_DestroyFontsTexture();  // remade from the new atlas by NewFrame
    }
    ImGui_ImplSDLRenderer_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();

    m.Paint(engine);
    // Takes the field data from the painter, so it has to follow Paint.
    m.editor.Edit(m.router, m.fonts, m.painter->Field(), m.painter->Colors());

    m.gui.BeginPass();
    m.gui.SetScreen(main);
    engine.SetGui(&m.gui);
    engine.RunGuiPass();
    // The GUI is attached only for the pass, so engine code outside it cannot reach ImGui widgets
    // when no frame is open.
    engine.SetGui(nullptr);
    m.gui.EndPass();

    ImGui::Render();
    m.RenderDrawData();
    SDL_RenderPresent(m.renderer);
    engine.EndFrame();
    m.fonts.NextFrame();
    return !engine.QuitRequested();
}

// This may be called in the middle of an ImGui frame, so it makes no ImGui call and only copies
// the saved texture, stretched if the window has changed size. Since closed stays set, the next
// Frame also returns false.
bool Window::HoldFrame() {
    Impl& m = *impl_;
    SDL_Event e;
    while (SDL_PollEvent(&e)) m.HoldEvent(e);
    if (m.closed) return false;
    if (m.lastFrame) {
        SDL_RenderCopy(m.renderer, m.lastFrame, nullptr, nullptr);
        SDL_RenderPresent(m.renderer);
    }
    return true;
}

Status Window::SaveScreenshot(const std::filesystem::path& path) {
    Impl& m = *impl_;
    ImGui::SetCurrentContext(m.imgui);
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(m.renderer, &w, &h) != 0 || w <= 0 || h <= 0) {
        return Status::Error(std::string("cannot read the window size: ") + SDL_GetError());
    }
    // The back buffer is undefined after a present: draw the last frame again, then read it back.
    m.RenderDrawData();
    // Four bytes a pixel in R, G, B, A order, as the PNG writer expects. At 540 by 960 that is
    // 2073600 bytes in rows of 2160.
    std::vector<unsigned char> pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    if (SDL_RenderReadPixels(m.renderer, nullptr, SDL_PIXELFORMAT_RGBA32, pixels.data(), w * 4) != 0) {
        return Status::Error(std::string("cannot read the window's pixels: ") + SDL_GetError());
    }
    for (std::size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;  // a window is opaque
    if (!stbi_write_png(path.string().c_str(), w, h, 4, pixels.data(), w * 4)) {
        return Status::Error("cannot write the screenshot " + path.string());
    }
    return Status();
}

std::string Window::VideoDriver() const {
    return impl_->driver;
}

Vec2 Window::Size() const {
    return impl_->DrawableSize();
}

void Window::SetSize(int width, int height) {
    SDL_SetWindowSize(impl_->window, std::max(1, width), std::max(1, height));
    // The router is told at once, so conversions made before the next poll already use the new
    // size.
    impl_->router.SetWindowSize(impl_->DrawableSize());
}

void Window::HandlePointer(Vec2 canvasPos, bool down) {
    const Vec2 p = impl_->Main().ToWindow(canvasPos);
    // The move comes first so the button acts at the new position. This path skips the check for
    // ImGui windows that real mouse presses go through.
    impl_->router.Move(p);
    impl_->router.Button(p, down);
    Input::SetPointer({canvasPos, impl_->router.Held()});
}

void Window::HandleWheel(Vec2 canvasPos, float notches) {
    const Vec2 p = impl_->Main().ToWindow(canvasPos);
    impl_->router.Move(p);
    impl_->router.Wheel(p, notches);
}

Vec2 Window::CanvasToWindow(Vec2 c) const {
    return impl_->Main().ToWindow(c);
}
Vec2 Window::WindowToCanvas(Vec2 w) const {
    return impl_->Main().ToCanvas(w);
}
InputField* Window::FocusedField() const {
    return impl_->router.Focused();
}
bool Window::EditorActive() const {
    return impl_->editor.Active();
}

Vec2 Window::MeasureText(std::string_view text, float fontSize, float wrapWidth) const {
    return impl_->fonts.Measure(text, fontSize, wrapWidth);
}

bool Window::HasGlyphs(std::string_view text) const {
    return impl_->fonts.HasGlyphs(text);
}

DrawCounts Window::LastFrameCounts() const {
    const PaintStats& s = impl_->painter->Stats();
    // Filled by position, so the order must follow the fields of DrawCounts.
    return {s.objects, s.texts, s.lines, s.laidOut, impl_->worldFaces};
}

bool Window::DebugWindowShown() const {
    return impl_->gui.WindowShown();
}

}  // namespace oru::render

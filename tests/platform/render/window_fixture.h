// A window under SDL's dummy video driver over a headless world, and small builders of UI objects.
#pragma once

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/widgets.h"
#include "platform/render/window.h"
#include "tests/support/test_world.h"

namespace oru::render::testing {

class WindowTest : public ::testing::Test {
  protected:
    explicit WindowTest(oru::testing::WorldOptions options = {}) : world_(std::move(options)) {}

    void SetUp() override {
        // The test registration asks for the dummy driver too; set it here as well so a run of the
        // executable by hand behaves the same.
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        auto opened = Window::Open(WindowOptions{});
        ASSERT_TRUE(opened) << opened.Message();
        window_ = std::move(opened.Value());
        // With no display SDL would quietly pick another driver; these tests mean the dummy one.
        ASSERT_EQ(window_->VideoDriver(), "dummy");
        scene_ = &world_.LiveScene();
    }
    void TearDown() override { window_.reset(); }

    void Frames(int n = 1) {
        for (int i = 0; i < n; ++i) ASSERT_TRUE(window_->Frame(world_.engine(), 1.0 / 60));
    }
    void Click(Vec2 p) {
        window_->HandlePointer(p, true);
        window_->HandlePointer(p, false);
    }
    static Vec2 Centre(const GameObject& o) {
        return {o.computedRect.x + o.computedRect.w / 2, o.computedRect.y + o.computedRect.h / 2};
    }

    GameObject& MakeCanvas(int sortOrder = 0, const char* name = "Canvas") {
        GameObject& root = scene_->CreateObject(name);
        root.AddComponent<Canvas>().sortOrder = sortOrder;
        return root;
    }
    static GameObject& MakeImage(GameObject& parent, const char* name, Rect r, Color c, float radius = 0) {
        GameObject& o = parent.CreateChild(name);
        o.rect.SetFixed(r.x, r.y, r.w, r.h);
        auto& img = o.AddComponent<Image>();
        img.color = c;
        img.cornerRadius = radius;
        return o;
    }
    // A button as the game builds one: an Image with a Button, its label a child Text.
    static GameObject& MakeButton(GameObject& parent, const char* name, Rect r, std::string label,
                                  int* clicks) {
        GameObject& o = MakeImage(parent, name, r, Color::Rgb(0xB9A6E8), 16);
        auto& b = o.AddComponent<oru::Button>();
        if (clicks) b.onClick.AddListener([clicks] { ++*clicks; });
        GameObject& t = o.CreateChild("Text");
        t.rect.SetStretch(0, 0, 0, 0);
        auto& text = t.AddComponent<Text>();
        text.SetText(std::move(label));
        text.align = Text::Align::Center;
        text.centerVertically = true;
        return o;
    }
    static void PushText(const char* utf8) {
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        std::strncpy(e.text.text, utf8, sizeof e.text.text - 1);
        SDL_PushEvent(&e);
    }
    // A move, a press and a release of the left button at a window position, as SDL events.
    static void PushClick(Vec2 p) {
        for (Uint32 type : {SDL_MOUSEMOTION, SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
            SDL_Event e{};
            e.type = type;
            if (type == SDL_MOUSEMOTION) {
                e.motion.x = static_cast<Sint32>(p.x);
                e.motion.y = static_cast<Sint32>(p.y);
            } else {
                e.button.button = SDL_BUTTON_LEFT;
                e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
                e.button.x = static_cast<Sint32>(p.x);
                e.button.y = static_cast<Sint32>(p.y);
            }
            SDL_PushEvent(&e);
        }
    }
    static void PushKey(SDL_Scancode code, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.scancode = code;
        e.key.keysym.sym = SDL_GetKeyFromScancode(code);
        SDL_PushEvent(&e);
    }

    oru::testing::TestWorld world_;
    std::unique_ptr<Window> window_;
    Scene* scene_ = nullptr;
};

}  // namespace oru::render::testing

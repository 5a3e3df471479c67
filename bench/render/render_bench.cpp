// Frame cost of the window over a long chat log: drawing visits only the visible bubbles, so a frame
// with 10,000 bubbles costs what one with 10 does, also while it scrolls (only the content moves); and
// a bubble of any length is laid out once, so a frame with a 10 MB answer costs what a short one does.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/widgets.h"
#include "platform/render/window.h"
#include "tests/platform/render/chat_log_builder.h"
#include "tests/support/test_world.h"

namespace oru::render {
namespace {

struct ChatScreen {
    oru::testing::TestWorld world;
    std::unique_ptr<Window> window;
    ScrollView* scroll = nullptr;

    explicit ChatScreen(int bubbles) {
        auto opened = Window::Open(WindowOptions{});
        if (!opened) return;
        window = std::move(opened.Value());
        GameObject& root = world.LiveScene().CreateObject("Canvas");
        root.AddComponent<Canvas>();
        scroll = testing::BuildChatLog(root, bubbles).scroll;
        for (int i = 0; i < 3; ++i) window->Frame(world.engine(), 1.0 / 60);
    }
};

void BM_FrameOverChatLog(benchmark::State& state) {
    ChatScreen screen(static_cast<int>(state.range(0)));
    if (!screen.window) {
        state.SkipWithError("no window");
        return;
    }
    for (auto _ : state) screen.window->Frame(screen.world.engine(), 1.0 / 60);
    state.counters["drawn"] = static_cast<double>(screen.window->LastFrameCounts().objects);
}
BENCHMARK(BM_FrameOverChatLog)->Arg(10)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Every frame scrolls a pixel, so the layout of the whole log runs each frame as well.
void BM_FrameScrollingChatLog(benchmark::State& state) {
    ChatScreen screen(static_cast<int>(state.range(0)));
    if (!screen.window) {
        state.SkipWithError("no window");
        return;
    }
    float dir = 1;
    for (auto _ : state) {
        screen.scroll->ScrollBy(dir);
        if (screen.scroll->verticalNormalizedPosition() >= 1 ||
            screen.scroll->verticalNormalizedPosition() <= 0)
            dir = -dir;
        screen.window->Frame(screen.world.engine(), 1.0 / 60);
    }
    state.counters["drawn"] = static_cast<double>(screen.window->LastFrameCounts().objects);
}
BENCHMARK(BM_FrameScrollingChatLog)->Arg(10)->Arg(10000)->Unit(benchmark::kMicrosecond);

// The newest bubble of a short log, and the one-line output label above the field, hold a text of
// the given length (an answer or greeting line as long as the store accepts).
void BM_FrameWithLongAnswer(benchmark::State& state) {
    ChatScreen screen(10);
    if (!screen.window) {
        state.SkipWithError("no window");
        return;
    }
    const std::string phrase = "Oru: Xin chào! Hôm nay bạn thế nào? ";
    std::string text;
    const auto length = static_cast<std::size_t>(state.range(0));
    while (text.size() < length) text += phrase;
    text.resize(length);
    GameObject& content = *screen.scroll->content;
    content.GetChild(content.ChildCount() - 1)->GetComponent<Text>()->SetText(text);
    GameObject& label = screen.world.engine().ActiveScene()->roots().front()->CreateChild("robotOutput");
    label.rect.SetFixed(18, 862, 504, 26);
    Text& output = label.AddComponent<Text>();
    output.wrap = false;
    output.SetText(text);
    screen.scroll->SetVerticalNormalizedPosition(0);
    for (int i = 0; i < 2; ++i) screen.window->Frame(screen.world.engine(), 1.0 / 60);
    for (auto _ : state) screen.window->Frame(screen.world.engine(), 1.0 / 60);
    state.counters["lines"] = static_cast<double>(screen.window->LastFrameCounts().lines);
}
BENCHMARK(BM_FrameWithLongAnswer)->Arg(100)->Arg(10'000)->Arg(10'000'000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace oru::render

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);  // a software renderer, no display needed
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

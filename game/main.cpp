// Oru's entry point: command line, settings, then the window or the headless loop.
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <atomic>
#include <charconv>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <optional>
#include <thread>
#include <vector>

#include "game/scenes/scenes.h"
#include "platform/engine/app_info.h"
#include "platform/engine/atomic_file.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/media/audio_output.h"
#include "platform/net/http_client.h"
#include "platform/net/http_probe.h"
#include "platform/net/websocket_client.h"
#include "platform/render/window.h"

namespace {

// Turns the command line into engine options, prepares the data folder, log, settings and window,
// then steps the engine until a frame limit, a quit request, a closed window or a signal ends the
// loop. The stop flag is shared by the signal handler, the probe wait hook and the loop, so a stop
// raised during a blocking wait also ends the game. Startup failures return 2, an unwritten
// screenshot 1, a normal end 0.
std::atomic<bool> g_stop{false};
// Only sets the flag, since little else may be done inside a signal handler; the loop and the
// probe hook notice it and the ordinary shutdown follows.
void OnSignal(int) {
    g_stop = true;
}

// --frame-stats: how long the window went between two frames on screen, overall and while a
// blocking probe held the frame up (the window then shows its last frame again; the gaps into and out
// of a wait hold the rest of the frame the probe ran in), beside the median gap between two ordinary
// frames, which says what the machine manages at the time.
class FrameStats {
  public:
    // The first call only records a time. Ordinary frames at 0 and 16 ms, held ones at 116 and
    // 216, then an ordinary one at 220 give gaps of 16 (ordinary), 100 (into the wait), 100
    // (between held frames) and 4 (out of it).
    void Shown(bool held) {
        const auto now = std::chrono::steady_clock::now();
        if (shown_ > 0) {
            const double gap = std::chrono::duration<double, std::milli>(now - last_).count();
            longest_ = std::max(longest_, gap);
            // A held frame at either end keeps the gap out of the ordinary list, so waits don't
            // distort the median.
            if (held || lastHeld_)
                longestHeld_ = std::max(longestHeld_, gap);
            else
                ordinary_.push_back(gap);
            if (held && lastHeld_) longestBetweenHeld_ = std::max(longestBetweenHeld_, gap);
        }
        ++shown_;
        held_ += held;
        lastHeld_ = held;
        last_ = now;
    }
    void Print() {
        double median = 0;
        if (!ordinary_.empty()) {
            // With an even count this is the upper of the two middle gaps: 16, 17, 18 and 30 give
            // index 2, so 18. Only that position gets sorted, which reorders the list.
            auto middle = ordinary_.begin() + static_cast<std::ptrdiff_t>(ordinary_.size() / 2);
            std::nth_element(ordinary_.begin(), middle, ordinary_.end());
            median = *middle;
        }
        std::printf(
            "frames shown: %d, %d of them while a probe waited; longest gap %.1f ms, while a probe waited "
            "%.1f ms (%.1f ms between two held frames); median gap between ordinary frames %.1f ms\n",
            shown_, held_, longest_, longestHeld_, longestBetweenHeld_, median);
    }

  private:
    std::chrono::steady_clock::time_point last_;
    int shown_ = 0, held_ = 0;
    bool lastHeld_ = false;
    double longest_ = 0, longestHeld_ = 0, longestBetweenHeld_ = 0;
    std::vector<double> ordinary_;
};

// A frame count: a whole number from 0 up, in decimal digits only ("1.5", "-1", "1e3" are refused).
std::string CheckFrameCount(const std::string& text) {
    // The validator's convention is that an empty string accepts the value and any other text is
    // the error shown.
    int value = 0;
    const char* end = text.data() + text.size();
    // Parsing stops at the first character that is not a digit, so "12x" is caught by the stop
    // position and a number too large for int by the error code. The minus sign needs its own test
    // because from_chars accepts it.
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || text[0] == '-' || error != std::errc() || stop != end)
        return "takes a whole number of frames, 0 or more (0: run until closed), not \"" + text + "\"";
    return {};
}

// The Linux link names the running binary even when it was started through PATH. If it can't be
// read, argv[0] is resolved against the current folder.
std::filesystem::path ExecutablePath(const char* argv0) {
    std::error_code ec;
    auto p = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::absolute(argv0) : p;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App cli{"Oru - a companion-chat game"};
    bool headless = false, fixedStep = false, frameStats = false;
    int frames = 0;
    std::string screenshot, language, dataDir, scene, config;
    cli.add_flag("--headless", headless, "run the frame loop without a window");
    cli.add_option("--frames", frames,
                   "stop after N frames, a whole number (0, the default: run until closed)")
        ->type_name("N")
        ->check(CLI::Validator(CheckFrameCount, ""));
    cli.add_option("--screenshot", screenshot,
                   "write a PNG of the window's last frame when the game stops (after --frames, on "
                   "closing, Ctrl+C or SIGTERM); not with --headless")
        ->type_name("FILE.png");
    cli.add_option("--language", language,
                   "device language, as a name or code (vi, Vietnamese); default: the locale")
        ->type_name("L");
    cli.add_option("--data-dir", dataDir, "folder for saved state and logs; default: $XDG_DATA_HOME/Oru")
        ->type_name("DIR");
    cli.add_option("--scene", scene, "open this scene instead of the start menu (debug screens)")
        ->type_name("NAME");
    cli.add_option("--config", config, "settings file; default: settings.conf in the data folder")
        ->type_name("FILE");
    cli.add_flag("--fixed-step", fixedStep, "step frames at 1/60 s of game time without waiting (tests)");
    cli.add_flag("--frame-stats", frameStats,
                 "at the end, print the longest gap between two frames on screen (benchmarks)");
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // --help prints and succeeds; every option error is a usage error, status 2 like the others.
        const int code = cli.exit(e);
        return code == 0 ? 0 : 2;
    }

    std::optional<oru::SystemLanguage> lang;
    if (!language.empty()) {
        lang = oru::ParseSystemLanguage(language);
        if (!lang) {
            std::fprintf(
                stderr, "oru: unknown language \"%s\" (use a name such as Vietnamese or a code such as vi)\n",
                language.c_str());
            return 2;
        }
    }
    oru::EngineOptions options;
    options.app = oru::AppInfo::Detect(
        ExecutablePath(argv[0]),
        dataDir.empty() ? std::nullopt : std::optional<std::filesystem::path>(dataDir), lang);
    // The player's own folder (name, age, likes): owner-only.
    const std::error_code ec = oru::MakePrivateFolder(options.app.persistentDataPath);
    if (ec) {
        std::fprintf(stderr, "oru: cannot create the data folder %s: %s\n",
                     options.app.persistentDataPath.c_str(), ec.message().c_str());
        return 2;
    }
    // The log lives in the data folder, so it opens only once that folder exists; failures before
    // this go to stderr alone.
    oru::Log::OpenFile(options.app.persistentDataPath / "oru.log");
    const std::filesystem::path settingsFile =
        config.empty() ? options.app.persistentDataPath / "settings.conf" : std::filesystem::path(config);
    // Only a file named with --config has to exist; the default path goes to Load unchecked.
    if (!config.empty() && !std::filesystem::exists(settingsFile)) {
        std::fprintf(stderr, "oru: settings file %s not found\n", settingsFile.c_str());
        return 2;
    }
    options.settings = oru::Settings::Load(settingsFile);

    // Declared before the engine, so on return the engine is destroyed first and the window after
    // it.
    std::unique_ptr<oru::render::Window> window;
    if (!headless) {
        auto opened = oru::render::Window::Open(oru::render::WindowOptions{});
        if (!opened) {
            std::fprintf(stderr, "oru: %s\n", opened.Message().c_str());
            return 2;
        }
        window = std::move(opened.Value());
    } else if (!screenshot.empty()) {
        std::fprintf(stderr, "oru: --screenshot needs a window (leave out --headless)\n");
        return 2;
    }

    // Until here a signal still ends the process at once by its default action; from now on it
    // asks for an orderly stop.
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);

    // A blocking probe keeps the window answering and showing its last frame; what the player does
    // meanwhile is dropped. A stop request (closing, a signal) ends the wait, and the loop below ends.
    std::optional<FrameStats> stats;
    if (frameStats) stats.emplace();
    // Returning false ends the wait. The hook holds references to two locals of main, so it has to
    // be removed before they go.
    oru::net::SetProbeWaitHook([&window, &stats] {
        if (g_stop) return false;
        if (window) {
            if (!window->HoldFrame()) {
                // Raising the flag carries the closing on to the main loop, which would otherwise
                // start another frame.
                g_stop = true;
                return false;
            }
            if (stats) stats->Shown(true);
        }
        // Read again because a signal may have arrived while the frame was being held.
        return !g_stop;
    });

    // The options are moved from here, so later code reads the app details through the engine.
    oru::Engine engine(std::move(options));
    // The sound device opens now, so a machine without one says so once at start; the game goes on silent.
    (void)oru::media::AudioOutput::Shared();
    engine.AddPoller([] { oru::net::HttpClient::Shared().Poll(); });
    engine.AddPoller([] { oru::net::WebSocketClient::Poll(); });
    // Scenes are looked up by name, so they must be registered before the first one is loaded.
    oru::game::RegisterScenes(engine);
    const std::string first = scene.empty() ? std::string(oru::game::kStartScene) : scene;
    if (!engine.LoadScene(first)) {
        std::fprintf(stderr, "oru: no scene named \"%s\"\n", first.c_str());
        return 2;
    }
    oru::Log::InfoF(
        "Oru started: language {}, data in {}{}", oru::SystemLanguageName(engine.App().systemLanguage),
        engine.App().persistentDataPath.string(), window ? ", video " + window->VideoDriver() : ", headless");

    using Clock = std::chrono::steady_clock;
    // Taken after the scene has loaded, so the loading time doesn't count towards the first step.
    auto last = Clock::now();
    constexpr double kFrame = 1.0 / 60.0;
    // With --frames 3 the loop runs frames 0, 1 and 2; a count of 0 leaves out the limit.
    for (int frame = 0; !g_stop && !engine.QuitRequested() && (frames == 0 || frame < frames); ++frame) {
        double dt = kFrame;
        if (!fixedStep) {
            auto now = Clock::now();
            // A stall of 2 s advances the game by only 0.25 s, so one late frame can't cause a
            // huge step.
            dt = std::min(0.25, std::chrono::duration<double>(now - last).count());
            last = now;
        }
        if (window) {
            if (!window->Frame(engine, dt)) break;
        } else {
            engine.Step(dt);
            // The wait is measured from the frame's start, so a step of 5 ms sleeps about 11.7 ms
            // and one longer than 16.7 ms doesn't sleep at all.
            if (!fixedStep) std::this_thread::sleep_until(last + std::chrono::duration<double>(kFrame));
        }
        if (stats) stats->Shown(false);
    }
    int status = 0;
    // Comes before the shutdown, while the window and its last frame still exist. A failure
    // changes the exit status but not the rest of the ending.
    if (window && !screenshot.empty() && !window->SaveScreenshot(screenshot)) {
        std::fprintf(stderr, "oru: could not write the screenshot %s\n", screenshot.c_str());
        status = 1;
    }
    engine.Shutdown();
    // Drops the references to window and stats before main returns and destroys them.
    oru::net::SetProbeWaitHook({});
    if (stats) stats->Print();
    oru::Log::Info("Oru stopped");
    oru::Log::CloseFile();
    return status;
}

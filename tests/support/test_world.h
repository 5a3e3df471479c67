// A headless world for tests: an engine on a virtual clock, a temporary data folder, a log capture.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <string>

#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "tests/support/temp_dir.h"

namespace oru::testing {

inline std::filesystem::path ResourcesRoot() {
    if (const char* r = std::getenv("ORU_RESOURCES"); r && *r) return r;
    return std::filesystem::current_path() / "resources";
}

struct WorldOptions {
    SystemLanguage language = SystemLanguage::English;
    bool persistPreferences = true;  // in the temp folder; false keeps them in memory
    std::uint64_t seed = 12345;
    std::filesystem::path resources = ResourcesRoot();
    // The data folder; empty: a fresh temporary one, removed with the world. Given: the caller's (kill
    // tests run the game in a child process on a folder the parent then reopens).
    std::filesystem::path dataDir = {};
};

// Owns the engine; Step and Advance drive frames at a fixed delta and never sleep.
class TestWorld {
  public:
    explicit TestWorld(WorldOptions options = {}) : options_(std::move(options)) {
        Log::SetConsole(false);
        Restart();
    }
    ~TestWorld() {
        engine_.reset();
        Log::SetConsole(true);
    }

    Engine& engine() { return *engine_; }
    // Settings given to the next Restart (and to the first engine when set before it: see Restart).
    Settings settings;
    LogCapture& log() { return log_; }
    const std::filesystem::path& dataDir() const {
        return options_.dataDir.empty() ? dir_.path() : options_.dataDir;
    }

    // A new engine on the same data folder, as a restart of the game (the old one shuts down first).
    void Restart(std::function<void(Engine&)> registerScenes = {}) {
        engine_.reset();
        EngineOptions eo;
        eo.app.systemLanguage = options_.language;
        eo.app.persistentDataPath = dataDir();
        eo.app.dataPath = options_.resources;
        eo.app.streamingAssetsPath = options_.resources / "StreamingAssets";
        eo.app.isEditor = false;
        eo.inMemoryPreferences = !options_.persistPreferences;
        eo.randomSeed = options_.seed;
        eo.settings = settings;
        eo.settings.SetUseEnvironment(false);
        engine_ = std::make_unique<Engine>(std::move(eo));
        if (registerScenes) registerScenes(*engine_);
    }

    void Step(int frames = 1, double dt = 1.0 / 60.0) {
        for (int i = 0; i < frames; ++i) engine_->Step(dt);
    }
    // Steps whole frames until at least `seconds` of engine time have passed.
    void Advance(double seconds, double dt = 1.0 / 60.0) {
        const double end = engine_->Time() + seconds - 1e-9;
        while (engine_->Time() < end) engine_->Step(dt);
    }
    Scene& LiveScene(std::string name = "Test") { return engine_->CreateLiveScene(std::move(name)); }

  private:
    WorldOptions options_;
    TempDir dir_;
    LogCapture log_;
    std::unique_ptr<Engine> engine_;
};

}  // namespace oru::testing

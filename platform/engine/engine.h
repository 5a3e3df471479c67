// The engine: frame loop with its own clock, scenes, lifecycles, timers, routines, destruction.
//
// One frame (Step, or BeginFrame + RunGuiPass + EndFrame when a window wraps the GUI pass):
//   1. start pass: Start of every awake, active and enabled behaviour that has not started (repeated
//      until none is left, so objects made by a Start start in the same frame); an object queued for
//      destruction before its first frame never starts
//   2. timers whose time has come, in due order (a timer set during this pass waits for a later frame)
//   3. Update of every started, active and enabled behaviour, in the order they woke up; objects
//      made during this pass are awake at once and start at the next start pass
//   4. routines whose wait is over (resumed once each)
//   5. pollers: completed network and SDK outcomes are raised here
//   6. background scene loads: one build step per frame; an allowed activation waits for step 8
//   7. GUI pass: OnGUI of every started, active and enabled behaviour, inside the window's GUI frame
//   8. a scene that was loaded during the frame replaces the open scenes; then pending destructions are
//      carried out (OnDisable, then OnDestroy, then the objects are freed)
// A failure escaping any game callback is caught and written as an error line; the frame goes on.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <queue>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "platform/engine/app_info.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/preferences.h"
#include "platform/engine/random.h"
#include "platform/engine/resources.h"
#include "platform/engine/scene.h"
#include "platform/engine/settings.h"

namespace oru {

class Gui;

struct EngineOptions {
    AppInfo app;
    // Where preferences live; defaults to app.persistentDataPath / "preferences.json". Empty path with
    // inMemoryPreferences keeps them off disk (tests).
    std::optional<std::filesystem::path> preferencesFile;
    bool inMemoryPreferences = false;
    // Resource root; defaults to app.dataPath.
    std::optional<std::filesystem::path> resourcesRoot;
    std::optional<std::uint64_t> randomSeed;
    // The game's settings (service addresses and keys); tests pass their own.
    Settings settings;
    // Saves changed preferences at most this often (seconds of engine time); 0 turns it off.
    double preferencesAutosaveSeconds = 2.0;
    // The screen until a window says otherwise: the canvas's reference size, also in headless runs.
    int screenWidth = 540;
    int screenHeight = 960;
};

class Engine {
  public:
    explicit Engine(EngineOptions options);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The engine of this process (the newest one constructed and not yet destroyed).
    static Engine& Current();
    static Engine* TryCurrent();

    // Clock
    double Time() const { return time_; }
    double DeltaTime() const { return deltaTime_; }
    std::uint64_t FrameCount() const { return frame_; }

    // Frames
    void Step(double deltaSeconds);
    void BeginFrame(double deltaSeconds);
    void RunGuiPass();
    void EndFrame();
    // Orderly end: every scene unloaded (OnDisable, OnDestroy), preferences saved. Idempotent.
    void Shutdown();
    bool IsShutDown() const { return shutDown_; }
    // Asks the loop that drives the engine to stop after this frame.
    void RequestQuit() { quitRequested_ = true; }
    bool QuitRequested() const { return quitRequested_; }

    // Scenes
    void RegisterScene(std::string name, SceneRecipe recipe);
    bool HasScene(std::string_view name) const;
    // Builds the scene at once and lets it replace the open scenes (at the end of the frame when asked
    // inside one). It cancels a pending background load. False for an unknown name.
    bool LoadScene(std::string_view name);
    // Starts a background load (see SceneLoad), cancelling a pending one; an unknown name gives a
    // failed load and an error line.
    std::shared_ptr<SceneLoad> LoadSceneAsync(std::string_view name);
    Scene* ActiveScene() const;
    Scene& PersistentScene() { return *persistent_; }
    std::vector<Scene*> OpenScenes() const;  // the persistent scene first
    // Makes an empty live scene the active one (for tests and tools that build objects by hand).
    Scene& CreateLiveScene(std::string name);

    // Services
    const AppInfo& App() const { return options_.app; }
    Preferences& Prefs() { return *prefs_; }
    const Resources& Res() const { return resources_; }
    RandomSource& Random() { return random_; }
    const Settings& Config() const { return options_.settings; }
    Settings& MutableConfig() { return options_.settings; }
    Gui* CurrentGui() const { return gui_; }
    void SetGui(Gui* gui) { gui_ = gui; }
    // The screen the GUI draws on, in its pixels: the window's canvas (540×960 unless the options or
    // the window say otherwise). Placed GUI widgets take their rectangles in these pixels.
    int ScreenWidth() const { return options_.screenWidth; }
    int ScreenHeight() const { return options_.screenHeight; }
    void SetScreenSize(int width, int height) {
        options_.screenWidth = width;
        options_.screenHeight = height;
    }

    // Pollers run once per frame at step 5; a poller removed by its id never runs again.
    using PollerId = std::uint64_t;
    PollerId AddPoller(std::function<void()> poll);
    void RemovePoller(PollerId id);

    // Runs f as a game callback: a failure is caught and logged as "Exception in <where>: <what>".
    // Answers false when f failed.
    bool Guarded(std::string_view where, const std::function<void()>& f);
    // The same for one step of a behaviour; the log line names "<Class>.<step>". Builds no string
    // unless the step fails, so a frame of many behaviours allocates nothing for it.
    template <class F>
    bool GuardedStep(const Behaviour& b, std::string_view step, F&& f) {
        try {
            f();
            return true;
        } catch (const std::exception& e) {
            LogStepFailure(b, step, e.what());
        } catch (...) {
            LogStepFailure(b, step, "unknown failure");
        }
        return false;
    }

    // Internal hooks for objects and behaviours.
    void RequestDestroy(GameObject& object);
    void RequestDestroy(Component& component);
    void OnComponentAttached(Component& c);
    void OnActiveChanged(GameObject& object, bool wasActiveInHierarchy);
    void OnBehaviourEnabledChanged(Behaviour& b);
    std::uint64_t ScheduleTimer(Behaviour& b, std::string method, double delay, double period);
    void CancelTimer(std::uint64_t id) { liveTimers_.erase(id); }
    bool IsTimerLive(std::uint64_t id) const { return liveTimers_.count(id) != 0; }
    std::uint64_t NextRoutineId() { return ++routineIds_; }
    std::size_t BehaviourCount() const { return behaviours_.size(); }
    std::size_t PendingTimerCount() const { return liveTimers_.size(); }

  private:
    static void LogStepFailure(const Behaviour& b, std::string_view step, std::string_view what);
    struct Timer {
        double due;
        std::uint64_t seq;
        std::uint64_t id;
        Ref<Behaviour> target;
        std::string method;
        double period;  // < 0: one-shot
        bool operator>(const Timer& o) const { return due != o.due ? due > o.due : seq > o.seq; }
    };

    void WakeTree(GameObject& root);
    void WakeObject(GameObject& object);
    void Wake(Component& c);
    void DisableTree(GameObject& object);
    void RunStartPass();
    void RunTimers();
    void RunUpdatePass();
    void RunRoutines();
    void RunPollers();
    void RunSceneLoads();
    void RunDestructions();
    void DestroyNow(GameObject& object);
    void DestroyComponentNow(Component& c);
    void TearDownTree(GameObject& object);
    void Activate(std::unique_ptr<Scene> scene);
    void CancelBackgroundLoads();
    void UnloadScene(Scene& scene);
    std::unique_ptr<Scene> Build(std::string_view name, bool runAllSteps,
                                 std::unique_ptr<SceneBuild>* buildOut);

    EngineOptions options_;
    std::unique_ptr<Preferences> prefs_;
    Resources resources_;
    RandomSource random_;
    Gui* gui_ = nullptr;
    Engine* previous_ = nullptr;

    double time_ = 0;
    double deltaTime_ = 0;
    std::uint64_t frame_ = 0;
    double lastAutosave_ = 0;
    bool shutDown_ = false;
    bool quitRequested_ = false;
    bool inFrame_ = false;
    std::unique_ptr<Scene> pendingActivation_;
    std::shared_ptr<SceneLoad> pendingLoad_;  // the background load pendingActivation_ came from

    std::vector<std::pair<std::string, SceneRecipe>> recipes_;
    std::unique_ptr<Scene> persistent_;
    std::vector<std::unique_ptr<Scene>> open_;  // non-persistent; the last one is active
    std::vector<std::shared_ptr<SceneLoad>> loads_;

    std::vector<Ref<Behaviour>> behaviours_;  // awake, in wake order
    std::priority_queue<Timer, std::vector<Timer>, std::greater<>> timers_;
    std::unordered_set<std::uint64_t> liveTimers_;
    std::uint64_t timerIds_ = 0;
    std::uint64_t timerSeq_ = 0;
    std::uint64_t routineIds_ = 0;

    std::vector<std::pair<PollerId, std::function<void()>>> pollers_;
    PollerId pollerIds_ = 0;

    std::vector<Ref<GameObject>> pendingObjects_;
    std::vector<Ref<Component>> pendingComponents_;
};

}  // namespace oru

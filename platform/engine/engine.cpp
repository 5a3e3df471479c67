// The frame loop and everything it drives: lifecycles, timers, routines, loads, destruction.
#include "platform/engine/engine.h"

#include <algorithm>

#include "platform/engine/log.h"
#include "platform/engine/ui/canvas.h"

namespace oru {
namespace {
// Drives a running game frame by frame: BeginFrame advances the clock and runs starts, timers,
// updates, routines, pollers and a piece of a background load, RunGuiPass follows, and EndFrame
// switches scenes, then carries out destructions. The passes share behaviours_; Wake adds to it,
// and entries whose behaviour has died read as null until EndFrame or Activate drops them.
// Destruction and LoadScene switches asked for inside a frame wait for its end, because the asking
// callback may belong to the very object that goes.
Engine* g_current = nullptr;
}

// Engines nest: the one current before is remembered and comes back in the destructor, so engines
// must be destroyed in the reverse order of their making.
Engine::Engine(EngineOptions options) : options_(std::move(options)) {
    if (options_.inMemoryPreferences) {
        prefs_ = std::make_unique<Preferences>();
    } else {
        auto file = options_.preferencesFile.value_or(options_.app.persistentDataPath / "preferences.json");
        prefs_ = std::make_unique<Preferences>(file);
    }
    resources_ = Resources(options_.resourcesRoot.value_or(options_.app.dataPath));
    if (options_.randomSeed) random_.Seed(*options_.randomSeed);
    previous_ = g_current;
    g_current = this;
    persistent_ = std::make_unique<Scene>("KeptAcrossLoads");
    persistent_->live_ = true;
    persistent_->persistent_ = true;
}

Engine::~Engine() {
    Shutdown();
    // Objects still queued for destruction belong to freed scenes by now.
    pendingObjects_.clear();
    pendingComponents_.clear();
    behaviours_.clear();
    // Restored last, because behaviours freed by Shutdown still cancel their timers through the
    // current engine.
    g_current = previous_;
}

Engine& Engine::Current() {
    if (!g_current) throw std::logic_error("no engine is running");
    return *g_current;
}

Engine* Engine::TryCurrent() {
    return g_current;
}

bool Engine::Guarded(std::string_view where, const std::function<void()>& f) {
    try {
        f();
        return true;
    } catch (const std::exception& e) {
        Log::ErrorF("Exception in {}: {}", where, e.what());
    } catch (...) {
        Log::ErrorF("Exception in {}: unknown failure", where);
    }
    return false;
}

void Engine::LogStepFailure(const Behaviour& b, std::string_view step, std::string_view what) {
    Log::ErrorF("Exception in {}.{}: {}", b.ClassName(), step, what);
}

// ---- frames ---------------------------------------------------------------------------------------

void Engine::Step(double deltaSeconds) {
    BeginFrame(deltaSeconds);
    RunGuiPass();
    EndFrame();
}

// Time moves before the passes, so a timer that falls due within this delta can fire in this
// frame. A negative delta counts as zero. inFrame_ stays set until EndFrame and makes LoadScene
// defer its switch.
void Engine::BeginFrame(double deltaSeconds) {
    if (shutDown_) return;
    ++frame_;
    inFrame_ = true;
    deltaTime_ = std::max(0.0, deltaSeconds);
    time_ += deltaTime_;
    RunStartPass();
    RunTimers();
    RunUpdatePass();
    RunRoutines();
    RunPollers();
    RunSceneLoads();
}

void Engine::RunGuiPass() {
    if (shutDown_) return;
    // The list is walked by index up to a count taken first, because a callback can wake
    // behaviours and grow the vector. Newcomers sit past the count and wait for a later pass.
    const std::size_t count = behaviours_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Behaviour* b = behaviours_[i].Get();
        if (!b || !b->started_ || !b->IsActiveAndEnabled()) continue;
        GuardedStep(*b, "OnGUI", [b] { b->OnGUI(); });
    }
}

void Engine::EndFrame() {
    if (shutDown_) return;
    if (pendingActivation_) {
        Activate(std::move(pendingActivation_));
        // Empty when the switch came from LoadScene, which has no handle to complete. For a
        // background load, done_ turns true only after the new scene's objects have woken.
        if (auto load = std::move(pendingLoad_)) {
            load->progress_ = 1.0f;
            load->done_ = true;
        }
    }
    RunDestructions();
    inFrame_ = false;
    std::erase_if(behaviours_, [](const Ref<Behaviour>& r) { return !r.IsLive(); });
    if (options_.preferencesAutosaveSeconds > 0 && prefs_->IsDirty() &&
        time_ - lastAutosave_ >= options_.preferencesAutosaveSeconds) {
        // The interval runs from the attempt, whatever comes of Save, and is measured in frame
        // time. A setting of zero or less turns autosave off.
        lastAutosave_ = time_;
        prefs_->Save();
    }
    Log::FlushIfDue();
}

void Engine::RunStartPass() {
    // Behaviours woken by a Start are started in the same pass; the rounds are bounded against a
    // Start that makes an object each time.
    for (int round = 0; round < 16; ++round) {
        bool started = false;
        const std::size_t count = behaviours_.size();
        for (std::size_t i = 0; i < count; ++i) {
            Behaviour* b = behaviours_[i].Get();
            if (!b || b->started_ || !b->IsActiveAndEnabled()) continue;
            if (b->Owner()->IsBeingDestroyed()) continue;  // destroyed before its first frame: never starts
            // Set before the call, so a Start that throws is not tried again in every round and
            // frame.
            b->started_ = true;
            started = true;
            GuardedStep(*b, "Start", [b] { b->Start(); });
        }
        if (!started) break;
    }
}

void Engine::RunTimers() {
    // Timers queued during this pass get numbers from limit upwards, and the pass stops on meeting
    // one. Without this a callback that starts a zero-delay timer each time would keep the loop
    // going for ever.
    const std::uint64_t limit = timerSeq_;
    while (!timers_.empty()) {
        const Timer& top = timers_.top();
        if (top.due > time_ || top.seq >= limit) break;
        Timer t = top;
        timers_.pop();
        if (!liveTimers_.count(t.id)) continue;
        // The timer asks only whether its target is alive: a disabled behaviour or one on an
        // inactive object still gets the call.
        Behaviour* b = t.target.Get();
        if (!b) {
            liveTimers_.erase(t.id);
            continue;
        }
        if (t.period >= 0) {
            // The repeat is queued before the call and keeps its id, so the callback can cancel it
            // through CancelInvoke.
            Timer next = t;
            next.due = t.due + std::max(t.period, 1e-6);
            // For example, due at 1.0 with period 0.1 and the clock at 1.5: 1.1 has passed, so the
            // next call is due at 1.5 and comes in the next frame, and the one after counts from
            // there.
            if (next.due <= time_) next.due = time_;  // a long frame does not make a burst of calls
            next.seq = timerSeq_++;
            timers_.push(std::move(next));
        } else {
            liveTimers_.erase(t.id);
        }
        const MethodTable::Method* m = nullptr;
        GuardedStep(*b, t.method, [&] {
            m = b->Methods().Find(t.method);
            if (m) (*m)(*b);
        });
    }
}

void Engine::RunUpdatePass() {
    const std::size_t count = behaviours_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Behaviour* b = behaviours_[i].Get();
        if (!b || !b->started_ || !b->IsActiveAndEnabled()) continue;
        GuardedStep(*b, "Update", [b] { b->Update(); });
    }
}

void Engine::RunRoutines() {
    const std::size_t count = behaviours_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Behaviour* b = behaviours_[i].Get();
        if (!b) continue;
        std::erase_if(b->routines_, [](const Behaviour::RunningRoutine& r) { return r.stopped; });
        // Only the object's activity matters here: a behaviour turned off with SetEnabled keeps
        // its routines running, while deactivating the object stops them in DisableTree.
        if (b->routines_.empty() || !b->Owner() || !b->Owner()->activeInHierarchy()) continue;
        std::vector<Behaviour::RoutineId> ids;
        // Ids rather than iterators, because a routine can start another and move the vector's
        // storage; the entry is searched for again after each step for the same reason. Routines
        // started meanwhile wait for the next pass.
        for (const auto& r : b->routines_) ids.push_back(r.id);
        for (auto id : ids) {
            if (!behaviours_[i].Get()) break;
            auto it = std::find_if(b->routines_.begin(), b->routines_.end(),
                                   [id](const auto& r) { return r.id == id; });
            if (it == b->routines_.end() || it->stopped) continue;
            bool ready = false;
            bool ok = GuardedStep(*b, "routine", [&] {
                ready = it->routine.Ready(frame_, time_);
                if (ready) it->routine.Resume();
            });
            auto again = std::find_if(b->routines_.begin(), b->routines_.end(),
                                      [id](const auto& r) { return r.id == id; });
            if (again != b->routines_.end() && (!ok || again->routine.Done())) again->stopped = true;
        }
    }
}

void Engine::RunPollers() {
    const std::size_t count = pollers_.size();
    for (std::size_t i = 0; i < count && i < pollers_.size(); ++i) {
        // A copy, because a poller may remove itself and so destroy the stored function while it
        // runs.
        auto poll = pollers_[i].second;
        Guarded("poller", poll);
    }
}

Engine::PollerId Engine::AddPoller(std::function<void()> poll) {
    pollers_.emplace_back(++pollerIds_, std::move(poll));
    return pollerIds_;
}

void Engine::RemovePoller(PollerId id) {
    std::erase_if(pollers_, [id](const auto& p) { return p.first == id; });
}

// ---- lifecycles ------------------------------------------------------------------------------------

void Engine::OnComponentAttached(Component& c) {
    GameObject* o = c.Owner();
    if (!o || !o->scene() || !o->scene()->IsLive() || !o->activeInHierarchy()) return;
    Wake(c);
}

void Engine::Wake(Component& c) {
    if (c.awake_) return;
    // Set first, so an Awake that causes the same component to be visited again does not run
    // twice. Components that are not behaviours need no more than this flag.
    c.awake_ = true;
    auto* b = dynamic_cast<Behaviour*>(&c);
    if (!b) return;
    behaviours_.emplace_back(b);
    Ref<Behaviour> ref(b);
    GuardedStep(*b, "Awake", [b] { b->Awake(); });
    // Awake runs even on a disabled behaviour; OnEnable is held back until it is enabled. The test
    // of ref covers an Awake that got its own behaviour destroyed.
    if (ref && b->IsActiveAndEnabled()) GuardedStep(*b, "OnEnable", [b] { b->OnEnable(); });
}

void Engine::WakeObject(GameObject& object) {
    Ref<GameObject> self(object);
    for (std::size_t i = 0; self && i < object.components_.size(); ++i) {
        Component* c = object.components_[i].get();
        if (!Object::IsLive(c->Id())) continue;
        if (!c->awake_) {
            Wake(*c);
        } else if (auto* b = dynamic_cast<Behaviour*>(c); b && b->enabled_) {
            GuardedStep(*b, "OnEnable", [b] { b->OnEnable(); });
        }
    }
}

void Engine::WakeTree(GameObject& root) {
    if (!root.activeSelf()) return;
    Ref<GameObject> self(root);
    WakeObject(root);
    if (!self) return;
    // A snapshot: an Awake may move objects (to the persistent scene) or add children.
    std::vector<Ref<GameObject>> children;
    for (const auto& c : root.children_) children.emplace_back(c.get());
    for (auto& c : children)
        if (GameObject* o = c.Get()) WakeTree(*o);
}

void Engine::DisableTree(GameObject& object) {
    // An inactive branch is skipped: its behaviours were disabled when it was switched off, or
    // have never woken.
    if (!object.activeSelf()) return;
    for (auto& c : object.components_) {
        auto* b = dynamic_cast<Behaviour*>(c.get());
        if (!b || !b->awake_) continue;
        b->StopAllRoutines();
        if (b->enabled_) GuardedStep(*b, "OnDisable", [b] { b->OnDisable(); });
    }
    for (std::size_t i = 0; i < object.children_.size(); ++i) DisableTree(*object.children_[i]);
}

void Engine::OnActiveChanged(GameObject& object, bool wasActiveInHierarchy) {
    Scene* s = object.scene();
    if (!s || !s->IsLive()) return;
    const bool now = object.activeInHierarchy();
    if (now == wasActiveInHierarchy) return;
    if (now) {
        WakeTree(object);
    } else {
        // The object itself is inactive now; walk it as if it were still active.
        const bool self = object.activeSelf_;
        // DisableTree returns at once on an object whose own flag is off, so without this none of
        // the OnDisable calls would come.
        object.activeSelf_ = true;
        DisableTree(object);
        object.activeSelf_ = self;
    }
}

void Engine::OnBehaviourEnabledChanged(Behaviour& b) {
    GameObject* o = b.Owner();
    if (!o || !o->scene() || !o->scene()->IsLive() || !o->activeInHierarchy()) return;
    if (!b.awake_) {
        if (b.enabled_) Wake(b);
        return;
    }
    if (b.enabled_)
        GuardedStep(b, "OnEnable", [&b] { b.OnEnable(); });
    else
        GuardedStep(b, "OnDisable", [&b] { b.OnDisable(); });
}

// The id stays with the timer through its repeats and is what callers cancel by, while the
// sequence number is new for each queue entry. A negative delay counts as zero; a negative period
// means a single call.
std::uint64_t Engine::ScheduleTimer(Behaviour& b, std::string method, double delay, double period) {
    const std::uint64_t id = ++timerIds_;
    timers_.push(
        Timer{time_ + std::max(0.0, delay), timerSeq_++, id, Ref<Behaviour>(&b), std::move(method), period});
    liveTimers_.insert(id);
    return id;
}

// ---- destruction -----------------------------------------------------------------------------------

void Engine::RequestDestroy(GameObject& object) {
    // A second request for the same object adds nothing. The object goes on getting updates until
    // RunDestructions reaches it.
    if (object.destroyRequested_) return;
    object.destroyRequested_ = true;
    pendingObjects_.emplace_back(&object);
}

void Engine::RequestDestroy(Component& component) {
    pendingComponents_.emplace_back(&component);
}

void Engine::TearDownTree(GameObject& object) {
    // Read before the callbacks, since one of them could change it. Children are torn down before
    // their parent, and behaviours that never woke get neither OnDisable nor OnDestroy.
    const bool active = object.activeInHierarchy();
    for (std::size_t i = 0; i < object.children_.size(); ++i) TearDownTree(*object.children_[i]);
    for (auto& c : object.components_) {
        auto* b = dynamic_cast<Behaviour*>(c.get());
        if (!b || !b->awake_ || !Object::IsLive(b->Id())) continue;
        b->StopAllRoutines();
        b->CancelInvoke();
        if (active && b->enabled_) GuardedStep(*b, "OnDisable", [b] { b->OnDisable(); });
        GuardedStep(*b, "OnDestroy", [b] { b->OnDestroy(); });
    }
}

void Engine::DestroyNow(GameObject& object) {
    Ref<GameObject> ref(object);
    TearDownTree(object);
    if (!ref) return;
    auto owned = object.Detach();
    owned.reset();
    Canvas::MarkDirty();
}

void Engine::DestroyComponentNow(Component& c) {
    GameObject* o = c.Owner();
    if (auto* b = dynamic_cast<Behaviour*>(&c); b && b->awake_) {
        b->StopAllRoutines();
        b->CancelInvoke();
        if (o && o->activeInHierarchy() && b->enabled_) GuardedStep(*b, "OnDisable", [b] { b->OnDisable(); });
        GuardedStep(*b, "OnDestroy", [b] { b->OnDestroy(); });
    }
    if (!o) return;
    std::erase_if(o->components_, [&](const auto& p) { return p.get() == &c; });
}

void Engine::RunDestructions() {
    // Destruction steps may ask for more destruction: carry it out in the same frame.
    for (int round = 0; round < 64 && (!pendingObjects_.empty() || !pendingComponents_.empty()); ++round) {
        // The queue is moved out first, so requests made by the callbacks land in an empty one for
        // the next round. What is left after 64 rounds waits for the next EndFrame.
        auto components = std::move(pendingComponents_);
        pendingComponents_.clear();
        for (auto& r : components)
            if (Component* c = r.Get()) DestroyComponentNow(*c);
        auto objects = std::move(pendingObjects_);
        pendingObjects_.clear();
        for (auto& r : objects)
            if (GameObject* o = r.Get()) DestroyNow(*o);
    }
}

// ---- scenes ----------------------------------------------------------------------------------------

void Engine::RegisterScene(std::string name, SceneRecipe recipe) {
    for (auto& [n, r] : recipes_)
        if (n == name) {
            r = std::move(recipe);
            return;
        }
    recipes_.emplace_back(std::move(name), std::move(recipe));
}

bool Engine::HasScene(std::string_view name) const {
    return std::any_of(recipes_.begin(), recipes_.end(), [&](const auto& p) { return p.first == name; });
}

std::unique_ptr<Scene> Engine::Build(std::string_view name, bool runAllSteps,
                                     std::unique_ptr<SceneBuild>* buildOut) {
    auto it = std::find_if(recipes_.begin(), recipes_.end(), [&](const auto& p) { return p.first == name; });
    if (it == recipes_.end()) {
        Log::ErrorF("Scene \"{}\" is not registered", name);
        return nullptr;
    }
    // The scene is not live yet, so components the recipe attaches do not wake; that comes with
    // Activate.
    auto scene = std::make_unique<Scene>(std::string(name));
    auto build = std::make_unique<SceneBuild>(*scene);
    // A copy, because the recipe may call RegisterScene, which can overwrite or move the stored
    // one.
    const SceneRecipe recipe = it->second;
    if (!Guarded("scene " + std::string(name), [&] { recipe(*build); })) return nullptr;
    if (runAllSteps) {
        for (std::size_t i = 0; i < build->steps_.size(); ++i)
            if (!Guarded("scene " + std::string(name), build->steps_[i])) return nullptr;
        build->steps_.clear();
    }
    if (buildOut) *buildOut = std::move(build);
    return scene;
}

void Engine::CancelBackgroundLoads() {
    // Callers may still hold the handle, so the load is marked cancelled and its contents are
    // freed at once. RunSceneLoads reads the mark after a step.
    auto cancel = [](SceneLoad& load) {
        load.cancelled_ = true;
        load.scene_.reset();
        load.build_.reset();
    };
    for (auto& load : loads_) cancel(*load);
    loads_.clear();
    if (pendingLoad_) {
        cancel(*pendingLoad_);
        pendingLoad_.reset();
        pendingActivation_.reset();
    }
}

bool Engine::LoadScene(std::string_view name) {
    // Built in full before anything is switched: an unknown name or a failing recipe returns false
    // and leaves the open scenes in place.
    auto scene = Build(name, true, nullptr);
    if (!scene) return false;
    // The newest load wins: a background load still pending would replace this scene again later.
    CancelBackgroundLoads();
    // Inside a frame the open scenes may be running the very callback that asked: switch at the end.
    if (inFrame_)
        pendingActivation_ = std::move(scene);
    else
        Activate(std::move(scene));
    return true;
}

std::shared_ptr<SceneLoad> Engine::LoadSceneAsync(std::string_view name) {
    auto load = std::make_shared<SceneLoad>();
    load->name_ = std::string(name);
    if (!HasScene(name)) {
        Log::ErrorF("Scene \"{}\" is not registered", name);
        load->failed_ = true;
        return load;
    }
    CancelBackgroundLoads();
    loads_.push_back(load);
    return load;
}

// One piece of work per frame: the recipe first, then a single step each time. With three steps,
// progress reads 0.3, 0.6 and 0.9 in the second to fourth frames; if activation is allowed, the
// switch comes at the end of the fourth and progress becomes 1.
void Engine::RunSceneLoads() {
    if (loads_.empty()) return;
    auto load = loads_.front();
    if (!load->started_) {
        load->started_ = true;
        load->scene_ = Build(load->name_, false, &load->build_);
        if (!load->scene_) {
            load->failed_ = true;
            loads_.erase(loads_.begin());
        }
        return;
    }
    auto& steps = load->build_->steps_;
    if (load->stepsRun_ < steps.size()) {
        // A copy, because a step that asks for another load frees build_ and its steps; for the
        // same reason the cancelled_ check comes before any further use of steps.
        auto step = steps[load->stepsRun_];
        const bool ok = Guarded("scene " + load->name_, step);
        if (load->cancelled_) return;  // the step itself asked for another load
        if (!ok) {
            load->failed_ = true;
            load->scene_.reset();
            loads_.erase(loads_.begin());
            return;
        }
        ++load->stepsRun_;
    }
    // Exactly 0.9 once every step has run: callers compare against 0.9.
    load->progress_ = steps.empty() || load->stepsRun_ >= steps.size()
                          ? 0.9f
                          : 0.9f * (static_cast<float>(load->stepsRun_) / static_cast<float>(steps.size()));
    // With allowSceneActivation off, the finished load stays in the list at 0.9 and is checked
    // again each frame.
    if (load->stepsRun_ >= steps.size() && load->allowSceneActivation) {
        // The open scenes finish this frame (GUI pass included); the switch comes at its end.
        load->build_.reset();
        pendingActivation_ = std::move(load->scene_);
        pendingLoad_ = load;
        loads_.erase(loads_.begin());
    }
}

void Engine::UnloadScene(Scene& scene) {
    for (std::size_t i = 0; i < scene.roots_.size(); ++i) TearDownTree(*scene.roots_[i]);
    scene.live_ = false;
}

void Engine::Activate(std::unique_ptr<Scene> scene) {
    // The open scenes go first, so the new scene wakes up alone (its objects find no leftovers).
    auto old = std::move(open_);
    // open_ is empty while the old scenes are torn down, so ActiveScene gives null inside their
    // OnDisable and OnDestroy.
    open_.clear();
    for (auto& s : old) UnloadScene(*s);
    old.clear();
    std::erase_if(behaviours_, [](const Ref<Behaviour>& r) { return !r.IsLive(); });
    Scene& ref = *scene;
    // Open and live before the roots wake, so an Awake finds its scene through ActiveScene and
    // components it attaches to active objects wake at once.
    open_.push_back(std::move(scene));
    ref.live_ = true;
    // A snapshot of the roots: an Awake that keeps its object across loads moves it out of this list.
    std::vector<Ref<GameObject>> roots;
    for (const auto& r : ref.roots_) roots.emplace_back(r.get());
    for (auto& r : roots)
        if (GameObject* o = r.Get()) WakeTree(*o);
    Canvas::MarkDirty();
}

Scene& Engine::CreateLiveScene(std::string name) {
    auto scene = std::make_unique<Scene>(std::move(name));
    Scene& ref = *scene;
    Activate(std::move(scene));
    return ref;
}

Scene* Engine::ActiveScene() const {
    return open_.empty() ? nullptr : open_.back().get();
}

std::vector<Scene*> Engine::OpenScenes() const {
    std::vector<Scene*> out{persistent_.get()};
    for (const auto& s : open_) out.push_back(s.get());
    return out;
}

void Engine::Shutdown() {
    if (shutDown_) return;
    for (auto it = open_.rbegin(); it != open_.rend(); ++it) UnloadScene(**it);
    // The persistent scene goes after the open ones, so its objects have not been torn down yet
    // when their callbacks run.
    UnloadScene(*persistent_);
    open_.clear();
    CancelBackgroundLoads();
    // A switch asked for by LoadScene has no pendingLoad_, and CancelBackgroundLoads leaves it in
    // place.
    pendingActivation_.reset();
    persistent_->roots_.clear();
    // Comes after the callbacks, so preferences written in OnDisable or OnDestroy are part of this
    // save.
    prefs_->Save();
    shutDown_ = true;
}

}  // namespace oru

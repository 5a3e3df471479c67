// Components and behaviours: enabling, timers by name, routines.
#include "platform/engine/component.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <typeinfo>

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"

namespace oru {

// Connects components to their object and to the running engine: a Behaviour keeps its own lists
// of timer ids and routines, while the Engine holds the clock and makes the calls. Timers go by
// method name through Methods() and are scheduled and cancelled in the Engine. Routines live in
// routines_; stopping one only marks it, and the engine's routine pass frees it later. Without an
// object gameObject() throws, where Owner() gives null.
GameObject& Component::gameObject() const {
    if (!owner_) throw DeadReferenceError("component is not on an object");
    return *owner_;
}

std::unique_ptr<Component> Component::Clone() const {
    throw std::logic_error("this component cannot be copied as part of a template");
}

// Only the enabled flag carries over: the copy has not started and has none of the original's
// timers or routines.
Behaviour::Behaviour(const Behaviour& other) : Component(other), enabled_(other.enabled_) {}

Behaviour::~Behaviour() {
    if (auto* e = Engine::TryCurrent())
        for (const auto& t : timers_) e->CancelTimer(t.id);
}

std::string_view ShortTypeName(const std::type_info& ti) {
    // Demangled once per class; the cache lives for the process.
    static thread_local std::unordered_map<const std::type_info*, std::string> names;
    auto it = names.find(&ti);
    if (it == names.end()) {
        int status = 0;
        char* d = abi::__cxa_demangle(ti.name(), nullptr, nullptr, &status);
        std::string name = status == 0 && d ? d : ti.name();
        std::free(d);
        // Cuts after the last "::", so "oru::TextChat" becomes "TextChat".
        if (auto pos = name.rfind("::"); pos != std::string::npos) name = name.substr(pos + 2);
        it = names.emplace(&ti, std::move(name)).first;
    }
    // The view points into this thread's map, so it must not be used after the thread ends; adding
    // more names does not move the stored strings.
    return it->second;
}

std::string_view Behaviour::ClassName() const {
    return ShortTypeName(typeid(*this));
}

void Behaviour::SetEnabled(bool on) {
    if (enabled_ == on) return;
    // Changed before the engine is told, because OnBehaviourEnabledChanged reads the flag to
    // choose between OnEnable and OnDisable.
    enabled_ = on;
    if (auto* e = Engine::TryCurrent()) e->OnBehaviourEnabledChanged(*this);
}

bool Behaviour::IsActiveAndEnabled() const {
    return enabled_ && Owner() && Owner()->activeInHierarchy();
}

const MethodTable& Behaviour::Methods() const {
    static const MethodTable empty;
    return empty;
}

void Behaviour::Invoke(std::string_view method, double delaySeconds) {
    // A negative period tells the engine's timer pass not to queue the timer again.
    InvokeRepeating(method, delaySeconds, -1.0);
}

void Behaviour::InvokeRepeating(std::string_view method, double delaySeconds, double periodSeconds) {
    if (!Methods().Find(method)) {
        Log::ErrorF("Timer: {} has no method named \"{}\" to call", ClassName(), method);
        return;
    }
    auto& e = Engine::Current();
    // One-shot timers that have fired stay in the list, so dead ids are cleared here to keep it
    // from growing.
    std::erase_if(timers_, [&](const TimerRef& t) { return !e.IsTimerLive(t.id); });
    auto id = e.ScheduleTimer(*this, std::string(method), delaySeconds, periodSeconds);
    timers_.push_back({id, std::string(method)});
}

void Behaviour::CancelInvoke() {
    if (auto* e = Engine::TryCurrent())
        for (const auto& t : timers_) e->CancelTimer(t.id);
    timers_.clear();
}

void Behaviour::CancelInvoke(std::string_view method) {
    auto* e = Engine::TryCurrent();
    std::erase_if(timers_, [&](const TimerRef& t) {
        if (t.method != method) return false;
        if (e) e->CancelTimer(t.id);
        return true;
    });
}

bool Behaviour::IsInvoking(std::string_view method) const {
    auto* e = Engine::TryCurrent();
    return e && std::any_of(timers_.begin(), timers_.end(),
                            [&](const TimerRef& t) { return t.method == method && e->IsTimerLive(t.id); });
}

Behaviour::RoutineId Behaviour::StartRoutine(Routine routine) {
    auto& e = Engine::Current();
    const RoutineId id = e.NextRoutineId();
    if (!routine.Valid()) return id;
    routines_.push_back({id, std::move(routine), false});
    // The first step runs at once, up to its first wait.
    bool ok = e.GuardedStep(*this, "routine", [&] {
        for (auto& r : routines_)
            if (r.id == id) {
                r.routine.Resume();
                break;
            }
    });
    // Looked up again by id, since the first step may have started another routine and moved the
    // vector's storage.
    for (auto& r : routines_)
        if (r.id == id && (!ok || r.routine.Done())) r.stopped = true;
    return id;
}

void Behaviour::StopRoutine(RoutineId id) {
    for (auto& r : routines_)
        if (r.id == id) r.stopped = true;
}

void Behaviour::StopAllRoutines() {
    for (auto& r : routines_) r.stopped = true;
}

std::size_t Behaviour::RoutineCount() const {
    return static_cast<std::size_t>(std::count_if(routines_.begin(), routines_.end(),
                                                  [](const RunningRoutine& r) { return !r.stopped; }));
}

}  // namespace oru

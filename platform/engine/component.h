// Components on scene objects, and behaviours: components with lifecycle steps, timers and routines.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "platform/engine/object.h"
#include "platform/engine/routine.h"

namespace oru {

class GameObject;
class Engine;
template <class T>
class Lookup;

// A class's name without its namespaces, for log lines.
std::string_view ShortTypeName(const std::type_info& type);

class Component : public Object {
  public:
    Component() = default;
    // A copy belongs to no object until the engine places it on one.
    Component(const Component& other) : Object(other) {}
    ~Component() override = default;

    GameObject& gameObject() const;
    GameObject* Owner() const { return owner_; }
    // A copy of this component with its settings, for copying template objects. Components that
    // are never part of a template may leave it out: copying them is then an engine error.
    virtual std::unique_ptr<Component> Clone() const;
    bool IsAwake() const { return awake_; }

    // The component of type T on the same object; reaching through a missing one throws.
    template <class T>
    Lookup<T> GetComponent() const;

  private:
    friend class GameObject;
    friend class Engine;
    GameObject* owner_ = nullptr;
    bool awake_ = false;
};

class Behaviour;

// The name-to-member table through which timers started by method name find their member.
class MethodTable {
  public:
    using Method = std::function<void(Behaviour&)>;
    MethodTable() = default;
    template <class T>
    static MethodTable Of(std::initializer_list<std::pair<const char*, void (T::*)()>> entries) {
        MethodTable t;
        for (const auto& [name, member] : entries) {
            auto m = member;
            t.methods_.emplace(name, [m](Behaviour& b) { (static_cast<T&>(b).*m)(); });
        }
        return t;
    }
    const Method* Find(std::string_view name) const {
        auto it = methods_.find(std::string(name));
        return it == methods_.end() ? nullptr : &it->second;
    }

  private:
    std::unordered_map<std::string, Method> methods_;
};

// Lifecycle order (see engine.h for the whole frame): Awake when the object first becomes active in a
// live scene, OnEnable right after and whenever it is enabled again, Start once before its first
// Update, Update each frame, OnGUI in the GUI pass, OnDisable when disabled or deactivated and before
// destruction, OnDestroy last.
class Behaviour : public Component {
  public:
    Behaviour() = default;
    Behaviour(const Behaviour& other);
    ~Behaviour() override;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool on);
    bool IsActiveAndEnabled() const;
    bool HasStarted() const { return started_; }

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void OnGUI() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    // Timers by method name, through Methods(). An unknown name is an engine error line.
    void Invoke(std::string_view method, double delaySeconds);
    void InvokeRepeating(std::string_view method, double delaySeconds, double periodSeconds);
    void CancelInvoke();
    void CancelInvoke(std::string_view method);
    bool IsInvoking(std::string_view method) const;

    // Routines: the first step runs at once; the routine then lives until it ends, is stopped, or its
    // object is deactivated or destroyed.
    using RoutineId = std::uint64_t;
    RoutineId StartRoutine(Routine routine);
    void StopRoutine(RoutineId id);
    void StopAllRoutines();
    std::size_t RoutineCount() const;

    // The class name, for log lines.
    std::string_view ClassName() const;

  protected:
    // Subclasses that start timers by name return their table here.
    virtual const MethodTable& Methods() const;

  private:
    friend class Engine;
    struct RunningRoutine {
        RoutineId id;
        Routine routine;
        bool stopped;  // freed by the next routine pass, never while it runs
    };
    struct TimerRef {
        std::uint64_t id;
        std::string method;
    };
    bool enabled_ = true;
    bool started_ = false;
    std::vector<RunningRoutine> routines_;
    std::vector<TimerRef> timers_;
};

// Adds Clone() by copy construction: `class TextChat : public Cloneable<TextChat> { ... }`.
template <class Derived, class Base = Behaviour>
class Cloneable : public Base {
  public:
    using Base::Base;
    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }
};

}  // namespace oru

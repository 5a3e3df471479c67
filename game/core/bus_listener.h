// An event-bus listener: an operation on a target object, equal to another when both name the same
// operation on the same target.
#pragma once

#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>

#include "game/core/bus_param.h"
#include "platform/engine/component.h"
#include "platform/engine/object.h"

namespace oru::game {

class BusListener {
  public:
    // An absent listener: accepted by the bus, and dropped at its first delivery.
    BusListener() = default;

    // A member operation of target, keyed by the member pointer: two listeners are equal when they run
    // the same member on the same target. The operation takes the sender and the raw parameter, or the
    // parameter as what it must hold: a string (copied, so the poster may change its text during the
    // delivery), a string view or a boxed integer; any other content fails the delivery.
    template <class T, class M>
    requires std::is_member_function_pointer_v<M>
    static BusListener Member(T* target, M method) {
        static_assert(sizeof(method) <= sizeof(MethodBytes));
        BusListener l;
        l.SetTarget(target);
        std::memcpy(l.method_, &method, sizeof(method));
        l.methodSize_ = sizeof(method);
        l.kind_ = &typeid(T);
        l.thunk_ = &CallMember<T, M>;
        return l;
    }

    // A function run for target; `key` names the operation for equality (two listeners with the same
    // key and target are equal), so a class registers each of its lambdas under its own key.
    template <class T>
    static BusListener Bound(T* target, const void* key,
                             std::function<void(Component*, const BusParam&)> fn) {
        BusListener l;
        l.SetTarget(target);
        l.kind_ = key;
        l.fn_ = std::make_shared<std::function<void(Component*, const BusParam&)>>(std::move(fn));
        l.thunk_ = [](const BusListener& self, Component* sender, const BusParam& param) {
            if (!self.LiveTarget()) throw DeadReferenceError("listener target destroyed");
            (*self.fn_)(sender, param);
        };
        return l;
    }

    // A free operation: it has no target and is never dead.
    static BusListener Free(void (*fn)(Component*, const BusParam&)) {
        BusListener l;
        l.kind_ = reinterpret_cast<const void*>(fn);
        l.freeFn_ = fn;
        l.thunk_ = [](const BusListener& self, Component* sender, const BusParam& param) {
            self.freeFn_(sender, param);
        };
        return l;
    }

    bool IsAbsent() const { return thunk_ == nullptr; }
    bool HasTarget() const { return hasTarget_; }
    // Dead: absent, or its target is an engine object that has been destroyed.
    bool IsDead() const { return IsAbsent() || (hasTarget_ && !Object::IsLive(targetId_)); }
    // Runs the operation; throws when it is absent, its target is gone, or the operation fails.
    void Invoke(Component* sender, const BusParam& param) const {
        if (!thunk_) throw std::logic_error("absent listener");
        thunk_(*this, sender, param);
    }

    friend bool operator==(const BusListener& a, const BusListener& b) {
        if (a.IsAbsent() || b.IsAbsent()) return a.IsAbsent() && b.IsAbsent();
        return a.kind_ == b.kind_ && a.hasTarget_ == b.hasTarget_ && a.targetId_ == b.targetId_ &&
               a.methodSize_ == b.methodSize_ && std::memcmp(a.method_, b.method_, a.methodSize_) == 0 &&
               a.freeFn_ == b.freeFn_;
    }

  private:
    using MethodBytes = unsigned char[2 * sizeof(void*)];

    template <class M>
    struct MemberArg;
    template <class T, class A>
    struct MemberArg<void (T::*)(A)> {
        using type = std::remove_cvref_t<A>;
    };

    template <class T, class M>
    static void CallMember(const BusListener& self, Component* sender, const BusParam& param) {
        auto* t = static_cast<T*>(self.LiveTarget());
        M m;
        std::memcpy(&m, self.method_, sizeof(m));
        if constexpr (std::is_invocable_v<M, T*, Component*, const BusParam&>) {
            (t->*m)(sender, param);
        } else {
            using Arg = typename MemberArg<M>::type;
            if constexpr (std::is_same_v<Arg, std::string>) {
                (t->*m)(std::string(param.AsString()));
            } else if constexpr (std::is_same_v<Arg, std::string_view>) {
                (t->*m)(param.AsString());
            } else {
                static_assert(std::is_same_v<Arg, std::int32_t>, "a listener takes a string or an integer");
                (t->*m)(param.AsInt());
            }
        }
    }
    void SetTarget(Object* target) {
        hasTarget_ = target != nullptr;
        if (target) {
            target_ = target;
            targetId_ = target->Id();
        }
    }
    Object* LiveTarget() const {
        if (!Object::IsLive(targetId_)) throw DeadReferenceError("listener target destroyed");
        return target_;
    }

    void (*thunk_)(const BusListener&, Component*, const BusParam&) = nullptr;
    const void* kind_ = nullptr;
    bool hasTarget_ = false;
    Object* target_ = nullptr;
    ObjectId targetId_;
    alignas(void*) MethodBytes method_{};
    std::size_t methodSize_ = 0;
    std::shared_ptr<std::function<void(Component*, const BusParam&)>> fn_;
    void (*freeFn_)(Component*, const BusParam&) = nullptr;
};

}  // namespace oru::game

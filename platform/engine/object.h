// Engine objects with ids made of a slot and a generation, and the liveness-tested reference to them.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

namespace oru {

struct ObjectId {
    std::uint32_t slot = 0;
    std::uint32_t generation = 0;  // 0 never names a live object
    friend bool operator==(const ObjectId&, const ObjectId&) = default;
};

// Raised when game code reaches through a reference whose object is gone; the engine catches it
// at the callback boundary and logs it, as it does any other failure.
class DeadReferenceError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class Object {
  public:
    Object();
    // A copy is a new object with an id of its own.
    Object(const Object& other);
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    ObjectId Id() const { return id_; }
    // Live: registered and not yet carried off by a destruction.
    static bool IsLive(ObjectId id);
    static Object* Resolve(ObjectId id);
    // Number of live objects, for tests and diagnostics.
    static std::size_t LiveCount();

  private:
    ObjectId id_;
};

// A non-owning reference that answers absent once its object is destroyed. Comparing two refs
// compares object identity.
template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : ptr_(object) {
        if (object) id_ = static_cast<const Object*>(object)->Id();
    }
    Ref(T& object) : Ref(&object) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : Ref(other.Get()) {}

    T* Get() const { return ptr_ && Object::IsLive(id_) ? ptr_ : nullptr; }
    bool IsLive() const { return Get() != nullptr; }
    explicit operator bool() const { return IsLive(); }
    T* operator->() const { return Checked(); }
    T& operator*() const { return *Checked(); }
    ObjectId Id() const { return id_; }
    // True when this ref was once set, whether or not its object still lives.
    bool WasSet() const { return ptr_ != nullptr; }

    friend bool operator==(const Ref& a, const Ref& b) { return a.id_ == b.id_; }

  private:
    T* Checked() const {
        T* p = Get();
        if (!p) throw DeadReferenceError(ptr_ ? "reference to a destroyed object" : "reference not set");
        return p;
    }
    ObjectId id_;
    T* ptr_ = nullptr;
};

}  // namespace oru

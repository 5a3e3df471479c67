// Scene objects: name, active flags, parent and ordered children, components, placement.
#pragma once

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/quaternion.h"
#include "platform/engine/types.h"

namespace oru {

class Scene;
class GameObject;

// Raised when game code reaches through a lookup that found nothing (a component the object lacks, a
// child index past the last); the engine catches it at the callback boundary and logs it.
class MissingObjectError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

namespace detail {
[[noreturn]] void ThrowMissing(const GameObject* on, ObjectId onId, const std::type_info* component,
                               std::size_t childIndex);
}

// The answer of a lookup on a scene object. It tests and converts like the pointer it holds, but
// reaching through a missing answer (-> or *) throws MissingObjectError instead of touching null.
template <class T>
class Lookup {
  public:
    Lookup(std::nullptr_t) {}
    Lookup(T* found, const GameObject* on, ObjectId onId, const std::type_info* component,
           std::size_t childIndex = 0)
        : ptr_(found), on_(on), onId_(onId), component_(component), childIndex_(childIndex) {}
    operator T*() const { return ptr_; }
    T* Get() const { return ptr_; }
    T* operator->() const { return Checked(); }
    T& operator*() const { return *Checked(); }

  private:
    T* Checked() const {
        if (!ptr_) detail::ThrowMissing(on_, onId_, component_, childIndex_);
        return ptr_;
    }
    T* ptr_ = nullptr;
    const GameObject* on_ = nullptr;  // named in the error; read only while it is live
    ObjectId onId_;
    const std::type_info* component_ = nullptr;  // null: a child lookup
    std::size_t childIndex_ = 0;
};

// Placement in the world (for the character and decorations), relative to the parent object. The
// orientation is kept as a quaternion; Euler angles follow the convention of quaternion.h (degrees,
// turned about z, then x, then y).
struct Transform {
    Vec3 localPosition;
    Quaternion localRotation;
    Vec3 localScale{1, 1, 1};

    Vec3 localEulerAngles() const { return localRotation.ToEuler(); }
    void SetLocalEulerAngles(Vec3 degrees) { localRotation = Quaternion::Euler(degrees); }
    // Turns the object about its own axes by these Euler angles (the turn follows the orientation it
    // has, so a spin about its own x stays about that axis however it is turned).
    void Rotate(Vec3 eulerDegrees) {
        localRotation = (localRotation * Quaternion::Euler(eulerDegrees)).Normalized();
    }
};

// Placement on a canvas: anchors are fractions of the parent's rectangle (0,0 top-left), offsets are
// canvas pixels added to the anchored corners. A fixed rectangle has both anchors at (0,0).
struct RectLayout {
    Vec2 anchorMin{0, 0};
    Vec2 anchorMax{0, 0};
    Vec2 offsetMin{0, 0};
    Vec2 offsetMax{100, 30};
    void SetFixed(float x, float y, float w, float h) {
        anchorMin = anchorMax = {0, 0};
        offsetMin = {x, y};
        offsetMax = {x + w, y + h};
    }
    // Fills the parent, inset by the given margins.
    void SetStretch(float left, float top, float right, float bottom) {
        anchorMin = {0, 0};
        anchorMax = {1, 1};
        offsetMin = {left, top};
        offsetMax = {-right, -bottom};
    }
    float FixedHeight() const { return offsetMax.y - offsetMin.y; }
};

class GameObject : public Object {
  public:
    explicit GameObject(std::string name = "GameObject");
    GameObject(const GameObject&) = delete;
    ~GameObject() override;

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;
    void SetActive(bool active);

    GameObject* parent() const { return parent_; }
    std::size_t ChildCount() const { return children_.size(); }
    Lookup<GameObject> GetChild(std::size_t index) const;
    // Position among the siblings (the roots of its scene, for a root object).
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    // Moves this object under newParent (as its last child), or to the roots of its scene when null.
    void SetParent(GameObject* newParent);
    GameObject& CreateChild(std::string name);
    Scene* scene() const;
    const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }

    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *c;
        Attach(std::move(c));
        return ref;
    }
    template <class T>
    Lookup<T> GetComponent() const {
        return {FindComponent<T>(), this, Id(), &typeid(T)};
    }
    template <class T>
    Lookup<T> GetComponentInChildren() const {
        return {FindInChildren<T>(), this, Id(), &typeid(T)};
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Keeps this object (moved to the roots of the persistent scene) across scene loads.
    void KeepAcrossLoads();
    // Destruction is carried out at the end of the frame; until then the object tests as live.
    void Destroy();
    bool IsDestroyRequested() const { return destroyRequested_; }
    // This object or one above it is queued for destruction.
    bool IsBeingDestroyed() const {
        for (const GameObject* o = this; o; o = o->parent_)
            if (o->destroyRequested_) return true;
        return false;
    }

    // Active object by name in the open scenes (the persistent one included), or null.
    static GameObject* Find(std::string_view name);
    // Calls f on every object active in the hierarchy of the open scenes (the persistent one first),
    // parents before their children.
    static void ForEachActive(const std::function<void(GameObject&)>& f);
    // The live components of type T on active objects of the open scenes, in that order.
    template <class T>
    static std::vector<T*> FindAllActive() {
        std::vector<T*> found;
        ForEachActive([&found](GameObject& o) {
            for (const auto& c : o.components_)
                if (auto* t = dynamic_cast<T*>(c.get()); t && Object::IsLive(t->Id())) found.push_back(t);
        });
        return found;
    }

    // Placement in the world, through the parents' transforms.
    Vec3 TransformPoint(Vec3 local) const;
    Vec3 WorldPosition() const { return TransformPoint({}); }
    Quaternion WorldRotation() const;
    // A new root object in the active scene.
    static GameObject& Create(std::string name);
    // A copy of a template object, its components and children, placed last under parent (or at the
    // roots of the active scene when parent is null).
    static GameObject& Instantiate(const GameObject& original, GameObject* parent);

    Transform transform;
    RectLayout rect;
    // The rectangle the last layout pass gave this object, in canvas pixels.
    Rect computedRect;

  private:
    friend class Scene;
    friend class Engine;
    template <class T>
    T* FindComponent() const {
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && Object::IsLive(t->Id())) return t;
        return nullptr;
    }
    template <class T>
    T* FindInChildren() const {
        if (T* t = FindComponent<T>()) return t;
        for (const auto& ch : children_)
            if (T* t = ch->FindInChildren<T>()) return t;
        return nullptr;
    }
    void Attach(std::unique_ptr<Component> c);
    std::unique_ptr<GameObject> Detach();
    std::unique_ptr<GameObject> CloneTree() const;
    void SetSceneRecursive(Scene* s);

    std::string name_;
    bool activeSelf_ = true;
    bool destroyRequested_ = false;
    GameObject* parent_ = nullptr;
    Scene* scene_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
    std::vector<std::unique_ptr<GameObject>> children_;
};

template <class T>
Lookup<T> Component::GetComponent() const {
    if (!owner_) return {nullptr, nullptr, ObjectId{}, &typeid(T)};
    return owner_->GetComponent<T>();
}

}  // namespace oru

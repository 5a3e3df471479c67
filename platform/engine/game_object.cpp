// Scene objects: hierarchy edits, components, lookup, copies of templates.
#include "platform/engine/game_object.h"

#include <fmt/format.h>

#include <algorithm>

#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/scene.h"
#include "platform/engine/ui/canvas.h"

namespace oru {

GameObject::GameObject(std::string name) : name_(std::move(name)) {}
GameObject::~GameObject() {
    // Children go first, then components, so nothing outlives what it sits on.
    children_.clear();
    components_.clear();
}

// The object's own flag is not enough: one inactive ancestor makes everything below it inactive,
// so the walk goes up to the root.
bool GameObject::activeInHierarchy() const {
    for (const GameObject* o = this; o; o = o->parent_)
        if (!o->activeSelf_) return false;
    return true;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    // Read before the flag changes, because OnActiveChanged is given the earlier effective state.
    // Under an inactive parent that state is false both before and after the switch.
    const bool was = activeInHierarchy();
    activeSelf_ = active;
    Canvas::MarkDirty();
    if (auto* e = Engine::TryCurrent()) e->OnActiveChanged(*this, was);
}

Lookup<GameObject> GameObject::GetChild(std::size_t index) const {
    // An index past the end does not throw here. The empty lookup carries this object's id and the
    // index, so the error raised on first use can name both.
    return {index < children_.size() ? children_[index].get() : nullptr, this, Id(), nullptr, index};
}

namespace detail {
void ThrowMissing(const GameObject* on, ObjectId onId, const std::type_info* component,
                  std::size_t childIndex) {
    // The lookup may have outlived the object it was made on, so the id is tested before the
    // pointer is read for a name.
    const std::string where =
        on && Object::IsLive(onId) ? "\"" + on->name() + "\"" : "an object that is gone";
    if (!component) throw MissingObjectError(fmt::format("{} has no child {}", where, childIndex));
    const std::string_view type = ShortTypeName(*component);
    // Reached when a component without an owner looks for a sibling: Component::GetComponent then
    // passes a null object and an empty id.
    if (!on) throw MissingObjectError(fmt::format("a component on no object has no {} beside it", type));
    throw MissingObjectError(fmt::format("{} has no {} component", where, type));
}
}  // namespace detail

Scene* GameObject::scene() const {
    return scene_;
}

int GameObject::GetSiblingIndex() const {
    // With neither parent nor scene the search runs over the object's own children, where it
    // cannot find itself, so the answer is 0.
    const auto& list = parent_ ? parent_->children_ : (scene_ ? scene_->roots_ : children_);
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == this) return static_cast<int>(i);
    return 0;
}

void GameObject::SetSiblingIndex(int index) {
    auto& list = parent_ ? parent_->children_ : scene_->roots_;
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == this; });
    if (it == list.end()) return;
    auto self = std::move(*it);
    list.erase(it);
    // The clamp follows the erase, so index is the final position. Moving A to 2 in A B C D leaves
    // B C D, then gives B C A D; an index of 4 or more is cut to 3, the end.
    index = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + index, std::move(self));
}

// Hands ownership to the caller, who must put the object into another list or it is freed. The
// parent link is cleared but scene_ stays, which SetParent relies on when it makes the object a
// root.
std::unique_ptr<GameObject> GameObject::Detach() {
    auto& list = parent_ ? parent_->children_ : scene_->roots_;
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == this; });
    if (it == list.end()) return nullptr;
    auto self = std::move(*it);
    list.erase(it);
    parent_ = nullptr;
    return self;
}

void GameObject::SetSceneRecursive(Scene* s) {
    scene_ = s;
    for (auto& c : children_) c->SetSceneRecursive(s);
}

void GameObject::SetParent(GameObject* newParent) {
    if (newParent == parent_ && newParent) {
        // The count is one too high once the object is taken out, and the clamp in SetSiblingIndex
        // turns it into the last place.
        SetSiblingIndex(static_cast<int>(parent_->children_.size()));
        return;
    }
    // The walk starts at newParent itself, so parenting an object to itself is refused too. It
    // must come before Detach, while the tree is still untouched.
    for (const GameObject* p = newParent; p; p = p->parent_)
        if (p == this) throw std::logic_error("an object cannot become its own descendant");
    Canvas::MarkDirty();
    Scene* oldScene = scene_;
    const bool wasLive = oldScene && oldScene->IsLive() && activeInHierarchy();
    auto self = Detach();
    if (!self) return;
    if (newParent) {
        parent_ = newParent;
        SetSceneRecursive(newParent->scene_);
        newParent->children_.push_back(std::move(self));
    } else {
        scene_->roots_.push_back(std::move(self));
    }
    // Worked out again after the move, since the new ancestors or scene may differ. Going from an
    // active parent to an inactive one in a live scene gives true, then false, and the engine is
    // told; a move that changes neither stays silent.
    const bool nowLive = scene_ && scene_->IsLive() && activeInHierarchy();
    if (wasLive != nowLive)
        if (auto* e = Engine::TryCurrent()) e->OnActiveChanged(*this, wasLive);
}

GameObject& GameObject::CreateChild(std::string name) {
    auto child = std::make_unique<GameObject>(std::move(name));
    child->parent_ = this;
    child->scene_ = scene_;
    auto& ref = *child;
    children_.push_back(std::move(child));
    Canvas::MarkDirty();
    return ref;
}

void GameObject::Attach(std::unique_ptr<Component> c) {
    // The owner is set before the engine hears of the component, so code run by that call can
    // already reach the object.
    c->owner_ = this;
    Component& ref = *c;
    components_.push_back(std::move(c));
    Canvas::MarkDirty();
    if (auto* e = Engine::TryCurrent()) e->OnComponentAttached(ref);
}

void GameObject::KeepAcrossLoads() {
    auto* e = Engine::TryCurrent();
    if (!e) return;
    // The whole tree moves, not just this object: a child cannot stay behind in a scene apart from
    // its root.
    GameObject* root = this;
    while (root->parent_) root = root->parent_;
    Scene& keep = e->PersistentScene();
    if (root->scene_ == &keep) return;
    auto self = root->Detach();
    if (!self) return;
    self->SetSceneRecursive(&keep);
    keep.roots_.push_back(std::move(self));
}

void GameObject::Destroy() {
    if (destroyRequested_) return;
    if (auto* e = Engine::TryCurrent()) e->RequestDestroy(*this);
}

namespace {
// Depth first, parents before children, and the first match wins. An inactive object hides its
// whole subtree from the search.
GameObject* FindIn(const std::vector<std::unique_ptr<GameObject>>& list, std::string_view name) {
    for (const auto& o : list) {
        if (!o->activeSelf()) continue;
        if (o->name() == name) return o.get();
        if (auto* found = FindIn(o->children(), name)) return found;
    }
    return nullptr;
}
}  // namespace

GameObject* GameObject::Find(std::string_view name) {
    auto* e = Engine::TryCurrent();
    if (!e) return nullptr;
    for (Scene* s : e->OpenScenes())
        if (auto* found = FindIn(s->roots(), name)) return found;
    return nullptr;
}

namespace {
void VisitActive(const std::vector<std::unique_ptr<GameObject>>& list,
                 const std::function<void(GameObject&)>& f) {
    // The callback must not add or remove objects in a list being walked, as that would invalidate
    // the loop's iterators. FindAllActive only collects pointers here.
    for (const auto& o : list) {
        if (!o->activeSelf()) continue;
        f(*o);
        VisitActive(o->children(), f);
    }
}
}  // namespace

void GameObject::ForEachActive(const std::function<void(GameObject&)>& f) {
    auto* e = Engine::TryCurrent();
    if (!e) return;
    for (Scene* s : e->OpenScenes()) VisitActive(s->roots(), f);
}

Vec3 GameObject::TransformPoint(Vec3 local) const {
    Vec3 p = local;
    for (const GameObject* o = this; o; o = o->parent_) {
        const Transform& t = o->transform;
        // Scale, then rotation, then position, from the innermost object outwards. With no
        // rotation, x = 1 at scale 2 and position 3 becomes 5; a parent at 10 with scale 1 makes
        // it 15.
        p = t.localPosition + t.localRotation.Rotate(ScaleEach(p, t.localScale));
    }
    return p;
}

Quaternion GameObject::WorldRotation() const {
    Quaternion q = transform.localRotation;
    // The parent's rotation goes on the left, so the child's own turn applies first, matching the
    // order in TransformPoint.
    for (const GameObject* o = parent_; o; o = o->parent_) q = o->transform.localRotation * q;
    return q;
}

GameObject& GameObject::Create(std::string name) {
    Scene* s = Engine::Current().ActiveScene();
    if (!s) s = &Engine::Current().PersistentScene();
    return s->CreateObject(std::move(name));
}

// Builds a detached copy with no scene and no engine calls: components are pushed directly instead
// of through Attach, so none is announced while the tree is half built. A pending destruction
// request is not copied.
std::unique_ptr<GameObject> GameObject::CloneTree() const {
    auto copy = std::make_unique<GameObject>(name_);
    copy->activeSelf_ = activeSelf_;
    copy->transform = transform;
    copy->rect = rect;
    copy->computedRect = computedRect;
    for (const auto& c : components_) {
        if (!Object::IsLive(c->Id())) continue;
        auto cc = c->Clone();
        cc->owner_ = copy.get();
        copy->components_.push_back(std::move(cc));
    }
    for (const auto& ch : children_) {
        auto cc = ch->CloneTree();
        cc->parent_ = copy.get();
        copy->children_.push_back(std::move(cc));
    }
    return copy;
}

GameObject& GameObject::Instantiate(const GameObject& original, GameObject* parent) {
    auto& e = Engine::Current();
    Canvas::MarkDirty();
    auto copy = original.CloneTree();
    GameObject& ref = *copy;
    // A given parent decides the scene, even when another one is active.
    Scene* target = parent ? parent->scene_ : e.ActiveScene();
    if (!target) target = &e.PersistentScene();
    copy->SetSceneRecursive(target);
    if (parent) {
        copy->parent_ = parent;
        parent->children_.push_back(std::move(copy));
    } else {
        target->roots_.push_back(std::move(copy));
    }
    // The copy is not live yet: wake it as a whole, as a scene does when it opens.
    if (target->IsLive() && ref.activeInHierarchy()) e.OnActiveChanged(ref, false);
    return ref;
}

}  // namespace oru

// Scenes own their root objects.
#include "platform/engine/scene.h"

namespace oru {

Scene::Scene(std::string name) : name_(std::move(name)) {}
// Destroys the root objects while the scene's name and flags still exist.
Scene::~Scene() {
    roots_.clear();
}

GameObject& Scene::CreateObject(std::string name) {
    auto o = std::make_unique<GameObject>(std::move(name));
    o->scene_ = this;
    // Taken before the move empties o; it survives growth of roots_, which moves only the
    // pointers.
    auto& ref = *o;
    roots_.push_back(std::move(o));
    return ref;
}

GameObject* Scene::FindRoot(std::string_view name) const {
    for (const auto& o : roots_)
        if (o->name() == name) return o.get();
    return nullptr;
}

}  // namespace oru

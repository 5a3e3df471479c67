// Scenes: named sets of root objects, their registry by name, and background loads.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/game_object.h"

namespace oru {

class Scene {
  public:
    explicit Scene(std::string name);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    // Live scenes run their objects' lifecycles; a scene being built for a load is not live yet.
    bool IsLive() const { return live_; }
    bool IsPersistent() const { return persistent_; }
    GameObject& CreateObject(std::string name);
    const std::vector<std::unique_ptr<GameObject>>& roots() const { return roots_; }
    GameObject* FindRoot(std::string_view name) const;

  private:
    friend class GameObject;
    friend class Engine;
    std::string name_;
    bool live_ = false;
    bool persistent_ = false;
    std::vector<std::unique_ptr<GameObject>> roots_;
};

// Work for building a scene, split into steps; a background load runs one step per frame.
class SceneBuild {
  public:
    explicit SceneBuild(Scene& scene) : scene_(scene) {}
    Scene& scene() { return scene_; }
    void AddStep(std::function<void()> step) { steps_.push_back(std::move(step)); }

  private:
    friend class Engine;
    Scene& scene_;
    std::vector<std::function<void()>> steps_;
};

// A recipe fills a new scene: it may build everything at once or add steps for a background load.
using SceneRecipe = std::function<void(SceneBuild&)>;

// Handle of a background load. Progress runs from 0 to 0.9 while steps run; it holds at 0.9 until
// activation is allowed, and is 1 (done) once the scene has replaced the open scenes, which happens at
// the end of the frame in which it was allowed. One background load runs at a time: a later load,
// background or direct, cancels a pending one, which then never opens.
class SceneLoad {
  public:
    float progress() const { return progress_; }
    bool isDone() const { return done_; }
    bool failed() const { return failed_; }
    bool cancelled() const { return cancelled_; }
    bool allowSceneActivation = true;
    const std::string& sceneName() const { return name_; }

  private:
    friend class Engine;
    std::string name_;
    float progress_ = 0;
    bool done_ = false;
    bool failed_ = false;
    bool cancelled_ = false;
    bool started_ = false;
    std::unique_ptr<Scene> scene_;
    std::unique_ptr<SceneBuild> build_;
    std::size_t stepsRun_ = 0;
};

}  // namespace oru

#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/SceneObject.h"
#include "platform/core/Scheduler.h"

namespace platform {

// Owns the scene tree, the template objects, the per-hook lists and the schedule of delayed
// calls and routines. The Application drives it through the frame stages below.
class Scene {
public:
    Scene();
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // A new active object under `parent` (a root when null).
    SceneObject& CreateObject(std::string name, SceneObject* parent = nullptr);
    // A new template object: kept outside the tree, never runs, cloned by Instantiate.
    SceneObject& CreateTemplate(std::string name);
    // Moves a template subtree into the tree under `parent` (a root when null); its
    // components then wake in tree order.
    void Adopt(SceneObject& templateRoot, SceneObject* parent = nullptr,
               bool worldPositionStays = false);

    // Copies `original` and its subtree with every reflected field; references that point
    // inside the copied subtree are pointed at the copies. The copy is named "<name>(Clone)".
    SceneObject& Instantiate(const SceneObject& original, SceneObject* parent = nullptr);
    SceneObject& Instantiate(const SceneObject& original, const Vector3& position,
                             const Quaternion& rotation, SceneObject* parent = nullptr);

    // Removal at the end of the current frame; the target stays reachable until then.
    void Destroy(SceneObject& object);
    void Destroy(Component& component);
    // Removes whatever is scheduled for removal now.
    void FlushDestroyed();

    std::size_t rootCount() const { return roots_.size(); }
    SceneObject& root(std::size_t index) const { return *roots_[index]; }
    // An object by path from the roots ("Table/Flippers/Left"), active or not.
    SceneObject* Find(std::string_view path) const;
    // The first active object with `tag`, depth first.
    SceneObject* FindWithTag(std::string_view tag) const;
    std::vector<SceneObject*> FindAllWithTag(std::string_view tag) const;
    template <class T>
    T* FindComponent(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> FindComponents(bool includeInactive = false) const;

    Scheduler& scheduler() { return scheduler_; }

    // Frame stages.
    void RunStarts();
    void RunFixedUpdate();
    void RunUpdate();
    void RunScheduled();
    void RunLateUpdate();
    void NotifyApplicationPause(bool paused);
    void NotifyApplicationFocus(bool focused);
    // Visits every live component of active objects, for engine services.
    template <class Visit>
    void ForEachActiveComponent(Visit&& visit) const;

private:
    friend class SceneObject;
    friend class Component;

    void Register(Component& component);
    void Forget(Component& component);
    void TearDown(SceneObject& object);
    void TearDown(Component& component);
    SceneObject& CloneTree(const SceneObject& original, SceneObject* parent,
                           std::unordered_map<const ObjectHandle*, Object*>& map,
                           std::vector<Component*>& copies);
    SceneObject& CloneDetached(const SceneObject& original);
    std::unique_ptr<SceneObject> Detach(SceneObject& object);
    void RunHook(std::vector<Component*>& list, void (Component::*hook)());

    std::vector<std::unique_ptr<SceneObject>> roots_;
    std::vector<std::unique_ptr<SceneObject>> templates_;
    std::vector<Component*> update_;
    std::vector<Component*> fixedUpdate_;
    std::vector<Component*> lateUpdate_;
    std::vector<Component*> unstarted_;
    // Set when a component may have become ready to start (added, enabled, or its object made
    // active), so a frame where nothing changed does not scan the components still waiting.
    bool startsPending_ = false;
    std::vector<Ref<SceneObject>> destroyObjects_;
    std::vector<Ref<Component>> destroyComponents_;
    bool listsDirty_ = false;
    bool tearingDown_ = false;
    Scheduler scheduler_;
};

template <class T>
T* Scene::FindComponent(bool includeInactive) const {
    for (const auto& root : roots_) {
        if (T* found = root->GetComponentInChildren<T>(includeInactive)) return found;
    }
    return nullptr;
}

template <class T>
std::vector<T*> Scene::FindComponents(bool includeInactive) const {
    std::vector<T*> found;
    for (const auto& root : roots_) {
        auto more = root->GetComponentsInChildren<T>(includeInactive);
        found.insert(found.end(), more.begin(), more.end());
    }
    return found;
}

template <class Visit>
void Scene::ForEachActiveComponent(Visit&& visit) const {
    struct Walker {
        static void Walk(const SceneObject& object, Visit& v) {
            if (!object.activeInHierarchy()) return;
            for (std::size_t i = 0; i < object.componentCount(); ++i) v(object.component(i));
            for (std::size_t i = 0; i < object.childCount(); ++i) Walk(object.child(i), v);
        }
    };
    for (const auto& root : roots_) Walker::Walk(*root, visit);
}

}  // namespace platform

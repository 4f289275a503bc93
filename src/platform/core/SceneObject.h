#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Transform.h"

namespace platform {

class Scene;

// A node of the scene tree: a transform, components, a name, a tag, a layer and an active
// flag. The scene owns every object; an object owns its components and its children.
class SceneObject final : public Object {
public:
    SceneObject(Scene& scene, std::string name);
    ~SceneObject() override;

    Scene& scene() const { return scene_; }
    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    // Layers run 0 to 31; other values are clamped into that range.
    void SetLayer(int layer);

    bool activeSelf() const { return activeSelf_; }
    // Own flag and every ancestor's.
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);
    // A template object lives outside the scene tree and never runs.
    bool isTemplate() const { return isTemplate_; }
    bool destroyPending() const { return destroyPending_; }

    SceneObject* parent() const { return parent_; }
    // worldPositionStays keeps the world placement; otherwise the local values are kept.
    void SetParent(SceneObject* parent, bool worldPositionStays = true);
    std::size_t childCount() const { return children_.size(); }
    SceneObject& child(std::size_t index) const { return *children_[index]; }
    int GetSiblingIndex() const;
    // Clamped into [0, sibling count - 1].
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    bool IsChildOf(const SceneObject& ancestor) const;
    // A descendant by a path of names separated by '/', or nullptr.
    SceneObject* Find(std::string_view path) const;
    // This object's path from its root, names joined by '/'.
    std::string Path() const;

    template <class T>
    T* AddComponent();
    Component& AddComponent(const TypeInfo& type);
    template <class T>
    T* GetComponent() const;
    Component* GetComponent(const TypeInfo& type) const;
    template <class T>
    std::vector<T*> GetComponents() const;
    // This object first, then its descendants depth first.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    // This object first, then its ancestors.
    template <class T>
    T* GetComponentInParent() const;
    std::size_t componentCount() const { return components_.size(); }
    Component& component(std::size_t index) const { return *components_[index]; }

    // Calls by name: every component of this object that has the operation; upward adds each
    // ancestor in turn, broadcast adds every descendant depth first in sibling order.
    // With Receiver::Required, no receiver anywhere logs an error naming object and operation.
    void SendMessage(Name operation, const Arg& arg = {}, Receiver receiver = Receiver::Required);
    void SendMessageUpwards(Name operation, const Arg& arg = {},
                            Receiver receiver = Receiver::Required);
    void BroadcastMessage(Name operation, const Arg& arg = {},
                          Receiver receiver = Receiver::Required);

private:
    friend class Scene;
    friend class Component;

    Component& Attach(std::unique_ptr<Component> component, const TypeInfo& type);
    int CallOnSelf(Name operation, const Arg& arg);
    int CallBroadcast(Name operation, const Arg& arg);
    void RefreshActive(bool parentActive);
    template <class T, class Visit>
    static bool VisitComponents(const SceneObject& root, bool includeInactive, Visit&& visit);

    Scene& scene_;
    Transform transform_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool isTemplate_ = false;
    bool destroyPending_ = false;
    SceneObject* parent_ = nullptr;
    std::vector<std::unique_ptr<SceneObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
};

template <class T>
T* SceneObject::AddComponent() {
    return static_cast<T*>(&AddComponent(TypeOf<T>()));
}

template <class T>
T* SceneObject::GetComponent() const {
    for (const auto& component : components_) {
        if (component->destroyPending_) continue;
        if (T* typed = dynamic_cast<T*>(component.get())) return typed;
    }
    return nullptr;
}

template <class T>
std::vector<T*> SceneObject::GetComponents() const {
    std::vector<T*> found;
    for (const auto& component : components_) {
        if (component->destroyPending_) continue;
        if (T* typed = dynamic_cast<T*>(component.get())) found.push_back(typed);
    }
    return found;
}

template <class T, class Visit>
bool SceneObject::VisitComponents(const SceneObject& root, bool includeInactive, Visit&& visit) {
    if (!includeInactive && !root.activeInHierarchy_ && !root.isTemplate_) return false;
    for (const auto& component : root.components_) {
        if (component->destroyPending_) continue;
        if (T* typed = dynamic_cast<T*>(component.get())) {
            if (visit(typed)) return true;
        }
    }
    for (const auto& child : root.children_) {
        if (VisitComponents<T>(*child, includeInactive, visit)) return true;
    }
    return false;
}

template <class T>
T* SceneObject::GetComponentInChildren(bool includeInactive) const {
    T* found = nullptr;
    VisitComponents<T>(*this, includeInactive, [&](T* typed) {
        found = typed;
        return true;
    });
    return found;
}

template <class T>
std::vector<T*> SceneObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> found;
    VisitComponents<T>(*this, includeInactive, [&](T* typed) {
        found.push_back(typed);
        return false;
    });
    return found;
}

template <class T>
T* SceneObject::GetComponentInParent() const {
    for (const SceneObject* at = this; at; at = at->parent_) {
        if (T* typed = at->GetComponent<T>()) return typed;
    }
    return nullptr;
}

template <class T>
T* Component::GetComponent() const {
    return object_->GetComponent<T>();
}

}  // namespace platform

#include "platform/core/Reflect.h"

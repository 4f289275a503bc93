/*
 * Runs the nodes of the scene tree: activation, reparenting, sibling order, lookup by path,
 * component attachment and calls by name. SetActive and SetParent both end in RefreshActive, which
 * updates the cached activeInHierarchy_ flag, notifies the components and passes the result down
 * to the children. An object sits in one owning list, its parent's children_ or the scene's roots_
 * or templates_, and moves between lists as a unique_ptr. The message calls share CallOnSelf,
 * whose receiver count tells them whether to log an error.
 */
#include "platform/core/SceneObject.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/Scene.h"

namespace platform {

SceneObject::SceneObject(Scene& scene, std::string name)
    : scene_(scene), transform_(*this), name_(std::move(name)) {
    transform_.Touch();
}

SceneObject::~SceneObject() {
    // Descendants go first, while this object's own components still exist; those then go in
    // reverse order of attachment.
    children_.clear();
    while (!components_.empty()) components_.pop_back();
}

void SceneObject::SetLayer(int layer) {
    layer_ = std::clamp(layer, 0, 31);
}

void SceneObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    // Without a parent, a scene root counts as having an active parent and a template root as
    // having an inactive one.
    RefreshActive(parent_ ? parent_->activeInHierarchy_ : !isTemplate_);
}

void SceneObject::RefreshActive(bool parentActive) {
    const bool now = activeSelf_ && parentActive && !isTemplate_;
    // An unchanged flag ends the walk here, since nothing below can change either. Activating a
    // parent thus stops at a child whose own flag is off.
    if (now == activeInHierarchy_) return;
    // Set before the callbacks, so they see the new state and a nested SetActive compares against
    // it.
    activeInHierarchy_ = now;
    if (now) {
        scene_.startsPending_ = true;
        // Indexed, because a callback may add components and reallocate the vector; the reference
        // stays good because it names the component itself, not the slot.
        for (std::size_t i = 0; i < components_.size(); ++i) {
            Component& component = *components_[i];
            // An earlier callback may have deactivated the object again; the remaining components
            // then get no Awake or OnEnable from this pass.
            if (!activeInHierarchy_) break;
            if (!component.awoken_) {
                component.awoken_ = true;
                component.Awake();
            }
            // enableNotified_ pairs each OnEnable with one OnDisable. The active flag is tested
            // again because Awake may have cleared it.
            if (component.enabled_ && !component.enableNotified_ && activeInHierarchy_) {
                component.enableNotified_ = true;
                component.OnEnable();
            }
        }
    } else {
        for (std::size_t i = 0; i < components_.size(); ++i) {
            Component& component = *components_[i];
            // Routines stop even for components that were never enabled; delayed calls stay queued
            // in the scheduler.
            scene_.scheduler().StopRoutines(component);
            if (component.enableNotified_) {
                component.enableNotified_ = false;
                component.OnDisable();
            }
        }
    }
    // Passes the member rather than `now`, as a callback may have changed it meanwhile.
    for (std::size_t i = 0; i < children_.size(); ++i)
        children_[i]->RefreshActive(activeInHierarchy_);
}

void SceneObject::SetParent(SceneObject* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    // Either case would close a loop in the tree, and the upward walks over parent_ would never
    // end.
    if (parent == this || (parent && parent->IsChildOf(*this))) {
        Log::Error("Cannot make \"" + name_ + "\" a child of its own descendant \"" +
                   parent->name_ + "\"");
        return;
    }
    if (parent && parent->isTemplate_ != isTemplate_) {
        Log::Error("Cannot move \"" + name_ + "\" between the scene and the templates");
        return;
    }
    // Read before detaching, because world values come from the old chain of parents.
    const Vector3 worldPosition = transform_.position();
    const Quaternion worldRotation = transform_.rotation();
    const Vector3 worldScale = transform_.lossyScale();
    // Holds ownership between the two lists.
    std::unique_ptr<SceneObject> self = scene_.Detach(*this);
    parent_ = parent;
    // The new ancestors may carry older stamps; a fresh one makes worldStamp() rise even when the
    // local values stay the same.
    transform_.Touch();
    if (parent) {
        parent->children_.push_back(std::move(self));
    } else {
        (isTemplate_ ? scene_.templates_ : scene_.roots_).push_back(std::move(self));
    }
    if (worldPositionStays) {
        transform_.SetPosition(worldPosition);
        transform_.SetRotation(worldRotation);
        const Vector3 parentScale = parent ? parent->transform_.lossyScale() : Vector3(1.0f);
        // Turns world scale into local scale per axis: world 6 under a parent scale of 2 becomes
        // 3.
        Vector3 localScale = worldScale;
        // Mirrored (negative) parent scales divide too; a flattened axis keeps the value.
        for (int i = 0; i < 3; ++i) {
            if (std::fabs(parentScale[i]) > 1e-6f) localScale[i] /= parentScale[i];
        }
        transform_.SetLocalScale(localScale);
    }
    // Comes last, so callbacks find the object in its new place.
    RefreshActive(parent ? parent->activeInHierarchy_ : !isTemplate_);
}

int SceneObject::GetSiblingIndex() const {
    const auto& siblings =
        parent_ ? parent_->children_ : (isTemplate_ ? scene_.templates_ : scene_.roots_);
    for (std::size_t i = 0; i < siblings.size(); ++i) {
        if (siblings[i].get() == this) return static_cast<int>(i);
    }
    return 0;
}

void SceneObject::SetSiblingIndex(int index) {
    auto& siblings =
        parent_ ? parent_->children_ : (isTemplate_ ? scene_.templates_ : scene_.roots_);
    const int from = GetSiblingIndex();
    // `to` is the final index and needs no shift after the erase: moving A to 2 in [A, B, C, D]
    // leaves [B, C, D], then gives [B, C, A, D].
    const int to = std::clamp(index, 0, static_cast<int>(siblings.size()) - 1);
    if (from == to) return;
    // Moved out first; erasing a slot that still owned the object would destroy it.
    std::unique_ptr<SceneObject> self = std::move(siblings[static_cast<std::size_t>(from)]);
    siblings.erase(siblings.begin() + from);
    siblings.insert(siblings.begin() + to, std::move(self));
}

void SceneObject::SetAsLastSibling() {
    SetSiblingIndex(1 << 30);
}

// Starts at the parent, so an object is not its own child.
bool SceneObject::IsChildOf(const SceneObject& ancestor) const {
    for (const SceneObject* at = parent_; at; at = at->parent_) {
        if (at == &ancestor) return true;
    }
    return false;
}

// An empty path returns this object. At each level the first child with the name wins and there is
// no backtracking: with two children "a", "a/b" looks only under the first.
SceneObject* SceneObject::Find(std::string_view path) const {
    const SceneObject* at = this;
    while (!path.empty() && at) {
        const std::size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        const SceneObject* next = nullptr;
        for (const auto& child : at->children_) {
            if (child->name_ == part) {
                next = child.get();
                break;
            }
        }
        at = next;
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return const_cast<SceneObject*>(at);
}

std::string SceneObject::Path() const {
    return parent_ ? parent_->Path() + "/" + name_ : name_;
}

Component& SceneObject::AddComponent(const TypeInfo& type) {
    std::unique_ptr<Component> component = type.Create();
    return Attach(std::move(component), type);
}

Component& SceneObject::Attach(std::unique_ptr<Component> owned, const TypeInfo& type) {
    // Taken before ownership moves into the vector; it still refers to the same component
    // afterwards.
    Component& component = *owned;
    component.object_ = this;
    component.type_ = &type;
    components_.push_back(std::move(owned));
    scene_.Register(component);
    // On an inactive object Awake and OnEnable wait for the RefreshActive that activates it.
    if (activeInHierarchy_) {
        component.awoken_ = true;
        component.Awake();
        // Awake can disable the component, deactivate the object or trigger OnEnable through a
        // nested activation, so all three are checked.
        if (component.enabled_ && activeInHierarchy_ && !component.enableNotified_) {
            component.enableNotified_ = true;
            component.OnEnable();
        }
    }
    return component;
}

Component* SceneObject::GetComponent(const TypeInfo& type) const {
    for (const auto& component : components_) {
        if (!component->destroyPending_ && component->type_->IsA(type)) return component.get();
    }
    return nullptr;
}

int SceneObject::CallOnSelf(Name operation, const Arg& arg) {
    if (!activeInHierarchy_) return 0;
    // An empty argument becomes a call with no arguments; otherwise the span views `arg` in place.
    const std::span<const Arg> args =
        std::holds_alternative<std::monostate>(arg) ? std::span<const Arg>() : std::span(&arg, 1);
    int receivers = 0;
    for (std::size_t i = 0; i < components_.size(); ++i) {
        Component& component = *components_[i];
        const TypeInfo& type = *component.type_;
        const std::vector<OperationInfo>* overloads = type.FindOperations(operation);
        if (!overloads) continue;
        // It has the operation: a refused argument is reported as such, not as no receiver.
        ++receivers;
        if (const OperationInfo* chosen = TypeInfo::ChooseOverload(*overloads, args)) {
            chosen->call(type.Self(component), args);
        } else {
            Log::Error("Call by name \"" + operation.str() + "\" on \"" + name_ + "\": " +
                       component.type_->name() + " does not take " + ArgKindName(KindOf(arg)));
        }
    }
    return receivers;
}

int SceneObject::CallBroadcast(Name operation, const Arg& arg) {
    // An inactive object cuts off its whole subtree.
    if (!activeInHierarchy_) return 0;
    int receivers = CallOnSelf(operation, arg);
    for (std::size_t i = 0; i < children_.size(); ++i) {
        receivers += children_[i]->CallBroadcast(operation, arg);
    }
    return receivers;
}

namespace {
void ReportNoReceiver(const SceneObject& object, Name operation) {
    Log::Error("Call by name \"" + operation.str() + "\" has no receiver on \"" + object.name() +
               "\"");
}
}  // namespace

void SceneObject::SendMessage(Name operation, const Arg& arg, Receiver receiver) {
    if (CallOnSelf(operation, arg) == 0 && receiver == Receiver::Required) {
        ReportNoReceiver(*this, operation);
    }
}

void SceneObject::SendMessageUpwards(Name operation, const Arg& arg, Receiver receiver) {
    int receivers = 0;
    // An inactive object adds nothing but does not stop the climb, so its active ancestors still
    // receive the call.
    for (SceneObject* at = this; at; at = at->parent_) receivers += at->CallOnSelf(operation, arg);
    if (receivers == 0 && receiver == Receiver::Required) ReportNoReceiver(*this, operation);
}

void SceneObject::BroadcastMessage(Name operation, const Arg& arg, Receiver receiver) {
    if (CallBroadcast(operation, arg) == 0 && receiver == Receiver::Required) {
        ReportNoReceiver(*this, operation);
    }
}

}  // namespace platform

/*
 * Keeps the object trees and takes their components through the frame stages. A registered
 * component waits in the unstarted list until RunStarts calls its Start, and from then on RunHook
 * can call it from the per-hook lists. Those lists hold bare pointers, so Forget nulls a
 * component's entries and FlushDestroyed later squeezes out the gaps. Cloning builds a complete
 * copy among the templates before Adopt moves it into the live tree. Destroy only marks and queues
 * its target; teardown hooks and removal follow in FlushDestroyed.
 */
#include "platform/core/Scene.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace platform {

Scene::Scene() = default;

Scene::~Scene() {
    // Set first because Forget checks it and then leaves the lists and scheduler alone. The trees
    // are cleared here, not by member destruction, so that objects die while the members declared
    // after them still exist.
    tearingDown_ = true;
    scheduler_.Clear();
    roots_.clear();
    templates_.clear();
}

SceneObject& Scene::CreateObject(std::string name, SceneObject* parent) {
    auto owned = std::make_unique<SceneObject>(*this, std::move(name));
    SceneObject& object = *owned;
    if (parent) {
        // A child made under a template is itself part of that template, so it stays out of the
        // running scene until the root is adopted.
        object.isTemplate_ = parent->isTemplate_;
        object.parent_ = parent;
        parent->children_.push_back(std::move(owned));
    } else {
        roots_.push_back(std::move(owned));
    }
    object.RefreshActive(parent ? parent->activeInHierarchy_ : true);
    return object;
}

SceneObject& Scene::CreateTemplate(std::string name) {
    auto owned = std::make_unique<SceneObject>(*this, std::move(name));
    owned->isTemplate_ = true;
    SceneObject& object = *owned;
    templates_.push_back(std::move(owned));
    return object;
}

namespace {
template <class Apply>
void ForSubtree(SceneObject& object, const Apply& apply) {
    apply(object);
    // The child count is read again on each step, and a parent is handled before its children.
    for (std::size_t i = 0; i < object.childCount(); ++i) ForSubtree(object.child(i), apply);
}
}  // namespace

void Scene::Adopt(SceneObject& templateRoot, SceneObject* parent, bool worldPositionStays) {
    if (!templateRoot.isTemplate_ || templateRoot.parent_) {
        Log::Error("Only a template root can be adopted into the scene: \"" + templateRoot.name() +
                   "\"");
        return;
    }
    // The world pose is read before detaching and reparenting, since both can change what the
    // local values mean.
    const Vector3 worldPosition = templateRoot.transform_.position();
    const Quaternion worldRotation = templateRoot.transform_.rotation();
    // Detach must run while the template flag is still set: for a parentless object that flag
    // decides whether templates_ or roots_ is searched.
    std::unique_ptr<SceneObject> owned = Detach(templateRoot);
    ForSubtree(templateRoot, [](SceneObject& o) { o.isTemplate_ = false; });
    templateRoot.parent_ = parent;
    templateRoot.transform_.Touch();
    if (parent) {
        parent->children_.push_back(std::move(owned));
    } else {
        roots_.push_back(std::move(owned));
    }
    // The pose is restored only after the new parent is linked, so the world values are resolved
    // against that parent. Without worldPositionStays the local values carry over unchanged.
    if (worldPositionStays) {
        templateRoot.transform_.SetPosition(worldPosition);
        templateRoot.transform_.SetRotation(worldRotation);
    }
    // Activation comes last, so that components waking here find their final parent, pose and
    // template flag.
    templateRoot.RefreshActive(parent ? parent->activeInHierarchy_ : true);
}

// Unlinks the object and passes its ownership to the caller; dropping the result destroys the
// whole subtree. The object must be in the list chosen by its parent and template flag, because
// the search result is used without a check.
std::unique_ptr<SceneObject> Scene::Detach(SceneObject& object) {
    auto& siblings =
        object.parent_ ? object.parent_->children_ : (object.isTemplate_ ? templates_ : roots_);
    auto found = std::find_if(siblings.begin(), siblings.end(),
                              [&](const auto& candidate) { return candidate.get() == &object; });
    std::unique_ptr<SceneObject> owned = std::move(*found);
    siblings.erase(found);
    object.parent_ = nullptr;
    return owned;
}

// Copies one object, then recurses into its children, recording each original's handle against its
// copy in `map` and each new component in `copies`. Copied references still point at the originals
// when this returns; CloneDetached redirects them.
SceneObject& Scene::CloneTree(const SceneObject& original, SceneObject* parent,
                              std::unordered_map<const ObjectHandle*, Object*>& map,
                              std::vector<Component*>& copies) {
    auto owned = std::make_unique<SceneObject>(*this, original.name_);
    SceneObject& copy = *owned;
    // Marked as a template so the copy stays dormant while it is only partly built.
    copy.isTemplate_ = true;
    copy.tag_ = original.tag_;
    copy.layer_ = original.layer_;
    copy.activeSelf_ = original.activeSelf_;
    copy.transform_.SetLocalPosition(original.transform_.localPosition());
    copy.transform_.SetLocalRotation(original.transform_.localRotation());
    copy.transform_.SetLocalScale(original.transform_.localScale());
    copy.parent_ = parent;
    if (parent) {
        parent->children_.push_back(std::move(owned));
    } else {
        templates_.push_back(std::move(owned));
    }
    map[original.handle().get()] = &copy;
    for (const auto& component : original.components_) {
        // Components and children already due for removal are not copied, so they get no map entry
        // either.
        if (component->destroyPending_) continue;
        const TypeInfo& type = *component->type_;
        std::unique_ptr<Component> made = type.Create();
        if (!made) {
            Log::Error("Cannot clone " + type.name() + " on \"" + original.name_ + "\"");
            continue;
        }
        type.CopyFields(*component, *made);
        made->enabled_ = component->enabled_;
        map[component->handle().get()] = made.get();
        copies.push_back(made.get());
        copy.Attach(std::move(made), type);
    }
    for (const auto& child : original.children_) {
        if (!child->destroyPending_) CloneTree(*child, &copy, map, copies);
    }
    return copy;
}

SceneObject& Scene::CloneDetached(const SceneObject& original) {
    std::unordered_map<const ObjectHandle*, Object*> map;
    std::vector<Component*> copies;
    SceneObject& copy = CloneTree(original, nullptr, map, copies);
    copy.name_ = original.name_ + "(Clone)";
    const RefRemap remap(map);
    // Remapping needs a second pass because a reference may point forward: a field on the first
    // child can name the second child, whose copy does not exist until the whole tree is cloned.
    for (Component* component : copies) component->type_->RemapFields(*component, remap);
    return copy;
}

SceneObject& Scene::Instantiate(const SceneObject& original, SceneObject* parent) {
    SceneObject& copy = CloneDetached(original);
    Adopt(copy, parent, false);
    return copy;
}

SceneObject& Scene::Instantiate(const SceneObject& original, const Vector3& position,
                                const Quaternion& rotation, SceneObject* parent) {
    SceneObject& copy = CloneDetached(original);
    // The copy has no parent yet, so its local pose is also its world pose; Adopt is then told to
    // keep that pose under the new parent.
    copy.transform_.SetLocalPosition(position);
    copy.transform_.SetLocalRotation(rotation);
    Adopt(copy, parent, true);
    return copy;
}

void Scene::Destroy(SceneObject& object) {
    if (object.destroyPending_) return;
    // The whole subtree is marked but only its top is queued. A later Destroy on a child returns
    // early, while a child queued beforehand keeps its own entry.
    ForSubtree(object, [](SceneObject& o) { o.destroyPending_ = true; });
    destroyObjects_.emplace_back(&object);
}

void Scene::Destroy(Component& component) {
    if (component.destroyPending_) return;
    component.destroyPending_ = true;
    destroyComponents_.emplace_back(&component);
}

void Scene::TearDown(Component& component) {
    scheduler_.StopRoutines(component);
    scheduler_.CancelAll(component);
    if (component.enableNotified_) {
        // Cleared before the call, so a nested teardown from inside OnDisable does not notify
        // twice. OnDestroy is likewise limited to components that have awoken.
        component.enableNotified_ = false;
        component.OnDisable();
    }
    if (component.awoken_) component.OnDestroy();
}

void Scene::TearDown(SceneObject& object) {
    // Children are torn down before their parent's own components. Indexing with a fresh size
    // check tolerates hooks that append to these lists.
    for (std::size_t i = 0; i < object.children_.size(); ++i) TearDown(*object.children_[i]);
    for (std::size_t i = 0; i < object.components_.size(); ++i) TearDown(*object.components_[i]);
}

void Scene::FlushDestroyed() {
    // Teardown hooks may destroy more things, so this repeats until both queues are empty. Each
    // round swaps a queue into a local vector, which keeps the iteration valid while hooks push to
    // the member. The entries are weak references because an earlier removal may already have
    // deleted a later target.
    while (!destroyObjects_.empty() || !destroyComponents_.empty()) {
        std::vector<Ref<Component>> components;
        components.swap(destroyComponents_);
        for (const Ref<Component>& ref : components) {
            Component* component = ref.get();
            if (!component) continue;
            TearDown(*component);
            auto& list = component->object_->components_;
            // Erasing the owning pointer is what deletes the component.
            std::erase_if(list, [&](const auto& owned) { return owned.get() == component; });
        }
        std::vector<Ref<SceneObject>> objects;
        objects.swap(destroyObjects_);
        for (const Ref<SceneObject>& ref : objects) {
            SceneObject* object = ref.get();
            if (!object) continue;
            TearDown(*object);
            // Teardown hooks may have destroyed or moved it; take it from wherever it is now.
            if (SceneObject* still = ref.get()) Detach(*still);
        }
    }
    if (listsDirty_) {
        listsDirty_ = false;
        auto isNull = [](const Component* component) { return component == nullptr; };
        std::erase_if(update_, isNull);
        std::erase_if(fixedUpdate_, isNull);
        std::erase_if(lateUpdate_, isNull);
        std::erase_if(unstarted_, isNull);
    }
}

void Scene::Register(Component& component) {
    const unsigned hooks = component.type_->hooks();
    if (hooks & kHookUpdate) update_.push_back(&component);
    if (hooks & kHookFixedUpdate) fixedUpdate_.push_back(&component);
    if (hooks & kHookLateUpdate) lateUpdate_.push_back(&component);
    // Every registered component waits here for Start, even one that overrides none of the three
    // per-frame hooks.
    unstarted_.push_back(&component);
    startsPending_ = true;
}

void Scene::Forget(Component& component) {
    if (tearingDown_) return;
    auto clear = [&](std::vector<Component*>& list) {
        for (Component*& entry : list) {
            // Entries are nulled rather than erased because RunHook or RunStarts may be walking
            // the list by index; erasing would shift a neighbour into a slot already passed.
            if (entry == &component) entry = nullptr;
        }
    };
    const unsigned hooks = component.type_ ? component.type_->hooks() : 0u;
    if (hooks & kHookUpdate) clear(update_);
    if (hooks & kHookFixedUpdate) clear(fixedUpdate_);
    if (hooks & kHookLateUpdate) clear(lateUpdate_);
    if (!component.started_) clear(unstarted_);
    scheduler_.CancelAll(component);
    scheduler_.StopRoutines(component);
    listsDirty_ = true;
}

SceneObject* Scene::Find(std::string_view path) const {
    const std::size_t slash = path.find('/');
    const std::string_view first = path.substr(0, slash);
    for (const auto& root : roots_) {
        if (root->name_ != first) continue;
        if (slash == std::string_view::npos) return root.get();
        // Roots may share a name, so a failed lookup goes on to the next match. For "Table/Left",
        // a first "Table" without "Left" does not end the search.
        if (SceneObject* found = root->Find(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

namespace {
void CollectTagged(const SceneObject& object, std::string_view tag,
                   std::vector<SceneObject*>& found, bool firstOnly) {
    // An inactive object hides its entire subtree, including children that carry the tag.
    if (!object.activeInHierarchy() || (firstOnly && !found.empty())) return;
    if (object.tag() == tag) found.push_back(const_cast<SceneObject*>(&object));
    for (std::size_t i = 0; i < object.childCount(); ++i) {
        CollectTagged(object.child(i), tag, found, firstOnly);
    }
}
}  // namespace

SceneObject* Scene::FindWithTag(std::string_view tag) const {
    std::vector<SceneObject*> found;
    for (const auto& root : roots_) {
        CollectTagged(*root, tag, found, true);
        if (!found.empty()) return found.front();
    }
    return nullptr;
}

std::vector<SceneObject*> Scene::FindAllWithTag(std::string_view tag) const {
    std::vector<SceneObject*> found;
    for (const auto& root : roots_) CollectTagged(*root, tag, found, false);
    return found;
}

void Scene::RunStarts() {
    if (!startsPending_) return;
    // Cleared before the loop so that a component registered by a Start call can set it again for
    // the next run.
    startsPending_ = false;
    // The count is fixed up front: if three are waiting and the first Start adds a fourth, the
    // loop still ends after three.
    const std::size_t count = unstarted_.size();
    bool startedAny = false;
    for (std::size_t i = 0; i < count; ++i) {
        Component* component = unstarted_[i];
        if (!component || !component->isActiveAndEnabled()) continue;
        component->started_ = true;
        // The slot is emptied before Start runs, since Start may grow the vector. Components that
        // are not active and enabled keep their slot for a later run.
        unstarted_[i] = nullptr;
        startedAny = true;
        component->Start();
    }
    if (startedAny) std::erase(unstarted_, nullptr);
}

void Scene::RunHook(std::vector<Component*>& list, void (Component::*hook)()) {
    // Components added by a hook wait until the next pass. Indexing survives the reallocation they
    // may cause, and the checks come right before each call, so a hook can disable a component
    // further along.
    const std::size_t count = list.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* component = list[i];
        if (component && component->started_ && component->isActiveAndEnabled()) {
            (component->*hook)();
        }
    }
}

void Scene::RunFixedUpdate() {
    RunHook(fixedUpdate_, &Component::FixedUpdate);
}
void Scene::RunUpdate() {
    RunHook(update_, &Component::Update);
}
void Scene::RunLateUpdate() {
    RunHook(lateUpdate_, &Component::LateUpdate);
}
void Scene::RunScheduled() {
    scheduler_.Run(Time::time(), Time::frameCount());
}

void Scene::NotifyApplicationPause(bool paused) {
    ForEachActiveComponent([paused](Component& component) {
        // The walk skips inactive objects but not disabled components, hence this check.
        if (component.enabled()) component.OnApplicationPause(paused);
    });
}

void Scene::NotifyApplicationFocus(bool focused) {
    ForEachActiveComponent([focused](Component& component) {
        if (component.enabled()) component.OnApplicationFocus(focused);
    });
}

}  // namespace platform

#pragma once

#include <string_view>

#include "platform/core/Arg.h"
#include "platform/core/Name.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/core/TypeInfo.h"

namespace platform {

class SceneObject;
class Transform;
class Scene;
class Collider;
struct Collision;

enum class Receiver { Required, NotRequired };

// A behaviour attached to a scene object. Override only the hooks you use.
//
// Rules of the engine:
// - Hooks run only while the component is enabled and its object active in the hierarchy.
// - Awake runs once, when the object is first active (at load for objects that start active),
//   followed at once by OnEnable if enabled. Start runs once, at the start of the first frame
//   in which the component is enabled and its object active.
// - Calls by name reach every component of an active object, enabled or not; inactive objects
//   are skipped.
// - Delayed calls fire on disabled components and inactive objects too; they end with the
//   component or with CancelInvoke.
// - Routines stop when the component is destroyed or its object goes inactive; disabling the
//   component alone does not stop them.
class Component : public Object {
public:
    ~Component() override;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void LateUpdate() {}
    virtual void OnCollisionEnter(const Collision&) {}
    virtual void OnCollisionStay(const Collision&) {}
    virtual void OnCollisionExit(const Collision&) {}
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerStay(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}
    virtual void OnApplicationPause(bool) {}
    virtual void OnApplicationFocus(bool) {}
    virtual void OnDestroy() {}

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const;

    SceneObject& object() const { return *object_; }
    Transform& transform() const;
    Scene& scene() const;
    const TypeInfo& type() const { return *type_; }

    template <class T>
    T* GetComponent() const;

    // Calls by name on this component's object (see SceneObject).
    void SendMessage(Name operation, const Arg& arg = {},
                     Receiver receiver = Receiver::Required) const;
    void SendMessageUpwards(Name operation, const Arg& arg = {},
                            Receiver receiver = Receiver::Required) const;
    void BroadcastMessage(Name operation, const Arg& arg = {},
                          Receiver receiver = Receiver::Required) const;

    // Delayed calls of this component's own operations without arguments, in scaled time; any
    // other name is an error on the log.
    void Invoke(Name operation, float delaySeconds);
    void InvokeRepeating(Name operation, float delaySeconds, float periodSeconds);
    // Cancels every pending call of `operation` on this component.
    void CancelInvoke(Name operation);
    void CancelInvoke();
    bool IsInvoking(Name operation) const;

    // Runs `routine` at once until its first wait; it then resumes from the frame loop.
    void StartRoutine(Routine routine);
    void StopAllRoutines();

private:
    friend class SceneObject;
    friend class Scene;

    SceneObject* object_ = nullptr;
    const TypeInfo* type_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    // Whether OnEnable ran last (so OnDisable is owed).
    bool enableNotified_ = false;
    bool destroyPending_ = false;
};

}  // namespace platform

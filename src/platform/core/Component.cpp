/*
 * Ties a component to its scene object: calls by name go to the object, delayed calls and routines
 * to its scene's scheduler. The destructor, SetEnabled and isActiveAndEnabled cope with a
 * component that has no object; the other methods dereference object_ and need it attached.
 */
#include "platform/core/Component.h"

#include "platform/core/Scene.h"
#include "platform/core/Time.h"

namespace platform {

Component::~Component() {
    // The derived part is already destroyed here, so Forget can no longer reach its overridden
    // hooks.
    if (object_) object_->scene().Forget(*this);
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // Raised before the early return below, so enabling a component on an inactive object sets it
    // too.
    if (enabled && object_) object_->scene().startsPending_ = true;
    if (!object_ || !object_->activeInHierarchy() || !awoken_) return;
    if (enabled && !enableNotified_) {
        // Set before the hook runs: if OnEnable calls SetEnabled(false), the nested call sees that
        // OnDisable is owed and runs it.
        enableNotified_ = true;
        OnEnable();
    } else if (!enabled && enableNotified_) {
        enableNotified_ = false;
        OnDisable();
    }
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && object_ && object_->activeInHierarchy();
}

Transform& Component::transform() const {
    return object_->transform();
}
Scene& Component::scene() const {
    return object_->scene();
}

void Component::SendMessage(Name operation, const Arg& arg, Receiver receiver) const {
    object_->SendMessage(operation, arg, receiver);
}
void Component::SendMessageUpwards(Name operation, const Arg& arg, Receiver receiver) const {
    object_->SendMessageUpwards(operation, arg, receiver);
}
void Component::BroadcastMessage(Name operation, const Arg& arg, Receiver receiver) const {
    object_->BroadcastMessage(operation, arg, receiver);
}

void Component::Invoke(Name operation, float delaySeconds) {
    // The scheduler gets the due time, not the delay: a delay of 3 at time 12 is passed as 15.
    scene().scheduler().Invoke(*this, operation, Time::time() + delaySeconds, 0.0f);
}

void Component::InvokeRepeating(Name operation, float delaySeconds, float periodSeconds) {
    scene().scheduler().Invoke(*this, operation, Time::time() + delaySeconds, periodSeconds);
}

void Component::CancelInvoke(Name operation) {
    scene().scheduler().Cancel(*this, operation);
}
void Component::CancelInvoke() {
    scene().scheduler().CancelAll(*this);
}
bool Component::IsInvoking(Name operation) const {
    return object_->scene().scheduler().IsInvoking(*this, operation);
}

void Component::StartRoutine(Routine routine) {
    scene().scheduler().Start(*this, routine.Release(), Time::time(), Time::frameCount());
}

void Component::StopAllRoutines() {
    scene().scheduler().StopRoutines(*this);
}

}  // namespace platform

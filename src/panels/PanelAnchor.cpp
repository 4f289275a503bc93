/*
 * Runs a panel's slide and fade as tweens that call back by name. A public call stores its
 * parameter set and goes to Request, which starts one tween per coordinate that differs between
 * rest and target, and one for the fade. Updates write the rectangle or the alpha; completions set
 * a flag per coordinate, and once all four are set the end event for the current direction is
 * raised and the parameter set is sent to the panel. The fade reports its end separately.
 * ResetToDefault has to run first, since it finds the rectangle the updates write to.
 */
#include "panels/PanelAnchor.h"

#include "panels/PanelAnchorParams.h"
#include "platform/tween/Tween.h"

namespace game {

TB_REGISTER_TYPE(PanelAnchor);

using platform::Overload;

namespace {
// Sent to the panel's own object when a motion or a fade ends, with the request's parameter set as
// argument. Nothing is sent when the request had no set, and a panel without a receiver is
// accepted.
const platform::Name kAnchorParams("AnchorParams");
const platform::Name kFadeParams("FadeParams");
}  // namespace

// The tweens find their callbacks through these names: Request passes "AnimateMinX" and
// AnimateValue derives "AnimateMinX_complete" from it. A name changed here alone would cut a tween
// off from its update, or leave its flag unset so that the motion never counts as finished.
void PanelAnchor::Reflect(platform::TypeBuilder<PanelAnchor>& t) {
    t.Field("_name", &PanelAnchor::_name)
        .Field("disableAtStartup", &PanelAnchor::disableAtStartup)
        .Field("fadeGroup", &PanelAnchor::fadeGroup)
        .Field("offsetMinX", &PanelAnchor::offsetMinX)
        .Field("offsetMinY", &PanelAnchor::offsetMinY)
        .Field("offsetMaxX", &PanelAnchor::offsetMaxX)
        .Field("offsetMaxY", &PanelAnchor::offsetMaxY)
        .Field("minX", &PanelAnchor::minX)
        .Field("minY", &PanelAnchor::minY)
        .Field("maxX", &PanelAnchor::maxX)
        .Field("maxY", &PanelAnchor::maxY)
        .Field("setAnchorsAtStartup", &PanelAnchor::setAnchorsAtStartup)
        .Field("toMinX", &PanelAnchor::toMinX)
        .Field("toMinY", &PanelAnchor::toMinY)
        .Field("toMaxX", &PanelAnchor::toMaxX)
        .Field("toMaxY", &PanelAnchor::toMaxY)
        .Field("fadeFrom", &PanelAnchor::fadeFrom)
        .Field("fadeTo", &PanelAnchor::fadeTo)
        .Field("animationFadeTimeSec", &PanelAnchor::animationFadeTimeSec)
        .Field("animationTimeSec", &PanelAnchor::animationTimeSec)
        .Field("animationDelayInSec", &PanelAnchor::animationDelayInSec)
        .Field("animationDelayOutSec", &PanelAnchor::animationDelayOutSec)
        .Field("animationDisabled", &PanelAnchor::animationDisabled)
        .Field("easeType", &PanelAnchor::easeType)
        .Field("animationStart", &PanelAnchor::animationStart)
        .Field("animationComplete", &PanelAnchor::animationComplete)
        .Field("animationReverseComplete", &PanelAnchor::animationReverseComplete)
        .Field("animationFadeComplete", &PanelAnchor::animationFadeComplete)
        .Field("animationFadeReverseComplete", &PanelAnchor::animationFadeReverseComplete)
        .Operation("AnimateAnchors", Overload<bool>(&PanelAnchor::AnimateAnchors))
        .Operation("AnimateAnchors",
                   Overload<bool, PanelAnchorParams*>(&PanelAnchor::AnimateAnchors))
        .Operation("AnimateAnchorsToggle", Overload<>(&PanelAnchor::AnimateAnchorsToggle))
        .Operation("AnimateAnchorsToggle",
                   Overload<PanelAnchorParams*>(&PanelAnchor::AnimateAnchorsToggle))
        .Operation("ResetToDefault", &PanelAnchor::ResetToDefault)
        .Operation("StartAnchors", &PanelAnchor::StartAnchors)
        .Operation("SetPanelAlphaColor", &PanelAnchor::SetPanelAlphaColor)
        .Operation("AnimateMinX", &PanelAnchor::AnimateMinX)
        .Operation("AnimateMinY", &PanelAnchor::AnimateMinY)
        .Operation("AnimateMaxX", &PanelAnchor::AnimateMaxX)
        .Operation("AnimateMaxY", &PanelAnchor::AnimateMaxY)
        .Operation("AnimateFade", &PanelAnchor::AnimateFade)
        .Operation("AnimateMinX_complete", &PanelAnchor::AnimateMinX_complete)
        .Operation("AnimateMinY_complete", &PanelAnchor::AnimateMinY_complete)
        .Operation("AnimateMaxX_complete", &PanelAnchor::AnimateMaxX_complete)
        .Operation("AnimateMaxY_complete", &PanelAnchor::AnimateMaxY_complete)
        .Operation("AnimateFade_complete", &PanelAnchor::AnimateFade_complete);
}

// Puts the panel at rest before hiding it; the next accepted request switches it on again.
void PanelAnchor::Start() {
    ResetToDefault();
    if (disableAtStartup) object().SetActive(false);
}

// Drops the set of an earlier request, so that the end of this one sends no message.
void PanelAnchor::AnimateAnchors(bool backward) {
    _params.reset();
    Request(backward);
}

void PanelAnchor::AnimateAnchors(bool backward, PanelAnchorParams* params) {
    _params = params;
    Request(backward);
}

void PanelAnchor::AnimateAnchorsToggle() {
    AnimateAnchorsToggle(nullptr);
}

// Asks for the opposite of the latest direction. After a reset that is backward, so the first
// toggle plays forward.
void PanelAnchor::AnimateAnchorsToggle(PanelAnchorParams* params) {
    _params = params;
    const bool was = reverse;
    reverse = !was;
    // A refused or busy toggle leaves the direction where it was.
    if (!Request(!was)) reverse = !reverse;
}

void PanelAnchor::ResetToDefault() {
    // Until this has run, the anchor writes have no rectangle and do nothing.
    rTransform = GetComponent<platform::RectTransform>();
    reverse = true;
    eventInvoked = false;
    eventFadeInvoked = false;
    // All four set means idle, which lets the next request start a motion.
    minXComplete = minYComplete = maxXComplete = maxYComplete = true;
    // A tween changes one coordinate, but the rectangle takes them in pairs; these copies supply
    // the other half of the pair, so they must start at the rest values.
    tempMinX = minX;
    tempMinY = minY;
    tempMaxX = maxX;
    tempMaxY = maxY;
    // Equal ends mean the panel does not fade, and its alpha is then left as it is.
    if (fadeFrom != fadeTo) SetPanelAlphaColor(fadeFrom);
    if (setAnchorsAtStartup) StartAnchors();
}

void PanelAnchor::StartAnchors() {
    if (!rTransform) return;
    rTransform->SetAnchorMin({minX, minY});
    rTransform->SetAnchorMax({maxX, maxY});
    rTransform->SetOffsetMin({offsetMinX, offsetMinY});
    rTransform->SetOffsetMax({offsetMaxX, offsetMaxY});
}

void PanelAnchor::SetPanelAlphaColor(float a) {
    if (fadeGroup) fadeGroup->SetAlpha(a / 255.0f);
}

// Refuses outright only when animation is disabled. Otherwise the start event is raised and the
// panel switched on even if a motion is running, but the coordinates start only from idle. False
// therefore means disabled, or busy with no fade to play.
bool PanelAnchor::Request(bool backward) {
    if (animationDisabled) return false;
    animationStart.Invoke();
    object().SetActive(true);
    // Taken even during a running motion, which then announces its end by the new direction.
    // PanelStack checks isIdle before its animIn requests for this reason.
    reverse = backward;
    bool started = false;
    if (isIdle()) {
        // All flags go down before the loop; otherwise a coordinate that is done at once could end
        // the motion before the later ones have started.
        minXComplete = minYComplete = maxXComplete = maxYComplete = false;
        eventInvoked = false;
        struct Coordinate {
            float rest;
            float target;
            bool PanelAnchor::*done;
            const char* callback;
        };
        const Coordinate coordinates[] = {
            {minX, toMinX, &PanelAnchor::minXComplete, "AnimateMinX"},
            {minY, toMinY, &PanelAnchor::minYComplete, "AnimateMinY"},
            {maxX, toMaxX, &PanelAnchor::maxXComplete, "AnimateMaxX"},
            {maxY, toMaxY, &PanelAnchor::maxYComplete, "AnimateMaxY"},
        };
        for (const Coordinate& c : coordinates) {
            // If only minX differs, it gets a tween, the other three are marked done here, and the
            // end waits for AnimateMinX_complete. If none differ, the fourth pass finds all flags
            // set and raises the end event inside this call, so callers must be ready for it
            // before they make the request.
            if (c.rest != c.target) {
                AnimateValue(c.rest, c.target, backward, animationTimeSec, c.callback);
            } else {
                this->*c.done = true;
                InvokeAnimationComplete();
            }
        }
        started = true;
    }
    // isIdle covers only the four coordinates, so a fade starts even while they are still moving.
    if (fadeGroup && fadeFrom != fadeTo) {
        eventFadeInvoked = false;
        AnimateValue(fadeFrom, fadeTo, backward, animationFadeTimeSec, "AnimateFade");
        started = true;
    }
    return started;
}

// Backward swaps the ends and uses the other delay: 0 to 1 becomes 1 to 0 after
// animationDelayOutSec. The tween starts from the given end, not from the current position.
void PanelAnchor::AnimateValue(float _from, float to, bool backward, float time,
                               const std::string& callback) {
    platform::ValueTweenArgs args;
    args.from = backward ? to : _from;
    args.to = backward ? _from : to;
    args.duration = time;
    args.delay = backward ? animationDelayOutSec : animationDelayInSec;
    args.easing = easeType;
    args.realTime = true;
    args.onUpdate = callback;
    args.onComplete = callback + "_complete";
    platform::Tween::Value(object(), args);
}

PanelAnchor* PanelAnchor::FindByName(const platform::SceneObject* item,
                                     std::string_view scriptName) {
    if (!item) return nullptr;
    for (PanelAnchor* anchor : item->GetComponents<PanelAnchor>()) {
        if (anchor->_name == scriptName) return anchor;
    }
    return nullptr;
}

void PanelAnchor::WriteMin() {
    if (rTransform) rTransform->SetAnchorMin({tempMinX, tempMinY});
}

void PanelAnchor::WriteMax() {
    if (rTransform) rTransform->SetAnchorMax({tempMaxX, tempMaxY});
}

void PanelAnchor::AnimateMinX(float x) {
    tempMinX = x;
    WriteMin();
}

void PanelAnchor::AnimateMinY(float y) {
    tempMinY = y;
    WriteMin();
}

void PanelAnchor::AnimateMaxX(float x) {
    tempMaxX = x;
    WriteMax();
}

void PanelAnchor::AnimateMaxY(float y) {
    tempMaxY = y;
    WriteMax();
}

void PanelAnchor::AnimateFade(float a) {
    SetPanelAlphaColor(a);
}

// This and the three completions below set their own flag and run the same check; whichever comes
// last finds the anchor idle and raises the event.
void PanelAnchor::AnimateMinX_complete() {
    minXComplete = true;
    InvokeAnimationComplete();
}

void PanelAnchor::AnimateMinY_complete() {
    minYComplete = true;
    InvokeAnimationComplete();
}

void PanelAnchor::AnimateMaxX_complete() {
    maxXComplete = true;
    InvokeAnimationComplete();
}

void PanelAnchor::AnimateMaxY_complete() {
    maxYComplete = true;
    InvokeAnimationComplete();
}

void PanelAnchor::AnimateFade_complete() {
    InvokeAnimationFadeComplete();
}

// Raises the end event at most once per motion, although every completion calls it.
void PanelAnchor::InvokeAnimationComplete() {
    if (eventInvoked || !isIdle()) return;
    // Set before the listeners run. A listener may start a new request, which clears the flag for
    // its own motion; setting it afterwards would silence the end of that motion.
    eventInvoked = true;
    (reverse ? animationReverseComplete : animationComplete).Invoke();
    if (PanelAnchorParams* params = _params.get()) {
        object().SendMessage(kAnchorParams, static_cast<platform::Object*>(params),
                             platform::Receiver::NotRequired);
    }
}

// The fade has its own flag because its duration differs from the motion's, so either may end
// first.
void PanelAnchor::InvokeAnimationFadeComplete() {
    if (eventFadeInvoked) return;
    eventFadeInvoked = true;
    (reverse ? animationFadeReverseComplete : animationFadeComplete).Invoke();
    if (PanelAnchorParams* params = _params.get()) {
        object().SendMessage(kFadeParams, static_cast<platform::Object*>(params),
                             platform::Receiver::NotRequired);
    }
}

}  // namespace game

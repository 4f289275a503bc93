#pragma once

#include <string>
#include <string_view>

#include "panels/PanelAnchorEvents.h"
#include "platform/core/SceneObject.h"
#include "platform/tween/Easing.h"
#include "platform/ui/FadeGroup.h"
#include "platform/ui/RectTransform.h"

namespace game {

class PanelAnchorParams;

// Moves its panel's layout rectangle between a rest placement and a target placement, and
// optionally fades it, forward (rest to target) or backward. Tweens run in real time, so
// panels move while the game is paused; only the delay before a tween counts scaled time.
//
// Every tween goes to the panel's own object by name, so all anchors on one panel hear each
// other's updates and completions: each completion sets the matching flag of every anchor
// there and runs each one's completion check. An anchor whose panel starts inactive is reset
// only when a request first activates it; panels that start hidden are active at load and use
// disableAtStartup.
class PanelAnchor : public platform::Component {
public:
    static constexpr std::string_view kTypeName = "PanelAnchor";
    static void Reflect(platform::TypeBuilder<PanelAnchor>& t);

    std::string _name;
    bool disableAtStartup = false;
    platform::Ref<platform::FadeGroup> fadeGroup;
    float offsetMinX = 0.0f;
    float offsetMinY = 0.0f;
    float offsetMaxX = 0.0f;
    float offsetMaxY = 0.0f;
    float minX = 0.0f;
    float minY = 0.0f;
    float maxX = 0.0f;
    float maxY = 0.0f;
    bool setAnchorsAtStartup = true;
    float toMinX = 0.0f;
    float toMinY = 0.0f;
    float toMaxX = 0.0f;
    float toMaxY = 0.0f;
    float fadeFrom = 255.0f;
    float fadeTo = 255.0f;
    float animationFadeTimeSec = 0.0f;
    float animationTimeSec = 0.0f;
    float animationDelayInSec = 0.0f;
    float animationDelayOutSec = 0.0f;
    bool animationDisabled = false;
    platform::EaseType easeType = platform::EaseType::linear;
    AnimationStartEvent animationStart;
    AnimationCompleteEvent animationComplete;
    AnimationCompleteEvent animationReverseComplete;
    AnimationCompleteEvent animationFadeComplete;
    AnimationCompleteEvent animationFadeReverseComplete;

    void Start() override;

    void AnimateAnchors(bool reverse);
    void AnimateAnchors(bool reverse, PanelAnchorParams* params);
    void AnimateAnchorsToggle();
    void AnimateAnchorsToggle(PanelAnchorParams* params);
    void ResetToDefault();
    void StartAnchors();
    void SetPanelAlphaColor(float a);
    void AnimateValue(float _from, float to, bool reverse, float time, const std::string& callback);
    // The first anchor on `item` itself whose name is exactly `scriptName`.
    static PanelAnchor* FindByName(const platform::SceneObject* item, std::string_view scriptName);

    // Tween callbacks.
    void AnimateMinX(float x);
    void AnimateMinY(float y);
    void AnimateMaxX(float x);
    void AnimateMaxY(float y);
    void AnimateFade(float a);
    void AnimateMinX_complete();
    void AnimateMinY_complete();
    void AnimateMaxX_complete();
    void AnimateMaxY_complete();
    void AnimateFade_complete();

    // The direction of the latest request (true: backward).
    bool isReverse() const { return reverse; }
    // No coordinate is moving.
    bool isIdle() const { return minXComplete && minYComplete && maxXComplete && maxYComplete; }

private:
    // Returns whether a motion or a fade was started.
    bool Request(bool backward);
    void InvokeAnimationComplete();
    void InvokeAnimationFadeComplete();
    void WriteMin();
    void WriteMax();

    float tempMinX = 0.0f;
    float tempMinY = 0.0f;
    float tempMaxX = 0.0f;
    float tempMaxY = 0.0f;
    bool minXComplete = true;
    bool minYComplete = true;
    bool maxXComplete = true;
    bool maxYComplete = true;
    bool reverse = true;
    bool eventInvoked = true;
    bool eventFadeInvoked = true;
    platform::Ref<platform::RectTransform> rTransform;
    platform::Ref<PanelAnchorParams> _params;
};

}  // namespace game

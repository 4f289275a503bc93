#pragma once

#include "platform/core/SceneObject.h"
#include "platform/tween/TweenPresets.h"

namespace game {

// A table element that turns one way when the left flipper falls back and the other way
// for the right one; a turn in progress drops further requests.
class ElemIRotationScript : public platform::Component {
public:
    static constexpr std::string_view kTypeName = "ElemIRotationScript";
    static void Reflect(platform::TypeBuilder<ElemIRotationScript>& t);

    platform::TweenPresetRef rotationTweenForward;
    platform::TweenPresetRef rotationTweenReverse;
    bool featureDisabled = true;

    void FlipperMove(bool right);
    void OnRotationComplete();

    bool isTurning() const { return rotationComplete; }

private:
    // True while a turn plays, whatever the name says.
    bool rotationComplete = false;
};

}  // namespace game

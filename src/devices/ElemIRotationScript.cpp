/*
 * Starts one of two rotation tweens and uses rotationComplete as a busy flag: FlipperMove sets it,
 * and requests are dropped until OnRotationComplete clears it.
 */
#include "devices/ElemIRotationScript.h"

namespace game {

TB_REGISTER_TYPE(ElemIRotationScript);

void ElemIRotationScript::Reflect(platform::TypeBuilder<ElemIRotationScript>& t) {
    t.Field("rotationTweenForward", &ElemIRotationScript::rotationTweenForward)
        .Field("rotationTweenReverse", &ElemIRotationScript::rotationTweenReverse)
        .Field("featureDisabled", &ElemIRotationScript::featureDisabled)
        .Operation("FlipperMove", &ElemIRotationScript::FlipperMove)
        .Operation("OnRotationComplete", &ElemIRotationScript::OnRotationComplete);
}

void ElemIRotationScript::FlipperMove(bool right) {
    // Calls by name reach disabled components too; a disabled element stays put.
    if (featureDisabled || rotationComplete || !enabled()) return;
    // Set before Play, so that a completion reported from within Play would not be overwritten.
    rotationComplete = true;
    (right ? rotationTweenReverse : rotationTweenForward).Play();
}

void ElemIRotationScript::OnRotationComplete() {
    rotationComplete = false;
}

}  // namespace game

/*
 * Turns a collision into three reactions: an animation trigger, a score message sent up the
 * hierarchy and a lit circle light. The animator and light are optional; the score is sent without
 * them.
 */
#include "devices/BumpCylinderScript.h"

namespace game {

TB_REGISTER_TYPE(BumpCylinderScript);

namespace {
const platform::Name kAddScore("AddScore");
}

void BumpCylinderScript::Reflect(platform::TypeBuilder<BumpCylinderScript>& t) {
    t.Field("animator", &BumpCylinderScript::animator)
        .Field("circleLight", &BumpCylinderScript::circleLight)
        .Field("score", &BumpCylinderScript::score);
}

void BumpCylinderScript::OnCollisionEnter(const platform::Collision&) {
    if (animator) animator->SetTrigger("touch");
    SendMessageUpwards(kAddScore, score);
    if (circleLight) circleLight->lightOn = true;
}

}  // namespace game

/*
 * Fades scenery that stands between the main camera and this object, and tints this object
 * meanwhile. Each active physics step casts a ray and records new obstructions, then tints from
 * those hits, marks records that were not hit, and finally moves the alphas. The hit list is
 * shared by these stages, so the cast has to come first. A record holds the original colours and
 * lives until its object is restored or disappears.
 */
#include "cameras/ObstructionHandler.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"

namespace game {

TB_REGISTER_TYPE(ObstructionHandler);

void ObstructionHandler::Reflect(platform::TypeBuilder<ObstructionHandler>& t) {
    t.Field("obstructionSetting", &ObstructionHandler::obstructionSetting);
}

// Saves the starting colours by material index, for the tint to return to. Without a renderer both
// lists stay empty: nothing is tinted, but scenery still fades.
void ObstructionHandler::Start() {
    obstructions.clear();
    targetMaterials.clear();
    initialTargetColors.clear();
    auto* renderer = object().GetComponentInChildren<platform::Renderer>();
    if (!renderer) return;
    targetMaterials = renderer->materials();
    for (const auto& material : targetMaterials) initialTargetColors.push_back(material->color());
}

void ObstructionHandler::FixedUpdate() {
    if (!obstructionSetting.active) return;
    CheckForObstructions();
    if (obstructionSetting.changeTargetColor) HandleTargetColorWithObstructions();
    CheckForOldObstructions(obstructionHits);
    HandleObstructionFading();
}

// Restoring needs just the materials, which the records hold through shared pointers.
void ObstructionHandler::OnDestroy() {
    for (Obstruction& obstruction : obstructions) Restore(obstruction);
    obstructions.clear();
}

void ObstructionHandler::CheckForObstructions() {
    // Clearing before the early returns matters: with no main camera the list is empty, so
    // existing records begin to fade back in.
    obstructionHits.clear();
    const platform::Camera* camera = platform::Camera::main();
    if (!camera) return;
    const platform::Vector3 from = camera->transform().position();
    const platform::Vector3 to = transform().position();
    const float distance = glm::length(to - from);
    if (distance <= 0.0f) return;
    // The ray ends at this object, so scenery behind it is not collected.
    obstructionHits = platform::Physics::RaycastAll(platform::Ray{from, (to - from) / distance},
                                                    distance, obstructionSetting.obstructionLayer);
    for (const platform::RaycastHit& hit : obstructionHits) {
        platform::SceneObject* obj = hit.collider ? &hit.collider->object() : nullptr;
        // A known object keeps its record (and its state); its materials fade already.
        if (!obj || ObstructionExists(*obj)) continue;
        if (!obj->GetComponent<platform::Renderer>()) {
            ReportMissingRenderer(*obj);
            continue;
        }
        Obstruction obstruction(*obj);
        // The blend mode has to change before the alpha drops, as the opaque blend factors ignore
        // alpha. Pushing the record at once also means a second hit on the same object in this
        // loop finds it and adds no duplicate.
        for (const auto& material : obstruction.materials) SetMaterialBlendMode(*material, "Fade");
        obstructions.push_back(std::move(obstruction));
    }
}

void ObstructionHandler::ReportMissingRenderer(platform::SceneObject& obj) {
    // Entries whose object is gone are dropped first, so the list does not grow with dead
    // references.
    std::erase_if(reported, [](const auto& ref) { return !ref; });
    if (std::find(reported.begin(), reported.end(), &obj) != reported.end()) return;
    reported.emplace_back(&obj);
    platform::Log::Error("No renderer on object: " + obj.name());
}

void ObstructionHandler::HandleTargetColorWithObstructions() {
    // At rate 4 and a 0.02 s step, t is 0.08, so 8% of the remaining difference is covered. The
    // clamp stops a long step from overshooting the goal.
    const float t =
        std::clamp(obstructionSetting.targetFadeSmooth * platform::Time::deltaTime(), 0.0f, 1.0f);
    const platform::Color tint =
        obstructionSetting.obstructedColor * obstructionSetting.colorIntensity;
    for (std::size_t i = 0; i < targetMaterials.size(); ++i) {
        // Hits without a renderer count here too, so an object that cannot fade still causes the
        // tint.
        const platform::Color goal = obstructionHits.empty() ? initialTargetColors[i] : tint;
        const platform::Color current = targetMaterials[i]->color();
        targetMaterials[i]->SetColor(current + (goal - current) * t);
    }
}

void ObstructionHandler::CheckForOldObstructions(const std::vector<platform::RaycastHit>& hits) {
    for (Obstruction& obstruction : obstructions) {
        const bool hitNow = std::any_of(hits.begin(), hits.end(), [&](const auto& hit) {
            return hit.collider && obstruction.obj == &hit.collider->object();
        });
        if (!hitNow) obstruction.state = Obstruction::State::FadingIn;
    }
}

bool ObstructionHandler::ObstructionExists(const platform::SceneObject& obj) const {
    return std::any_of(obstructions.begin(), obstructions.end(),
                       [&](const Obstruction& o) { return o.obj.get() == &obj; });
}

void ObstructionHandler::HandleObstructionFading() {
    // A rate of 1.5 over 0.02 s changes alpha by 0.03 per step.
    const float change = obstructionSetting.obstructionFadeSmooth * platform::Time::deltaTime();
    for (auto it = obstructions.begin(); it != obstructions.end();) {
        // An object removed from the scene takes its materials with it.
        if (!it->obj) {
            it = obstructions.erase(it);
            continue;
        }
        bool restored = false;
        for (std::size_t j = 0; j < it->materials.size(); ++j) {
            platform::Color& color = it->colors[j];
            if (it->state == Obstruction::State::FadingOut) {
                // The floor is tested before subtracting, so the last step may pass it: with a
                // minimum of 0.15, an alpha of 0.16 still drops to 0.13 and then stays.
                if (color.a <= obstructionSetting.minObstructionAlpha) continue;
                color.a -= change;
            } else {
                // The first material back at full opacity restores the whole object.
                if (color.a >= 1.0f) {
                    restored = true;
                    break;
                }
                color.a += change;
            }
            it->materials[j]->SetColor(color);
        }
        if (restored) {
            // Restore reads the saved colours from the record, so it must run before the erase. It
            // also removes any overshoot past full opacity.
            Restore(*it);
            it = obstructions.erase(it);
        } else {
            ++it;
        }
    }
}

void ObstructionHandler::Restore(Obstruction& obstruction) {
    for (std::size_t j = 0; j < obstruction.materials.size(); ++j) {
        SetMaterialBlendMode(*obstruction.materials[j], "Opaque");
        obstruction.materials[j]->SetColor(obstruction.originalColors[j]);
    }
}

// Accepts "Fade" and "Opaque"; other modes leave the material untouched. Fading mixes by alpha, so
// 0.15 shows 15% of the object over 85% of what is behind. Opaque uses factors one and zero, which
// replace the background.
void ObstructionHandler::SetMaterialBlendMode(platform::Material& material, std::string_view mode) {
    static const platform::Name kMode("_Mode"), kSrc("_SrcBlend"), kDst("_DstBlend"),
        kZWrite("_ZWrite"), kAlphaTest("_ALPHATEST_ON"), kAlphaBlend("_ALPHABLEND_ON"),
        kPremultiply("_ALPHAPREMULTIPLY_ON");
    const bool fade = mode == "Fade";
    if (!fade && mode != "Opaque") return;
    material.SetFloat(kMode, fade ? 2.0f : 0.0f);
    material.SetInt(kSrc, static_cast<int>(fade ? platform::BlendFactor::SrcAlpha
                                                : platform::BlendFactor::One));
    material.SetInt(kDst, static_cast<int>(fade ? platform::BlendFactor::OneMinusSrcAlpha
                                                : platform::BlendFactor::Zero));
    // Depth writes are off while fading, so the see-through surface does not block things drawn
    // later behind it.
    material.SetInt(kZWrite, fade ? 0 : 1);
    material.DisableKeyword(kAlphaTest);
    if (fade) {
        material.EnableKeyword(kAlphaBlend);
    } else {
        material.DisableKeyword(kAlphaBlend);
    }
    material.DisableKeyword(kPremultiply);
    material.SetRenderQueue(fade ? platform::render_queue::kTransparent : -1);
}

}  // namespace game

#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "cameras/Obstruction.h"
#include "cameras/ObstructionSettings.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/render/Material.h"

namespace game {

// Keeps the followed ball in sight: once per physics step a ray from the main camera to this
// object finds the scenery on the obstruction layers in between; each such object fades down
// to a minimum opacity, and fades back up and is made opaque again once it no longer hides
// the ball. While anything hides it, this object's own materials are tinted.
//
// A faded object keeps fading back in even if it blocks the ray again; once restored it is
// found afresh. Switching `active` off leaves faded objects as they are until it is switched
// on again; when the handler itself goes (the ball drains), every object it faded is restored
// at once.
class ObstructionHandler : public platform::Component {
public:
    static constexpr std::string_view kTypeName = "ObstructionHandler";
    static void Reflect(platform::TypeBuilder<ObstructionHandler>& t);

    ObstructionSettings obstructionSetting;

    void Start() override;
    void FixedUpdate() override;
    void OnDestroy() override;

    const std::vector<Obstruction>& currentObstructions() const { return obstructions; }

    static void SetMaterialBlendMode(platform::Material& material, std::string_view mode);

private:
    void CheckForObstructions();
    void HandleTargetColorWithObstructions();
    void CheckForOldObstructions(const std::vector<platform::RaycastHit>& hits);
    bool ObstructionExists(const platform::SceneObject& obj) const;
    void HandleObstructionFading();
    static void Restore(Obstruction& obstruction);
    void ReportMissingRenderer(platform::SceneObject& obj);

    std::vector<Obstruction> obstructions;
    std::vector<platform::RaycastHit> obstructionHits;
    std::vector<std::shared_ptr<platform::Material>> targetMaterials;
    std::vector<platform::Color> initialTargetColors;
    // Objects already reported as having no renderer, so the log says it once, not per step.
    std::vector<platform::Ref<platform::SceneObject>> reported;
};

}  // namespace game

#pragma once

#include <string>

#include "platform/core/SceneObject.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/render/LensFlare.h"
#include "platform/render/Light.h"
#include "platform/render/LineRenderer.h"

namespace game {

// A straight beam from a start point along one of its axes to the first collider on the
// beam's layers, or for `LaserDist` when there is none: a two-point line on this object with
// a scrolling mask, a flare at each end that brightens when the viewer is near (the source
// flare only when the viewer also looks back along the beam), and small point lights at the
// ends. Casts in 3D, or in the x-y plane of the 2D colliders.
//
// Disabled, the beam stops updating and its line, flares and lights keep their last state.
// With `LaserOn` off it hides them every frame instead; it never re-enables the source flare
// itself (scene data does), while the end flare comes back with every frame whose cast hits.
class BasicLaser_C : public platform::Component {
public:
    static constexpr std::string_view kTypeName = "BasicLaser_C";
    static void Reflect(platform::TypeBuilder<BasicLaser_C>& t);

    platform::Ref<platform::SceneObject> StartPoint;
    // "X", "Y" or "Z" (either case): the start point's right, up or forward axis.
    std::string LaserDirection = "Z";
    bool Use2D = false;
    int LaserMask = 1;
    bool LaserOn = true;
    bool UseUVPan = true;
    float EndFlareOffset = 0.05f;
    platform::Ref<platform::LensFlare> SourceFlare;
    platform::Ref<platform::LensFlare> EndFlare;
    bool AddSourceLight = true;
    bool AddEndLight = true;
    platform::Color LaserColor{1.0f, 1.0f, 1.0f, 0.5f};
    float StartWidth = 0.1f;
    float EndWidth = 0.1f;
    float LaserDist = 20.0f;
    float TexScrollX = -0.01f;
    float TexScrollY = 0.005f;
    platform::Vector2 UVTexScale{8.0f, 0.0f};

    void Start() override;
    void Update() override;

    const platform::Vector3& endPosition() const { return EndPos; }
    float viewAngle() const { return ViewAngle; }
    platform::Light* sourceLight() const { return sourceLight_.get(); }
    platform::Light* endLight() const { return endLight_.get(); }
    platform::LineRenderer* line() const { return lineRenderer.get(); }

private:
    platform::Transform& StartTransform() const;
    static platform::Light* AddPointLight(platform::SceneObject& on);
    void UpdateFlares(float dStart, float dEnd);
    void ShowEnd(bool shown);
    void Cast();

    int SectionDetail = 2;
    platform::Ref<platform::LineRenderer> lineRenderer;
    platform::Ray ray{};
    platform::Vector3 EndPos{0.0f};
    platform::RaycastHit hit;
    platform::RaycastHit2D hit2D;
    float ViewAngle = 0.0f;
    platform::Vector3 LaserDir{0.0f, 0.0f, 1.0f};
    platform::Ref<platform::Light> sourceLight_;
    platform::Ref<platform::Light> endLight_;
};

}  // namespace game

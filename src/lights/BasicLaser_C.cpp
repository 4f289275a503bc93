/*
 * Recomputes a beam each frame from its start transform. Start prepares the line, the fallback
 * start point and the optional lights, which Update then relies on. Update picks the axis,
 * measures the viewer's distances and angle, adjusts the flares, and then casts to find EndPos,
 * which places the line's second point and sets the mask's tiling. The flares are therefore faded
 * using the end point of the previous cast.
 */
#include "lights/BasicLaser_C.h"

#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"

namespace game {

TB_REGISTER_TYPE(BasicLaser_C);

namespace {
const platform::Name kMask("_Mask");

// New = current + (target - current) x rate.
float Approach(float current, float target, float rate) {
    return current + (target - current) * rate;
}

bool KnownDirection(const std::string& d) {
    return d == "x" || d == "X" || d == "y" || d == "Y" || d == "z" || d == "Z";
}
}  // namespace

void BasicLaser_C::Reflect(platform::TypeBuilder<BasicLaser_C>& t) {
    t.Field("StartPoint", &BasicLaser_C::StartPoint)
        .Field("LaserDirection", &BasicLaser_C::LaserDirection)
        .Field("Use2D", &BasicLaser_C::Use2D)
        .Field("LaserMask", &BasicLaser_C::LaserMask)
        .Field("LaserOn", &BasicLaser_C::LaserOn)
        .Field("UseUVPan", &BasicLaser_C::UseUVPan)
        .Field("EndFlareOffset", &BasicLaser_C::EndFlareOffset)
        .Field("SourceFlare", &BasicLaser_C::SourceFlare)
        .Field("EndFlare", &BasicLaser_C::EndFlare)
        .Field("AddSourceLight", &BasicLaser_C::AddSourceLight)
        .Field("AddEndLight", &BasicLaser_C::AddEndLight)
        .Field("LaserColor", &BasicLaser_C::LaserColor)
        .Field("StartWidth", &BasicLaser_C::StartWidth)
        .Field("EndWidth", &BasicLaser_C::EndWidth)
        .Field("LaserDist", &BasicLaser_C::LaserDist)
        .Field("TexScrollX", &BasicLaser_C::TexScrollX)
        .Field("TexScrollY", &BasicLaser_C::TexScrollY)
        .Field("UVTexScale", &BasicLaser_C::UVTexScale);
}

platform::Light* BasicLaser_C::AddPointLight(platform::SceneObject& on) {
    auto* light = on.AddComponent<platform::Light>();
    light->lightType = platform::LightType::Point;
    light->intensity = 1.5f;
    light->range = 0.5f;
    return light;
}

void BasicLaser_C::Start() {
    lineRenderer = GetComponent<platform::LineRenderer>();
    if (!lineRenderer) {
        platform::Log::Error("BasicLaser_C on \"" + object().name() + "\": no line renderer");
    } else {
        // A material assigned in the scene is kept; the default one is created just for a line
        // that has none.
        if (!lineRenderer->sharedMaterial()) {
            lineRenderer->SetSharedMaterial(platform::Material::Create("LaserAdditive"));
        }
        lineRenderer->castShadows = false;
        lineRenderer->receiveShadows = false;
        // Update writes points 0 and 1, so the line needs both to exist beforehand.
        lineRenderer->SetPositionCount(SectionDetail);
    }
    // This must come before the source light is added, which dereferences StartPoint.
    if (!StartPoint) {
        platform::Log::Info("If a StartPoint is not assigned, this object transform will be used.");
        StartPoint = &object();
    }
    if (AddSourceLight) sourceLight_ = AddPointLight(*StartPoint);
    // The end light sits on the end flare's object, so it follows the beam's end when Cast moves
    // the flare. Without a flare there is nothing to carry it.
    if (AddEndLight) {
        if (EndFlare) {
            endLight_ = AddPointLight(EndFlare->object());
        } else {
            platform::Log::Warning("To use End Light, please assign an End Flare");
        }
    }
    if (!KnownDirection(LaserDirection)) {
        platform::Log::Warning("Laser Direction can only be X, Y or Z");
    }
}

// StartPoint is a public reference that can be emptied after Start, so the fallback to this object
// is repeated here.
platform::Transform& BasicLaser_C::StartTransform() const {
    return StartPoint ? StartPoint->transform() : transform();
}

void BasicLaser_C::Update() {
    if (!lineRenderer) return;
    platform::Transform& start = StartTransform();
    if (LaserDirection == "x" || LaserDirection == "X") {
        LaserDirection = "X";
        LaserDir = start.right();
    } else if (LaserDirection == "y" || LaserDirection == "Y") {
        LaserDirection = "Y";
        // Letters are stored back in upper case. A string that names no axis is left as it is and
        // falls through to the forward axis, so the beam still works after the warning in Start.
        LaserDir = start.up();
    } else {
        if (LaserDirection == "z") LaserDirection = "Z";
        LaserDir = start.forward();
    }
    LaserDir = glm::normalize(LaserDir);

    // With no main camera these values stay: the infinite distances and zero angle make the source
    // flare dim toward 0.1 and the end flare toward 0.
    float dStart = platform::kInfinity;
    float dEnd = platform::kInfinity;
    ViewAngle = 0.0f;
    if (const platform::Camera* camera = platform::Camera::main()) {
        const platform::Vector3 eye = camera->transform().position();
        dStart = glm::length(start.position() - eye);
        dEnd = glm::length(EndPos - eye);
        ViewAngle = platform::math::Angle(LaserDir, camera->transform().forward());
    }

    // The return comes before the cast, so endPosition() keeps its last value while the laser is
    // off, whereas viewAngle() is still updated above.
    if (!LaserOn) {
        lineRenderer->SetEnabled(false);
        if (SourceFlare) SourceFlare->SetEnabled(false);
        if (EndFlare) EndFlare->SetEnabled(false);
        if (sourceLight_) sourceLight_->SetEnabled(false);
        if (endLight_) endLight_->SetEnabled(false);
        return;
    }

    lineRenderer->SetEnabled(true);
    lineRenderer->startWidth = StartWidth;
    lineRenderer->endWidth = EndWidth;
    platform::Material* material = lineRenderer->material();
    if (material) material->SetColor(LaserColor);
    UpdateFlares(dStart, dEnd);
    if (sourceLight_) {
        sourceLight_->color = LaserColor;
        sourceLight_->SetEnabled(true);
    }
    if (endLight_) endLight_->color = LaserColor;

    // The cast must come before the line is written, since it sets the EndPos used for the second
    // point and for the length below.
    Cast();
    lineRenderer->SetPosition(0, start.position());
    lineRenderer->SetPosition(1, EndPos);

    if (UseUVPan && material) {
        const float length = glm::length(EndPos - start.position());
        // The tiling follows the beam's length so the pattern keeps its size: 4 units at a scale
        // of 8 give 0.5 of a repeat, and 16 units give 2. A zero scale gives 0 instead of a
        // division by zero.
        const float along = UVTexScale.x != 0.0f ? length / UVTexScale.x : 0.0f;
        const float t = static_cast<float>(platform::Time::time());
        material->SetTextureScale(kMask, {along, UVTexScale.y});
        material->SetTextureOffset(kMask, {TexScrollX * t, TexScrollY * t});
    }
}

void BasicLaser_C::UpdateFlares(float dStart, float dEnd) {
    if (SourceFlare) {
        SourceFlare->color = LaserColor;
        SourceFlare->transform().SetPosition(StartTransform().position());
        // Bright only for a near viewer looking back along the beam toward its source.
        const bool facing = dStart > 0.0f && dStart < 20.0f && ViewAngle > 155.0f;
        // Brightening closes 0.001 of the gap per frame and dimming 0.05, so the glare builds
        // slowly and fades much faster.
        SourceFlare->brightness = facing ? Approach(SourceFlare->brightness, 20.0f, 0.001f)
                                         : Approach(SourceFlare->brightness, 0.1f, 0.05f);
    }
    if (EndFlare) {
        EndFlare->color = LaserColor;
        // The goal is 5 up to and including 20 units from the viewer and 0 beyond, closing a tenth
        // of the gap per frame.
        EndFlare->brightness = Approach(EndFlare->brightness, dEnd > 20.0f ? 0.0f : 5.0f, 0.1f);
    }
}

// Hit or miss decides the end flare and its light together.
void BasicLaser_C::ShowEnd(bool shown) {
    if (!EndFlare) return;
    EndFlare->SetEnabled(shown);
    if (endLight_) endLight_->SetEnabled(shown);
}

void BasicLaser_C::Cast() {
    const platform::Vector3 origin = StartTransform().position();
    if (!Use2D) {
        ray = platform::Ray{origin, LaserDir};
        if (platform::Physics::Raycast(ray, hit, LaserDist, LaserMask)) {
            EndPos = hit.point;
            ShowEnd(true);
            if (EndFlare) {
                // The flare is lifted off the surface along its normal while EndPos stays on it:
                // an offset of 0.05 over a floor at y = 0 puts the flare at y = 0.05 and ends the
                // line at 0.
                EndFlare->transform().SetPosition(
                    EndFlareOffset > 0.0f ? hit.point + hit.normal * EndFlareOffset : EndPos);
            }
        } else {
            ShowEnd(false);
            EndPos = ray.GetPoint(LaserDist);
        }
        return;
    }
    const platform::Vector2 from{origin.x, origin.y};
    const platform::Vector2 along{LaserDir.x, LaserDir.y};
    hit2D = platform::Physics2D::Raycast(from, along, LaserDist, LaserMask);
    if (hit2D) {
        // The 2D hit has no depth, so the end and its flare are placed at z = 0 whatever the start
        // point's z.
        EndPos = {hit2D.point.x, hit2D.point.y, 0.0f};
        ShowEnd(true);
        if (EndFlare) {
            const platform::Vector2 at =
                EndFlareOffset > 0.0f ? hit2D.point + hit2D.normal * EndFlareOffset : hit2D.point;
            EndFlare->transform().SetPosition({at.x, at.y, 0.0f});
        }
        return;
    }
    ShowEnd(false);
    // A beam along z has no direction in the plane: it ends where it starts.
    const float length = glm::length(along);
    // The x-y part of a unit direction can be shorter than 1, so it is normalized again. For (0.6,
    // 0, 0.8) and LaserDist 20 the end lies 20 units away in the plane, not 12.
    const platform::Vector2 end = length > 0.0f ? from + along / length * LaserDist : from;
    EndPos = {end.x, end.y, 0.0f};
}

}  // namespace game

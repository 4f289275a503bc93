/*
 * Steps a seven-stage capture sequence, one stage per AddAlienRayLevel call. _level counts the
 * stages done; it picks the next ray cutoff and sets the cow's height and size, measured from the
 * position Start saved, so the lifts do not add up. PinballNewGame puts the picture back to rest.
 * A missing cow or renderer skips only its own part.
 */
#include "devices/AlienScript.h"

#include <algorithm>

namespace game {

TB_REGISTER_TYPE(AlienScript);

namespace {
constexpr int kStages = static_cast<int>(AlienScript::kAlienLevels.size());
}  // namespace

void AlienScript::Reflect(platform::TypeBuilder<AlienScript>& t) {
    t.Field("mucca", &AlienScript::mucca)
        .Field("alienRayRenderer", &AlienScript::alienRayRenderer)
        .Field("completeEvent", &AlienScript::completeEvent)
        .Field("debug", &AlienScript::debug)
        .Field("_debugLevel", &AlienScript::_debugLevel)
        .Operation("AddAlienRayLevel", &AlienScript::AddAlienRayLevel)
        .Operation("PinballNewGame", &AlienScript::PinballNewGame);
}

void AlienScript::Start() {
    if (mucca) muccaStartPosition = mucca->transform().localPosition();
}

void AlienScript::AddAlienRayLevel() {
    // The request after the seventh stage only resets; the first stage shows again at the one
    // after it.
    if (_level >= kStages) {
        _level = 0;
        SetCutoff(kRayHidden);
        if (mucca) {
            mucca->transform().SetLocalPosition(muccaStartPosition);
            mucca->transform().SetLocalScale(kCowRestScale);
        }
        return;
    }
    SetCutoff(kAlienLevels[static_cast<std::size_t>(_level)]);
    ++_level;
    // After the first request _level is 1: z moves by -0.4 and the scale is 6 x 0.5 + 0.9 = 3.9,
    // just under the resting 4.
    const float lifted = static_cast<float>(_level) * kLiftPerStage;
    const float size = static_cast<float>(kStages - _level) * 0.5f + 0.9f;
    if (mucca) {
        platform::Vector3 position = muccaStartPosition;
        position.z += lifted;
        mucca->transform().SetLocalPosition(position);
        mucca->transform().SetLocalScale({size, size, 1.0f});
    }
    if (_level == kStages) {
        if (mucca) mucca->transform().SetLocalScale({0.0f, 0.0f, 1.0f});
        completeEvent.Invoke();
    }
}

void AlienScript::PinballNewGame() {
    // A debug stage outside 0..7 would index past the stage table.
    _level = debug ? std::clamp(_debugLevel, 0, kStages) : 0;
    if (mucca) {
        mucca->transform().SetLocalPosition(muccaStartPosition);
        mucca->transform().SetLocalScale(kCowRestScale);
    }
    // A debug stage changes only which step the next request takes; the ray and cow still start at
    // rest.
    SetCutoff(kRayHidden);
}

void AlienScript::SetCutoff(float value) {
    static const platform::Name kCutoff("_Cutoff");
    if (!alienRayRenderer) return;
    if (platform::Material* material = alienRayRenderer->material()) {
        material->SetFloat(kCutoff, value);
    }
}

}  // namespace game

#pragma once

#include <array>

#include "platform/core/SceneObject.h"
#include "platform/core/WiredEvent.h"
#include "platform/render/Renderer.h"

namespace game {

class AlienScriptCompleteEvent : public platform::WiredEvent<> {};

// The alien craft: each request grows its tractor ray one stage and lifts the cow (its
// "mucca") a step along the cow's local z, shrinking it; the seventh stage takes the cow and
// reports completion, and the request after that starts over.
class AlienScript : public platform::Component {
public:
    static constexpr std::string_view kTypeName = "AlienScript";
    static void Reflect(platform::TypeBuilder<AlienScript>& t);

    // The ray's alpha-test threshold ("_Cutoff") at each stage: lower shows more of the ray.
    static constexpr std::array<float, 7> kAlienLevels{0.42f,  0.365f, 0.295f, 0.262f,
                                                       0.196f, 0.116f, 0.0f};
    static constexpr float kRayHidden = 1.0f;
    static constexpr float kLiftPerStage = -0.4f;
    static constexpr platform::Vector3 kCowRestScale{4.0f, 4.0f, 1.0f};

    platform::Ref<platform::SceneObject> mucca;
    platform::Ref<platform::Renderer> alienRayRenderer;
    AlienScriptCompleteEvent completeEvent;
    bool debug = false;
    int _debugLevel = 0;

    void Start() override;

    void AddAlienRayLevel();
    void PinballNewGame();

    int level() const { return _level; }

private:
    void SetCutoff(float value);

    int _level = 0;
    platform::Vector3 muccaStartPosition{0.0f};
};

}  // namespace game

#pragma once

#include <string>

#include "platform/audio/AudioSource.h"
#include "platform/core/SceneObject.h"

namespace game {

class PinballScript;

// Feeds the score counter with every positive payment and keeps the best score.
class UIScoreScript : public platform::Component {
public:
    static constexpr std::string_view kTypeName = "UIScoreScript";
    static void Reflect(platform::TypeBuilder<UIScoreScript>& t);

    platform::Ref<PinballScript> pinballManager;
    platform::Ref<platform::AudioSource> audioSourceAddScore;

    void Start() override;
    void PinballNewGame();

private:
    void OnScore(int addScoreValue);
};

}  // namespace game

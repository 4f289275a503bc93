/*
 * Holds the state of a fade loop that Update starts and the tween's completion callback keeps
 * going until the pause ends.
 */
#pragma once

#include <string>

#include "platform/core/SceneObject.h"
#include "platform/tween/Easing.h"
#include "platform/ui/FadeGroup.h"
#include "platform/ui/Text.h"

namespace game {

class PinballScript;

// Blinks the pause button while the game is paused and shows the pause label.
class ButtonPauseScript : public platform::Component {
public:
    static constexpr std::string_view kTypeName = "ButtonPauseScript";
    static void Reflect(platform::TypeBuilder<ButtonPauseScript>& t);

    platform::Ref<platform::FadeGroup> fadeGroup;
    platform::Ref<PinballScript> pinballScript;
    platform::Ref<platform::Text> lblPause;
    bool pause = false;

    void Update() override;

    void Fade();
    // callback names the method that receives the tween values; the same name plus "_complete" is
    // called at the end, so both must exist.
    void AnimateValue(platform::EaseType easeType, float delay, float _from, float to, bool reverse,
                      float time, const std::string& callback);
    void AnimateFade(float a);
    void AnimateFade_complete();
    void SetPanelAlphaColor(float a);

private:
    bool fade = false;
    // True from the start of a fade until one completes with the game no longer paused.
    bool fadeRun = false;
};

}  // namespace game

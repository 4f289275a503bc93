#pragma once

#include "platform/core/SceneObject.h"
#include "platform/physics/Collider.h"
#include "platform/render/Renderer.h"

namespace game {

// A self-contained lamp that lights while a ball is in its trigger volume (or on request),
// pays `score` each time it lights, and can switch itself off after a wait. It colours the
// material of the renderer on its own object; `lightOn` is the requested state, which the
// lamp follows once per frame.
class CircleLightScript : public platform::Component {
public:
    static constexpr std::string_view kTypeName = "CircleLightScript";
    static void Reflect(platform::TypeBuilder<CircleLightScript>& t);

    platform::Color colorEnabled{0.0f};
    platform::Color colorDisabled{0.0f};
    float waitForReset = 0.2f;
    bool resetAfterWait = false;
    bool lightOn = false;
    bool useTrigger = false;
    int score = 0;

    void Start() override;
    void Update() override;
    void OnTriggerEnter(platform::Collider& other) override;
    void OnTriggerStay(platform::Collider& other) override;
    void OnTriggerExit(platform::Collider& other) override;

    void SetLightOn();
    void SetLightOff();
    void SetLightValue(bool value);
    bool IsLit() const { return _lightOn; }

private:
    void Colour(const platform::Color& color);

    bool _lightOn = false;
    platform::Ref<platform::Renderer> _renderer;
};

}  // namespace game

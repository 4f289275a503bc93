#pragma once

#include <string_view>

#include "platform/core/SceneObject.h"

namespace game {

// Keeps its object at a target's world position plus an offset, every frame.
class UITextAtPosition : public platform::Component {
public:
    static constexpr std::string_view kTypeName = "UITextAtPosition";
    static void Reflect(platform::TypeBuilder<UITextAtPosition>& t);

    platform::Ref<platform::SceneObject> target;
    platform::Vector3 offset{0.0f};

    void Update() override;
};

}  // namespace game

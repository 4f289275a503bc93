#pragma once

#include <memory>
#include <vector>

#include "platform/core/SceneObject.h"
#include "platform/render/Material.h"

namespace game {

// One object that hides the followed one: its material instances and the working colour of
// each, whose alpha fades. The original colours are kept to hand back on restore.
struct Obstruction {
    enum class State { FadingIn = 0, FadingOut = 1 };

    // Takes the object's renderer's own materials; none when it has no renderer.
    explicit Obstruction(platform::SceneObject& obj);

    State state = State::FadingOut;
    platform::Ref<platform::SceneObject> obj;
    std::vector<std::shared_ptr<platform::Material>> materials;
    std::vector<platform::Color> colors;
    std::vector<platform::Color> originalColors;
};

}  // namespace game

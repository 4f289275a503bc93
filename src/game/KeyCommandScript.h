#pragma once

#include <string>

#include "platform/core/SceneObject.h"
#include "platform/input/Input.h"

namespace game {

class PinballScript;

// A desktop shortcut: when `key` goes down, calls `operation` on the `component` of `target`.
class KeyCommandScript : public platform::Component {
public:
    static constexpr std::string_view kTypeName = "KeyCommandScript";
    static void Reflect(platform::TypeBuilder<KeyCommandScript>& t);

    // A key name as in the input map ("p", "space", "left shift").
    std::string key;
    platform::Ref<platform::SceneObject> target;
    std::string component;
    std::string operation;
    // When set, the shortcut works only while that table's game is over.
    platform::Ref<PinballScript> onlyAfterGameOver;

    void Start() override;
    void Update() override;

private:
    bool valid_ = false;
    platform::Key key_ = platform::Key::Count;
    platform::Name operationName_;
};

}  // namespace game

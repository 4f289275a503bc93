#pragma once

#include <string>
#include <string_view>

#include "platform/core/SceneObject.h"
#include "platform/ui/Button.h"

namespace game {

// Makes its button call an operation by name on another object (found by tag once, before
// the first frame) or on its own object, with or without a text argument.
class DynamicListener : public platform::Component {
public:
    static constexpr std::string_view kTypeName = "DynamicListener";
    static void Reflect(platform::TypeBuilder<DynamicListener>& t);

    std::string objectListeningTag = "Enter the tag of the object to call";
    bool thisIsListener = false;
    bool parameter = false;
    std::string sendMessage = "Enter the operation to call";
    std::string messageParameter;

    void Start() override;

private:
    void Click(bool withArgument);

    platform::Ref<platform::Button> b;
    platform::Ref<platform::SceneObject> objectListening;
};

}  // namespace game

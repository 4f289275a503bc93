/*
 * Connects a button at start-up so that its clicks send a configured message to one target, either
 * this object or the one found by tag. The target is looked up once and kept.
 */
#include "panels/DynamicListener.h"

#include "platform/core/Log.h"
#include "platform/core/Scene.h"

namespace game {

TB_REGISTER_TYPE(DynamicListener);

void DynamicListener::Reflect(platform::TypeBuilder<DynamicListener>& t) {
    t.Field("objectListeningTag", &DynamicListener::objectListeningTag)
        .Field("thisIsListener", &DynamicListener::thisIsListener)
        .Field("parameter", &DynamicListener::parameter)
        .Field("sendMessage", &DynamicListener::sendMessage)
        .Field("messageParameter", &DynamicListener::messageParameter);
}

void DynamicListener::Start() {
    b = GetComponent<platform::Button>();
    objectListening = thisIsListener ? &object() : scene().FindWithTag(objectListeningTag);
    if (!objectListening) return;
    if (!b) {
        platform::Log::Error("Dynamic Listeners belong on buttons.");
        return;
    }
    // Copied here, so the choice is fixed at start-up, while the message name and its argument are
    // read at each click.
    const bool withArgument = parameter;
    const platform::Ref<DynamicListener> self(this);
    b->onClick.AddListener([self, withArgument] {
        // Tested because the button holds this callback and may call it after the component has
        // gone.
        if (self) self->Click(withArgument);
    });
}

void DynamicListener::Click(bool withArgument) {
    if (!objectListening) return;
    const platform::Arg argument = withArgument ? platform::Arg(messageParameter) : platform::Arg();
    objectListening->SendMessage(platform::Name(sendMessage), argument,
                                 platform::Receiver::Required);
}

}  // namespace game

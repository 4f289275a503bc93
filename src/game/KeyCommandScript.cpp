/*
 * Turns a key press into a call by name. Start resolves the key and operation names once; Update
 * polls the key and looks up the receiving component through the type registry at each accepted
 * press.
 */
#include "game/KeyCommandScript.h"

#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "table/PinballScript.h"

namespace game {

TB_REGISTER_TYPE(KeyCommandScript);

void KeyCommandScript::Reflect(platform::TypeBuilder<KeyCommandScript>& t) {
    t.Field("key", &KeyCommandScript::key)
        .Field("target", &KeyCommandScript::target)
        .Field("component", &KeyCommandScript::component)
        .Field("operation", &KeyCommandScript::operation)
        .Field("onlyAfterGameOver", &KeyCommandScript::onlyAfterGameOver);
}

void KeyCommandScript::Start() {
    // An unknown key leaves valid_ false, so Update returns at once from then on and the error is
    // logged once.
    const auto parsed = platform::KeyFromName(key);
    if (!parsed) {
        platform::Log::Error("KeyCommandScript on \"" + object().name() + "\": unknown key \"" +
                             key + "\"");
        return;
    }
    key_ = *parsed;
    operationName_ = platform::Name(operation);
    valid_ = true;
}

void KeyCommandScript::Update() {
    if (!valid_ || !target) return;
    if (!platform::Input::GetKeyDown(key_)) return;
    if (onlyAfterGameOver && !onlyAfterGameOver->IsGameOver()) return;
    // An unregistered type name and a component absent from the target both leave the receiver
    // null and log the same error.
    const platform::TypeInfo* type = platform::TypeRegistry::Instance().Find(component);
    platform::Component* receiver = type ? target->GetComponent(*type) : nullptr;
    if (!receiver) {
        platform::Log::Error("KeyCommandScript: \"" + target->name() + "\" has no " + component);
        return;
    }
    receiver->type().Call(*receiver, operationName_, {});
}

}  // namespace game

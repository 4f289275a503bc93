#pragma once

#include "cameras/EventRegistration.h"
#include "platform/core/SceneObject.h"
#include "settings/PanelEditingEvent.h"

namespace game {

// A camera controller with a settings panel: while the player's pointer is over `Panel`, the
// panel's editing event tells the camera to leave its own zoom and orbit input alone. Only an
// enabled camera listens, so only the active mode freezes.
template <class Camera, class Panel>
class PanelCamera : public platform::Component {
public:
    void OnEnable() override {
        editingRegistration.Join(PanelEditingEvent<Panel>::IsEditing,
                                 [this](bool e) { IsEditing(e); });
    }
    void OnDisable() override { editingRegistration.Drop(); }

    void IsEditing(bool editing) { editingSettings = editing; }
    bool editing() const { return editingSettings; }

protected:
    static void ReflectEditing(platform::TypeBuilder<Camera>& t) {
        t.Operation("IsEditing", static_cast<void (Camera::*)(bool)>(&PanelCamera::IsEditing));
    }

    bool editingSettings = false;

private:
    EventRegistration editingRegistration;
};

}  // namespace game

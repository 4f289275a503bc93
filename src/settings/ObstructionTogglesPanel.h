#pragma once

#include "cameras/ObstructionHandler.h"
#include "platform/core/Log.h"
#include "settings/CameraSettingsPanel.h"

namespace game {

// A settings panel of a camera that follows a target: besides the camera's own rows, two
// toggles switch the fading and the tint of the obstruction handler on that target. The
// target changes with every ball, so the handler is looked up again on each use.
template <class Panel, class Controller>
class ObstructionTogglesPanel : public CameraSettingsPanel<Panel, Controller> {
    using Base = CameraSettingsPanel<Panel, Controller>;
    friend Base;

protected:
    using ObstructionRow = panel::Row<Panel, platform::Toggle, ObstructionHandler>;
    using Base::Apply;
    using Base::ShowRow;

    // The two toggles' setters: nothing is stored while the target has no handler.
    void Apply(const ObstructionRow& row) {
        if (!panel::Keys() || !(self().*row.widget)) return;
        if (!TargetHandler()) {
            platform::Log::Info("Your target is missing the ObstructionHandler component.");
            return;
        }
        panel::Apply(self(), row, obstructionHandler.get());
    }

    // Gives a new target the fading and tint that the toggles show. Never stored: the new
    // handler's own values stand where the store has none, as on a first fill.
    void ShowObstructionToggles(const ObstructionRow& fade, const ObstructionRow& highlight) {
        const CameraSettings* keys = panel::Keys();
        if (!keys || !TargetHandler()) return;
        ShowRow(fade, *keys);
        ShowRow(highlight, *keys);
    }

    void FindTargets() {
        Base::FindTargets();
        TargetHandler();
    }

    void ShowRow(const ObstructionRow& row, const CameraSettings& keys) {
        panel::Show(self(), row, keys, obstructionHandler.get());
    }

    platform::Ref<ObstructionHandler> obstructionHandler;

private:
    // The handler on the camera's target itself or below it, as the target is now.
    ObstructionHandler* TargetHandler() {
        platform::SceneObject* target = this->camera ? this->camera->target.get() : nullptr;
        obstructionHandler =
            target ? target->template GetComponentInChildren<ObstructionHandler>(true) : nullptr;
        return obstructionHandler.get();
    }

    Panel& self() { return static_cast<Panel&>(*this); }
};

}  // namespace game

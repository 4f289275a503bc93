#pragma once

#include <tuple>

#include "platform/core/SceneObject.h"
#include "platform/render/Camera.h"
#include "settings/PanelFields.h"

namespace game {

// What every camera settings panel does with its table of rows (panel::Row): fill the
// widgets from the store, apply a widget to the camera and store it, write the factory
// values. `Controller` is the camera controller on the main camera's object that the panel tunes.
template <class Panel, class Controller>
class CameraSettingsPanel : public platform::Component {
protected:
    template <class Widget>
    using Row = panel::Row<Panel, Widget, Controller>;

    // Finds what the rows govern, then shows each row's stored value and runs its setter.
    template <class... Rows>
    void Fill(const std::tuple<Rows...>& rows) {
        self().FindTargets();
        const CameraSettings* keys = panel::Keys();
        if (!keys) return;
        std::apply([this, keys](const auto&... row) { (self().ShowRow(row, *keys), ...); }, rows);
    }

    // Writes the factory value of each row that has one, then fills the panel again.
    template <class... Rows>
    void ResetTo(const std::tuple<Rows...>& rows) {
        const CameraSettings* keys = panel::Keys();
        if (!keys) return;
        std::apply([keys](const auto&... row) { (panel::StoreReset(row, *keys), ...); }, rows);
        self().InitializeSettings();
    }

    template <class Widget>
    bool Apply(const Row<Widget>& row) {
        return panel::Apply(self(), row, camera.get());
    }

    void FindTargets() {
        platform::Camera* main = platform::Camera::main();
        camera = main ? main->object().template GetComponent<Controller>() : nullptr;
    }

    template <class Widget>
    void ShowRow(const Row<Widget>& row, const CameraSettings& keys) {
        panel::Show(self(), row, keys, camera.get());
    }

    platform::Ref<Controller> camera;

private:
    Panel& self() { return static_cast<Panel&>(*this); }
};

}  // namespace game

#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/Input.h"

namespace platform {

// One key, mouse button or controller button.
struct InputControl {
    enum class Device : std::uint8_t { Key, Mouse, Pad };
    Device device = Device::Key;
    // A Key, a mouse button index or a PadButton.
    int code = 0;

    static InputControl Of(Key key) { return {Device::Key, static_cast<int>(key)}; }
    static InputControl Mouse(int button) { return {Device::Mouse, button}; }
    static InputControl Of(PadButton button) { return {Device::Pad, static_cast<int>(button)}; }
    friend bool operator==(const InputControl&, const InputControl&) = default;
};

// Names as in input map files: key names (KeyFromName), "mouse 0".."mouse 4", and
// "pad a", "pad left shoulder", "pad dpad up"...
std::optional<InputControl> ControlFromName(std::string_view name);
std::string ControlName(InputControl control);

enum class AxisType : std::uint8_t { Button, MouseX, MouseY, MouseWheel, PadAxis };

// One entry of the input map. Several entries may share a name; the strongest value wins.
struct InputAxis {
    std::string name;
    AxisType type = AxisType::Button;
    // Button entries: controls that push toward +1 and toward -1.
    std::vector<InputControl> positive;
    std::vector<InputControl> negative;
    // PadAxis entries: which stick or trigger.
    PadAxis padAxis = PadAxis::LeftX;
    float sensitivity = 1000.0f;
    float gravity = 1000.0f;
    float dead = 0.001f;
    bool snap = false;
    bool invert = false;

    // The values an entry of `type` starts from when the file leaves them out.
    static InputAxis Defaults(AxisType type);
    friend bool operator==(const InputAxis&, const InputAxis&) = default;
};

// The named buttons and axes.
class InputMap {
public:
    // The bindings of assets/input/default.yaml, for when the file cannot be read.
    static InputMap BuiltIn();
    // Reads a map file. Each bad entry logs an error with file:line:column and is skipped; the
    // rest loads. A missing file, a YAML syntax error or a file without an "axes" sequence logs
    // an error and gives the built-in map.
    static InputMap Load(const std::string& path);
    // The same rules, from text; `fileName` names it in messages.
    static InputMap Parse(std::string_view text, const std::string& fileName);

    const std::vector<InputAxis>& axes() const { return axes_; }
    void Add(InputAxis axis) { axes_.push_back(std::move(axis)); }
    bool Has(std::string_view name) const;

private:
    std::vector<InputAxis> axes_;
};

}  // namespace platform

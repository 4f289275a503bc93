#pragma once

#include <memory>
#include <vector>

#include "platform/input/InputEvent.h"

namespace platform {

// Turns SDL's events into input events. Owns the events and game-controller subsystems and
// the open controllers; the renderer owns video and the window.
class SdlInputSource {
public:
    // nullptr, with an error on the log, when SDL's event subsystem cannot start.
    static std::unique_ptr<SdlInputSource> Open();
    ~SdlInputSource();
    SdlInputSource(const SdlInputSource&) = delete;
    SdlInputSource& operator=(const SdlInputSource&) = delete;

    // Appends every pending event.
    void Pump(std::vector<InputEvent>& out);
    bool touchScreenPresent() const;
    // The on-screen keyboard / text composition; needs video to be up.
    void SetTextInput(bool active);
    // The system pointer; needs video to be up.
    void SetCursorVisible(bool visible);

private:
    struct Impl;
    explicit SdlInputSource(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform

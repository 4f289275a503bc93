/*
 * Gives input tests a fixed 60 Hz step and a ready application whose events come from the test
 * itself.
 */
#pragma once

#include <gtest/gtest.h>

#include "platform/core/Application.h"
#include "platform/input/Input.h"
#include "platform/input/InputService.h"

namespace platform::testing {

inline constexpr float kFrame = 1.0f / 60.0f;

// A headless application with a scripted-only input service on the default map file.
class InputFixture : public ::testing::Test {
protected:
    InputFixture() : service_(app_.AddService<InputService>(Options())) {}

    static InputServiceOptions Options() {
        InputServiceOptions options;
        options.backend = InputServiceOptions::Backend::None;
        return options;
    }

    // A count of 0 runs no frame.
    void Frame(int count = 1) {
        for (int i = 0; i < count; ++i) app_.RunFrame(kFrame);
    }
    ScriptedInput& script() { return service_.scripted(); }

    // Must stay declared before service_, whose initializer uses it.
    Application app_;
    InputService& service_;
};

}  // namespace platform::testing

#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/GameTypes.h"
#include "platform/Runtime.h"
#include "platform/core/Scene.h"
#include "platform/core/Screen.h"
#include "platform/input/ScriptedInput.h"
#include "platform/physics/Rigidbody.h"
#include "support/HeadlessRuntime.h"
#include "table/BallScript.h"
#include "table/FlipperScript.h"
#include "table/PinballScript.h"

namespace game::testing {

// The real table, headless, with its stored settings in a directory of the test's own.
class TableScene {
public:
    explicit TableScene(const std::string& dataDir) {
        platform::RuntimeOptions options;
        options.headless = true;
        options.dataDirectory = dataDir;
        runtime = std::make_unique<platform::Runtime>(options);
        game::RegisterGameTypes();
        platform::Screen::SetSize(720, 1280);
        loaded = runtime->LoadScene("scenes/table.yaml");
        pinball = runtime->scene().FindComponent<PinballScript>();
    }

    void Run(float seconds) {
        const int frames = static_cast<int>(seconds * 60.0f + 0.5f);
        for (int i = 0; i < frames; ++i) runtime->app().RunFrame(1.0f / 60.0f);
    }
    platform::ScriptedInput& input() { return runtime->scripted(); }
    // Drops the newest ball into the drain and lets the drain take it.
    void DrainBall() {
        platform::SceneObject* drain = runtime->scene().Find("Table/Drain");
        pinball->balls().back()->transform().SetPosition(drain->transform().position());
        Run(0.2f);
    }
    FlipperScript& flipper(bool right) {
        return *runtime->scene()
                    .Find(right ? "Table/Flippers/FlipperRight" : "Table/Flippers/FlipperLeft")
                    ->GetComponent<FlipperScript>();
    }
    // The newest ball, in the table's own frame.
    platform::Vector3 BallPosition() const {
        return pinball->transform().InverseTransformPoint(
            pinball->balls().back()->transform().position());
    }
    platform::Vector3 BallVelocity() const {
        return pinball->transform().InverseTransformDirection(
            pinball->balls().back()->GetComponent<platform::Rigidbody>()->velocity());
    }

    std::unique_ptr<platform::Runtime> runtime;
    bool loaded = false;
    PinballScript* pinball = nullptr;
};

// Tests that start the table themselves, as often as they need, on one store of their own.
class TableSceneTest : public ::testing::Test {
protected:
    std::string dataDir = testsupport::FreshDataDirectory("tb-");
};

// Tests that start from the table, loaded before the test's own set-up.
class TableSceneFixture : public ::testing::Test, public TableScene {
protected:
    TableSceneFixture() : TableScene(testsupport::FreshDataDirectory("tb-")) {}
    // The test framework's own Run is not the table's.
    using TableScene::Run;
};

}  // namespace game::testing

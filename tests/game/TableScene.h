#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "game/GameTypes.h"
#include "platform/Runtime.h"
#include "platform/core/Scene.h"
#include "platform/core/Screen.h"
#include "platform/input/ScriptedInput.h"
#include "platform/physics/Rigidbody.h"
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

class TableSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        dataDir = (std::filesystem::temp_directory_path() /
                   ("tb-table-" +
                    std::string(::testing::UnitTest::GetInstance()->current_test_info()->name())))
                      .string();
        std::filesystem::remove_all(dataDir);
    }
    std::string dataDir;
};

}  // namespace game::testing

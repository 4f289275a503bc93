#pragma once

// Measures how the real table plays: the figures a pinball player feels (gravity, the
// flipper's stroke, bounces, the plunger, the lanes, where balls drain). Each probe runs the
// table scene headless and puts a ball where the figure needs it.
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/AutoplayScript.h"
#include "game/GameTypes.h"
#include "platform/Runtime.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/input/ScriptedInput.h"
#include "platform/physics/Joints.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "table/BallScript.h"
#include "table/FlipperScript.h"
#include "table/PinballScript.h"
#include "table/PlungerScript.h"

namespace game::feel {

// 1 unit is about 5 cm.
inline constexpr float kUnitsPerMetre = 20.0f;
inline constexpr float kBallRadius = 0.27f;

// Prints one figure so a run of the probe lists them all.
inline void Report(const std::string& name, double value, const char* unit) {
    std::printf("feel: %-44s %9.3f %s\n", name.c_str(), value, unit);
    std::fflush(stdout);
}

// The table scene on a headless runtime, with a ball in play.
class ProbeTable {
public:
    explicit ProbeTable(const std::string& name, std::uint64_t seed = 7) {
        dataDir_ = (std::filesystem::temp_directory_path() / ("tb-feel-" + name)).string();
        std::filesystem::remove_all(dataDir_);
        platform::RuntimeOptions options;
        options.headless = true;
        options.dataDirectory = dataDir_;
        options.seed = seed;
        runtime = std::make_unique<platform::Runtime>(options);
        game::RegisterGameTypes();
        platform::Screen::SetSize(720, 1280);
        loaded = runtime->LoadScene("scenes/table.yaml");
        pinball = runtime->scene().FindComponent<PinballScript>();
        if (!loaded || !pinball) return;
        pinball->isMobile = false;
        // The first ball is served after 4 s.
        Run(4.5f);
    }
    ~ProbeTable() {
        runtime.reset();
        std::filesystem::remove_all(dataDir_);
    }
    bool ok() const { return loaded && pinball && HasBall(); }
    // False while no ball is on the table: drained, or taken by the warp.
    bool HasBall() const { return !pinball->balls().empty(); }

    // Frames of `dt` seconds; `each` runs after every frame and stops the run by returning
    // false.
    void Run(float seconds, float dt = 1.0f / 60.0f, const std::function<bool()>& each = {}) {
        const int frames = static_cast<int>(seconds / dt + 0.5f);
        for (int i = 0; i < frames; ++i) {
            runtime->app().RunFrame(dt);
            if (each && !each()) return;
        }
    }
    // One physics step per frame, 1 ms each, for figures that need the fine time line.
    void FineSteps() { platform::Time::SetFixedDeltaTime(0.001f); }

    platform::ScriptedInput& input() { return runtime->scripted(); }
    platform::SceneObject* Find(const std::string& path) { return runtime->scene().Find(path); }
    FlipperScript& flipper(bool right) {
        return *Find(right ? "Table/Flippers/FlipperRight" : "Table/Flippers/FlipperLeft")
                    ->GetComponent<FlipperScript>();
    }
    platform::HingeJoint& hinge(bool right) {
        return *Find(right ? "Table/Flippers/FlipperRight" : "Table/Flippers/FlipperLeft")
                    ->GetComponent<platform::HingeJoint>();
    }
    platform::Rigidbody& ball() {
        return *pinball->balls().back()->GetComponent<platform::Rigidbody>();
    }
    const platform::Transform& table() const { return pinball->transform(); }

    // Table frame: x across, y off the playfield, z up the playfield toward the arch.
    platform::Vector3 Local(const platform::Vector3& world) const {
        return table().InverseTransformPoint(world);
    }
    platform::Vector3 LocalDir(const platform::Vector3& world) const {
        return table().InverseTransformDirection(world);
    }
    platform::Vector3 BallPosition() { return Local(ball().transform().position()); }
    platform::Vector3 BallVelocity() { return LocalDir(ball().velocity()); }

    // Puts the ball at `position` (table frame, y = resting on the playfield when left at its
    // default) moving at `velocity`, rolling without slip.
    void PlaceBall(platform::Vector3 position, platform::Vector3 velocity = {0, 0, 0}) {
        if (position.y == 0.0f) position.y = kBallRadius;
        platform::Rigidbody& body = ball();
        body.transform().SetPosition(table().TransformPoint(position));
        body.SetVelocity(table().TransformDirection(velocity));
        const platform::Vector3 spin =
            glm::cross(platform::Vector3(0, 1, 0), velocity) / kBallRadius;
        body.SetAngularVelocity(table().TransformDirection(spin));
        body.WakeUp();
    }

    // Flipper frame in the table plane: its pivot, the bat's direction from the pivot toward
    // its tip, and the bat's upper normal (toward +z).
    struct Bat {
        platform::Vector3 pivot;
        platform::Vector3 along;
        platform::Vector3 normal;
    };
    Bat BatOf(bool right) {
        platform::SceneObject& object = flipper(right).object();
        Bat bat;
        bat.pivot = Local(object.transform().position());
        // On the playfield, so a ball placed from it rests there.
        bat.pivot.y = 0.0f;
        platform::Vector3 dir = LocalDir(object.transform().right());
        dir.y = 0.0f;
        bat.along = glm::normalize(dir);
        bat.normal = platform::Vector3(-bat.along.z, 0.0f, bat.along.x);
        if (bat.normal.z < 0.0f) bat.normal = -bat.normal;
        return bat;
    }

    std::unique_ptr<platform::Runtime> runtime;
    bool loaded = false;
    PinballScript* pinball = nullptr;

private:
    std::string dataDir_;
};

// A ball's bounce off whatever it meets: the share of its speed along the impulse that it
// keeps. Samples every physics step from the moment it is placed.
struct Bounce {
    double in = 0.0;   // m/s toward the surface
    double out = 0.0;  // m/s away from it
    double ratio() const { return in > 0.0 ? out / in : 0.0; }
};

// `normal`, when given, is the surface's outward normal: the bounce is taken along it rather
// than along the throw.
inline Bounce MeasureBounce(ProbeTable& table, platform::Vector3 position,
                            platform::Vector3 velocity, float seconds = 0.6f,
                            platform::Vector3 normal = {0, 0, 0}) {
    table.FineSteps();
    table.PlaceBall(position, velocity);
    std::vector<platform::Vector3> v;
    table.Run(seconds, 0.001f, [&] {
        v.push_back(table.BallVelocity());
        return true;
    });
    // The impact is the first step that changes the velocity by more than gravity and
    // friction could.
    std::size_t hit = 0;
    for (std::size_t i = 1; i < v.size() && hit == 0; ++i) {
        const float speed = std::max(glm::length(v[i - 1]), 1.0f);
        if (glm::length(v[i] - v[i - 1]) > 0.25f * speed) hit = i;
    }
    Bounce bounce;
    if (hit == 0 || hit + 4 >= v.size()) return bounce;
    // Along the throw, back; a ball let go from rest takes the impulse's direction. A
    // contact with a moving bat may push for a few steps more, so the best of the next four
    // counts.
    const platform::Vector3 before = v[hit - 1];
    const platform::Vector3 n = glm::length(normal) > 0.0f     ? glm::normalize(normal)
                                : glm::length(velocity) > 0.0f ? -glm::normalize(velocity)
                                                               : glm::normalize(v[hit] - before);
    bounce.in = -glm::dot(before, n) / kUnitsPerMetre;
    for (std::size_t k = hit; k < hit + 4; ++k) {
        bounce.out = std::max(bounce.out, double(glm::dot(v[k], n)) / kUnitsPerMetre);
    }
    return bounce;
}

}  // namespace game::feel

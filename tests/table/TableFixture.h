/*
 * Gives table tests a small working scene and a way to step it. The constructor starts the
 * runtime, registers the game types, creates the objects and finally wires them into the
 * controller, all before any frame runs. Tests then act on the controller, advance time in fixed
 * steps of 1/60 s and read the probe's counters to see what was broadcast.
 */
#pragma once

#include <gtest/gtest.h>

#include "cameras/StandardCamera.h"
#include "game/GameTypes.h"
#include "platform/Runtime.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Renderer.h"
#include "support/HeadlessRuntime.h"
#include "table/BallScript.h"
#include "table/PinballScript.h"

namespace game::testing {

// Counts the table's broadcasts.
class BroadcastProbe : public platform::Component {
public:
    static constexpr std::string_view kTypeName = "BroadcastProbe";
    // Broadcasts are matched by these registered names, so a name that differs from the one sent
    // would leave its counter at 0.
    static void Reflect(platform::TypeBuilder<BroadcastProbe>& t) {
        t.Operation("PinballNewGame", &BroadcastProbe::PinballNewGame)
            .Operation("PinballGameOver", &BroadcastProbe::PinballGameOver)
            .Operation("FlipperMove", &BroadcastProbe::FlipperMove);
    }
    void PinballNewGame() { ++newGames; }
    void PinballGameOver() { ++gameOvers; }
    // The parentheses matter: without them the += would bind to leftMoves alone and right moves
    // would go uncounted.
    void FlipperMove(bool right) { (right ? rightMoves : leftMoves) += 1; }

    int newGames = 0;
    int gameOvers = 0;
    int leftMoves = 0;
    int rightMoves = 0;
};

// A table controller with a ball template, a start position and a follow camera, built in
// code on a headless runtime.
class TableFixture : public ::testing::Test {
protected:
    TableFixture() : runtime_(testsupport::HeadlessOptions("table-fixture")) {
        // Registration comes before the first game component is added below.
        game::RegisterGameTypes();
        platform::Scene& scene = runtime_.scene();
        table = &scene.CreateObject("Table");
        pinball = table->AddComponent<PinballScript>();
        probe = scene.CreateObject("Probe", table).AddComponent<BroadcastProbe>();
        start = &scene.CreateObject("Start", table);
        start->transform().SetPosition({1.0f, 2.0f, 3.0f});
        balls = &scene.CreateObject("Balls", table);

        // A template rather than a scene object: the controller receives it as the pattern for its
        // balls, and the Balls object starts out empty.
        platform::SceneObject& ball = scene.CreateTemplate("Ball");
        ball.AddComponent<platform::SphereCollider>()->radius = 0.27f;
        ball.AddComponent<platform::Rigidbody>()->mass = 4.0f;
        auto* look = ball.AddComponent<platform::MeshRenderer>();
        auto material = platform::Material::Create("Standard");
        material->SetColor({0.8f, 0.8f, 0.8f, 1.0f});
        look->SetSharedMaterial(material);
        ball.AddComponent<BallScript>()->force = 20.0f;

        platform::SceneObject& cameraObject = scene.CreateObject("Main Camera");
        camera = cameraObject.AddComponent<StandardCamera>();

        // Wired last, once every target exists; no frame has run yet, so the controller never
        // steps with these unset.
        pinball->ballTemplate = &ball;
        pinball->ballStartPosition = start;
        pinball->ballParent = balls;
        pinball->ballCamera = camera;
    }

    void RunSeconds(float seconds) {
        // Adding 0.5 rounds to the nearest frame, so a product just under a whole number does not
        // lose one: 0.2 s gives 12 frames and 0.5 s gives 30. Zero seconds runs none.
        const int frames = static_cast<int>(seconds * 60.0f + 0.5f);
        for (int i = 0; i < frames; ++i) runtime_.app().RunFrame(1.0f / 60.0f);
    }
    void RunFrame() { runtime_.app().RunFrame(1.0f / 60.0f); }

    // Declared first, so it is built before the pointers below are set. They point into its scene
    // and own nothing.
    platform::Runtime runtime_;
    platform::SceneObject* table = nullptr;
    platform::SceneObject* start = nullptr;
    platform::SceneObject* balls = nullptr;
    PinballScript* pinball = nullptr;
    BroadcastProbe* probe = nullptr;
    StandardCamera* camera = nullptr;
};

}  // namespace game::testing

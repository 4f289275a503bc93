/*
 * Builds the scene that camera tests share and exposes raw pointers into it. Launch() creates the
 * world and the camera in code, then loads the control panels from a scene file and looks up their
 * components by path. The pointers belong to the current runtime's scene, so a test must call
 * Launch() before using them and must read them again after Restart(). RunFrames() and Scripted()
 * then drive the rig with simulated time and input.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "cameras/CameraSwitch.h"
#include "cameras/CameraTypeSetting.h"
#include "cameras/CharacterAnimController.h"
#include "cameras/CollisionHandler.h"
#include "cameras/FPSCamera.h"
#include "cameras/ObstructionHandler.h"
#include "cameras/PlayerController.h"
#include "cameras/RTSCamera.h"
#include "cameras/StandardCamera.h"
#include "cameras/TopDownCamera.h"
#include "game/GameTypes.h"
#include "platform/Runtime.h"
#include "platform/anim/Animator.h"
#include "platform/core/Scene.h"
#include "platform/core/Screen.h"
#include "platform/input/InputService.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/settings/Settings.h"
#include "platform/ui/Dropdown.h"
#include "settings/FPSCameraSettings.h"
#include "settings/RTSCameraSettings.h"
#include "settings/StandardCameraSettings.h"
#include "settings/TopDownCameraSettings.h"
#include "support/HeadlessRuntime.h"

namespace testsupport {

// The main camera with all four camera controllers, a ball, a walker on a floor, and the
// game's own camera controls (scenes/ui/camera_panels.yaml) on a headless runtime. Each test
// gets a store of its own; Restart() starts a new runtime on the same store, as a relaunch.
// Its parts are public so that table-driven cases can check them.
class CameraRig : public ::testing::Test {
public:
    // The directory is made here and not in Launch(), because FreshDataDirectory() deletes what it
    // finds; a relaunch would otherwise lose the stored values.
    CameraRig() : dataDirectory(FreshDataDirectory("camera-rig-")) {}

    // Builds the rig; `beforeFirstFrame` may store values or change the scene first.
    void Launch() {
        platform::RuntimeOptions options;
        options.headless = true;
        options.dataDirectory = dataDirectory;
        runtime = std::make_unique<platform::Runtime>(options);
        game::RegisterGameTypes();
        platform::Screen::SetSize(1080, 1920);
        platform::Scene& scene = runtime->scene();

        ground = &scene.CreateObject("Ground");
        // The box is 1 high and centred at -0.5, so its top face lies at y = 0, the level the
        // walker stands on.
        ground->transform().SetPosition({0.0f, -0.5f, 0.0f});
        ground->AddComponent<platform::BoxCollider>()->size = {400.0f, 1.0f, 400.0f};

        // This ball has no collider or body, so physics does not move it; a test places it through
        // its transform.
        ball = &scene.CreateObject("Ball");
        ball->transform().SetPosition({0.0f, 0.27f, 0.0f});
        ball->AddComponent<platform::MeshRenderer>();
        obstruction = ball->AddComponent<game::ObstructionHandler>();

        walker = &scene.CreateObject("Walker");
        // The walker gets a layer of its own, apart from the ground and the ball, which keep the
        // default one.
        walker->SetLayer(12);
        walker->transform().SetPosition({0.0f, 1.0f, 10.0f});
        auto* body = walker->AddComponent<platform::Rigidbody>();
        // Without gravity and with rotation frozen, the walker neither sinks nor tips over between
        // a test's inputs.
        body->useGravity = false;
        body->constraints = platform::kFreezeRotation;
        auto* capsule = walker->AddComponent<platform::CapsuleCollider>();
        capsule->radius = 0.4f;
        // Centred at y = 1, a capsule 2 high spans y = 0 to 2 and just touches the floor.
        capsule->height = 2.0f;
        foot = &scene.CreateObject("Foot", walker);
        // In world space this is 1 - 0.95 = 0.05, slightly above the floor, where the ground check
        // starts from.
        foot->transform().SetLocalPosition({0.0f, -0.95f, 0.0f});
        player = walker->AddComponent<game::PlayerController>();
        player->moveSetting.groundCheckPoints = {foot};
        player->moveSetting.ground = 1;
        walker->AddComponent<game::CharacterAnimController>();
        model = &scene.CreateObject("Model", walker);
        model->AddComponent<platform::MeshRenderer>();
        // The animator sits on the child model, while the controller that goes with it sits on the
        // walker. Its parameters are declared by hand here, with the types listed below.
        animator = model->AddComponent<platform::Animator>();
        animator->parameters = {{"Grounded", platform::AnimatorParameterType::Bool},
                                {"Running", platform::AnimatorParameterType::Float}};

        cameraObject = &scene.CreateObject("Main Camera");
        cameraObject->SetTag("MainCamera");
        cameraObject->transform().SetPosition({0.0f, 10.0f, 20.0f});
        view = cameraObject->AddComponent<platform::Camera>();
        follow = cameraObject->AddComponent<game::StandardCamera>();
        follow->target = ball;
        cameraObject->AddComponent<game::CollisionHandler>()->collisionLayer = 1;
        topDown = cameraObject->AddComponent<game::TopDownCamera>();
        topDown->target = ball;
        // All four controllers share one camera object. Three start disabled, so that the follow
        // camera alone is active until a test or the controls switch over.
        topDown->SetEnabled(false);
        rts = cameraObject->AddComponent<game::RTSCamera>();
        rts->groundLayer = 1;
        rts->SetEnabled(false);
        fps = cameraObject->AddComponent<game::FPSCamera>();
        fps->controller = player;
        fps->SetEnabled(false);

        // A failed ASSERT returns from Launch() but not from the test that called it. On a first
        // launch the control pointers below are then still null.
        ASSERT_TRUE(runtime->LoadScene("scenes/ui/camera_panels.yaml"));
        controls = scene.Find("Camera Settings");
        ASSERT_NE(controls, nullptr);
        cameraSwitch = controls->GetComponent<game::CameraSwitch>();
        modeList = scene.Find("Camera Settings/Mode")->GetComponent<platform::Dropdown>();
        followPanel = Panel<game::StandardCameraSettings>("Follow");
        topDownPanel = Panel<game::TopDownCameraSettings>("TopDown");
        rtsPanel = Panel<game::RTSCameraSettings>("Strategy");
        fpsPanel = Panel<game::FPSCameraSettings>("FirstPerson");
    }

    // A relaunch: the runtime closes (saving the store) and a new one opens on it.
    void Restart() {
        // The old runtime must be gone before Launch() runs. Its assignment would otherwise
        // construct the new runtime first, which would open the store before the old one had saved
        // it.
        runtime.reset();
        Launch();
    }

    // Each frame advances 1/60 s whatever the real time, so 60 frames make one simulated second.
    void RunFrames(int count) {
        for (int i = 0; i < count; ++i) runtime->app().RunFrame(1.0f / 60.0f);
    }
    // The service is looked up on each call, so the result also fits the runtime that Restart()
    // created. It needs a launched rig.
    static platform::ScriptedInput& Scripted() {
        return platform::InputService::Current()->scripted();
    }
    // Paths are relative to the controls' root: "Window/Follow" looks up "Camera
    // Settings/Window/Follow". The object must exist, since the result is a reference; the
    // expectation names the path if it does not.
    platform::SceneObject& Find(const std::string& path) const {
        platform::SceneObject* found = runtime->scene().Find("Camera Settings/" + path);
        EXPECT_NE(found, nullptr) << path;
        return *found;
    }
    // The component of type W on the object at `path`, under the same rule as Find(): it must be
    // there.
    template <class W>
    W& Widget(const std::string& path) const {
        W* widget = Find(path).GetComponent<W>();
        EXPECT_NE(widget, nullptr) << path;
        return *widget;
    }

    // Belongs to the fixture and not to a runtime, which is what lets Restart() find the earlier
    // values.
    std::string dataDirectory;
    std::unique_ptr<platform::Runtime> runtime;
    platform::SceneObject* ground = nullptr;
    platform::SceneObject* ball = nullptr;
    platform::SceneObject* walker = nullptr;
    platform::SceneObject* foot = nullptr;
    platform::SceneObject* model = nullptr;
    platform::SceneObject* cameraObject = nullptr;
    platform::SceneObject* controls = nullptr;
    platform::Camera* view = nullptr;
    platform::Animator* animator = nullptr;
    game::PlayerController* player = nullptr;
    game::ObstructionHandler* obstruction = nullptr;
    game::StandardCamera* follow = nullptr;
    game::TopDownCamera* topDown = nullptr;
    game::RTSCamera* rts = nullptr;
    game::FPSCamera* fps = nullptr;
    game::CameraSwitch* cameraSwitch = nullptr;
    platform::Dropdown* modeList = nullptr;
    game::StandardCameraSettings* followPanel = nullptr;
    game::TopDownCameraSettings* topDownPanel = nullptr;
    game::RTSCameraSettings* rtsPanel = nullptr;
    game::FPSCameraSettings* fpsPanel = nullptr;

private:
    // Unlike Find(), this reports nothing for a missing panel and yields null, so a test that
    // relies on a panel has to check its pointer.
    template <class P>
    P* Panel(const std::string& name) const {
        platform::SceneObject* object = runtime->scene().Find("Camera Settings/Window/" + name);
        return object ? object->GetComponent<P>() : nullptr;
    }
};

}  // namespace testsupport

/*
 * Tries the laser features on the loaded table with a game running: the top barrier, the nudge and
 * its button, and the silo that fades in front of the ball. Place moves the ball to a chosen spot
 * in the table's own coordinates, and Run lets physics and scripts respond. SetUp has to see a
 * ball in play first, because the helpers work on the last ball in the pinball object's list.
 */
#include <gtest/gtest.h>

#include <string>

#include "cameras/CollisionHandler.h"
#include "cameras/StandardCamera.h"
#include "devices/CameraShakeScript.h"
#include "game/TableScene.h"
#include "lights/LaserEffectScript.h"
#include "platform/core/Scene.h"
#include "platform/input/ScriptedInput.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Button.h"
#include "table/BallCameraScript.h"
#include "table/BallScript.h"
#include "table/PinballScript.h"

namespace game {
namespace {

using platform::Vector3;

// The real table, headless, a game under way.
class LaserTable : public testing::TableSceneFixture {
protected:
    void SetUp() override {
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test goes on without
        // a table or a ball.
        ASSERT_TRUE(loaded);
        table = &pinball->object();
        Run(4.5f);
        ASSERT_FALSE(pinball->balls().empty());
    }
    platform::Scene& scene() { return runtime->scene(); }
    // Looks the ball up on each call, so the helpers follow the current last ball even after a new
    // game. The list must not be empty.
    platform::SceneObject& ball() { return pinball->balls().back()->object(); }
    platform::Rigidbody& body() { return *ball().GetComponent<platform::Rigidbody>(); }
    // Puts the ball at a table-local point moving at a table-local velocity.
    void Place(const Vector3& at, const Vector3& velocity = Vector3(0.0f)) {
        // The point takes the table's position into account, while the velocity is only a
        // direction with a speed and must not be shifted by it.
        ball().transform().SetPosition(table->transform().TransformPoint(at));
        body().SetVelocity(table->transform().TransformDirection(velocity));
    }

    platform::SceneObject* table = nullptr;
};

TEST_F(LaserTable, StrikingTheTopBarrierPaysAndOpensTheLanesUntilTheNextGame) {
    auto* barrier = scene().Find("Table/Lasers/BarrierTop")->GetComponent<LaserEffectScript>();
    // The score is compared with its earlier value, so points already made do not matter. A
    // difference of exactly 1000 also rules out a second payment.
    const int before = pinball->score;
    Place({-0.4f, 0.3f, 6.1f}, {0, 0, 9});
    Run(0.4f);
    EXPECT_TRUE(barrier->removed());
    EXPECT_EQ(pinball->score - before, 1000);
    EXPECT_FALSE(barrier->GetComponent<platform::BoxCollider>()->enabled());

    pinball->NewGame();
    EXPECT_FALSE(barrier->removed());
    EXPECT_TRUE(barrier->GetComponent<platform::BoxCollider>()->enabled());
}

TEST_F(LaserTable, TheNudgeKeyAndTheShakeButtonShakeTheCameraAndTheBall) {
    platform::SceneObject* button = scene().Find("Table/ShakeUI/ShakeButton");
    ASSERT_TRUE(button->activeSelf()) << "shown for the game while shaking is allowed";
    auto* shake = scene().Find("Main Camera")->GetComponent<CameraShakeScript>();

    // The ball starts at rest, so a speed above 3 one frame after the key must come from the
    // nudge.
    Place({0, 0.3f, -2});
    Run(0.02f);
    runtime->scripted().TapKey(platform::Key::T);
    Run(1.0f / 60.0f);
    EXPECT_TRUE(shake->Shaking);
    EXPECT_GT(glm::length(body().velocity()), 3.0f) << "the ball got the tilt impulse";

    Run(1.0f);
    EXPECT_FALSE(shake->Shaking);
    // Placing the ball again clears its velocity, otherwise the first impulse could satisfy the
    // second check. The button's handlers act at once, with no frame in between.
    Place({0, 0.3f, -2});
    button->GetComponent<platform::Button>()->onClick.Invoke();
    EXPECT_TRUE(shake->Shaking);
    EXPECT_GT(glm::length(body().velocity()), 3.0f);
}

TEST_F(LaserTable, TheShakeButtonStaysHiddenWhileShakingIsNotAllowed) {
    platform::SceneObject* button = scene().Find("Table/ShakeUI/ShakeButton");
    pinball->SetTilt(false);
    // With shaking off, NewGame leaves the button alone: here a visible one stays visible, and
    // below a hidden one stays hidden.
    pinball->NewGame();
    EXPECT_TRUE(button->activeSelf()) << "left as it was";
    pinball->SetTilt(true);
    button->SetActive(false);
    pinball->SetTilt(false);
    pinball->NewGame();
    EXPECT_FALSE(button->activeSelf());
}

TEST_F(LaserTable, TheSiloFadesWhileTheBallIsBehindItAndComesBack) {
    platform::SceneObject* eye = scene().Find("Main Camera");
    // These camera scripts are switched off so that the eye stays where the test puts it.
    eye->GetComponent<StandardCamera>()->SetEnabled(false);
    eye->GetComponent<CollisionHandler>()->SetEnabled(false);
    eye->GetComponent<BallCameraScript>()->SetEnabled(false);
    // A kinematic body is not moved by forces or contacts, so the ball keeps its place for the
    // whole second.
    body().isKinematic = true;
    Place({3.72f, 0.32f, 6.4f});
    eye->transform().SetPosition(table->transform().TransformPoint({3.2f, 4.2f, -1.2f}));
    eye->transform().LookAt(ball().transform().position());
    platform::Material& tower =
        *scene().Find("Table/Lasers/Silo/Tower")->GetComponent<platform::Renderer>()->material();
    const platform::Color original = tower.color();
    Run(1.0f);
    EXPECT_LE(tower.color().a, 0.16f);
    // A see-through surface that wrote depth would hide what is drawn behind it later, so depth
    // writing has to be off during the fade and on again afterwards.
    EXPECT_FALSE(tower.zWrite());

    // Only the ball moves; the eye stays. The colour must then equal the saved one exactly, not
    // just come close to it.
    Place({-0.4f, 0.32f, 0.0f});
    Run(1.0f);
    EXPECT_EQ(tower.color(), original);
    EXPECT_TRUE(tower.zWrite());
}

}  // namespace
}  // namespace game

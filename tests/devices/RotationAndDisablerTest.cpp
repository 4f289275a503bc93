/*
 * Checks that an element turned by rotation tweens answers the flippers' broadcast, and that a
 * disabler component switches its object off. The fixture puts two named tween presets beside the
 * element, FlipperFalls sends the message through the table, and Yaw reads back the angle reached.
 */
#include <gtest/gtest.h>

#include "devices/ElemIRotationScript.h"
#include "devices/ObjectDisabler.h"
#include "platform/tween/TweenPresets.h"
#include "table/TableFixture.h"

namespace game::testing {
namespace {

// An element on the table that turns 90 degrees either way in 0.2 s and says when it is done.
class ElemIRotationScriptTest : public TableFixture {
protected:
    void SetUp() override {
        platform::SceneObject& holder = runtime_.scene().CreateObject("Spinner", table);
        auto* presets = holder.AddComponent<platform::TweenPresets>();
        presets->presets.push_back(Turn("forward", 90.0f));
        presets->presets.push_back(Turn("reverse", -90.0f));
        element = holder.AddComponent<ElemIRotationScript>();
        // Each turn is looked up by object and preset name, so these strings must match the
        // presets added above.
        element->rotationTweenForward = {&holder, "forward"};
        element->rotationTweenReverse = {&holder, "reverse"};
        element->featureDisabled = false;
        RunFrame();
    }

    static platform::TweenPreset Turn(const char* name, float degrees) {
        platform::TweenPreset preset;
        preset.name = name;
        preset.kind = platform::TweenKind::Rotate;
        // The turn is relative to the current rotation, so a reverse turn after a forward one ends
        // at 0, not at -90.
        preset.mode = platform::TweenMode::By;
        preset.vector = {0.0f, degrees, 0.0f};
        preset.duration = 0.2f;
        preset.onComplete = "OnRotationComplete";
        return preset;
    }
    // The flippers' broadcast, as a falling flipper sends it.
    void FlipperFalls(bool right) {
        // The flag picks the direction: false turns the element by 90 degrees, true turns it back.
        table->BroadcastMessage("FlipperMove", platform::Arg(right),
                                platform::Receiver::NotRequired);
    }
    float Yaw() const {
        // The angle runs from +z towards +x: a forward vector of (1, 0, 0) gives atan2(1, 0),
        // which is 90 degrees.
        const platform::Vector3 forward = element->transform().forward();
        return glm::degrees(std::atan2(forward.x, forward.z));
    }

    ElemIRotationScript* element = nullptr;
};

TEST_F(ElemIRotationScriptTest, TurnsOneWayPerFlipperAndDropsRequestsWhileTurning) {
    FlipperFalls(false);
    EXPECT_TRUE(element->isTurning());
    FlipperFalls(false);  // dropped: a turn is playing
    // Longer than the 0.2 s turn, so it has ended; a second turn, had it been accepted, would show
    // as a yaw beyond 90.
    RunSeconds(0.3f);
    EXPECT_FALSE(element->isTurning());
    EXPECT_NEAR(Yaw(), 90.0f, 0.5f);

    FlipperFalls(true);
    RunSeconds(0.3f);
    EXPECT_NEAR(Yaw(), 0.0f, 0.5f);
}

TEST_F(ElemIRotationScriptTest, DisabledElementsStayPut) {
    element->featureDisabled = true;
    FlipperFalls(false);
    // Each switch is tried alone: first the feature flag with the component enabled, then the
    // reverse.
    element->featureDisabled = false;
    element->SetEnabled(false);
    FlipperFalls(true);
    RunSeconds(0.3f);
    EXPECT_FALSE(element->isTurning());
    EXPECT_NEAR(Yaw(), 0.0f, 0.01f);
}

TEST_F(ElemIRotationScriptTest, ObjectDisablerSwitchesItsObjectOffAtCreation) {
    platform::SceneObject& hidden = runtime_.scene().CreateObject("Hidden", table);
    hidden.AddComponent<ObjectDisabler>();
    // No frame has run since the component was added, so the object must already be off.
    EXPECT_FALSE(hidden.activeSelf());
    EXPECT_TRUE(table->activeSelf());
}

}  // namespace
}  // namespace game::testing

/*
 * Checks a lamp that lights and pays points when a ball enters its volume. The tests call the
 * trigger callbacks themselves instead of moving a ball through physics, then run a frame before
 * reading the lamp's state and colour. The points collect in the fixture's pinball object, so
 * payments add up within a test.
 */
#include <gtest/gtest.h>

#include "LightsFixture.h"
#include "lights/CircleLightScript.h"

namespace game::testing {
namespace {

class CircleLightScriptTest : public LightsFixture {
protected:
    // The fields are filled before the first frame so that this frame already works with them.
    // Green stands for lit and blue for dark in the colour checks.
    void SetUp() override {
        LightsFixture::SetUp();
        circle = MakeLit("Circle").AddComponent<CircleLightScript>();
        circle->colorEnabled = kGreen;
        circle->colorDisabled = kBlue;
        circle->score = 20;
        circle->useTrigger = true;
        circle->lightOn = true;  // the first frame darkens it whatever the data says
        RunFrame();
    }
    platform::Color Colour() const {
        return circle->GetComponent<platform::Renderer>()->material()->color();
    }
    // The ball rests in the volume for `seconds`, as the physics steps report it.
    void Rest(float seconds) {
        // Adding 0.5 rounds to the nearest frame, so a product that falls just short of a whole
        // number does not lose one: 1.0 s gives 60 frames.
        const int frames = static_cast<int>(seconds * 60.0f + 0.5f);
        for (int i = 0; i < frames; ++i) {
            circle->OnTriggerStay(Visitor());
            RunFrame();
        }
    }

    CircleLightScript* circle = nullptr;
};

TEST_F(CircleLightScriptTest, StartsDarkAndPaysNothing) {
    EXPECT_FALSE(circle->lightOn);
    EXPECT_FALSE(circle->IsLit());
    EXPECT_EQ(Colour(), kBlue);
    EXPECT_EQ(pinball->score, 0);
}

TEST_F(CircleLightScriptTest, WithoutResetAfterWaitItStaysLitWhileInsideAndPaysOncePerEntry) {
    circle->OnTriggerEnter(Visitor());
    RunFrame();
    EXPECT_TRUE(circle->IsLit());
    EXPECT_EQ(Colour(), kGreen);
    // A full second of stay reports must leave the score at 20. Only leaving and entering again
    // brings the second payment, to 40.
    Rest(1.0f);
    EXPECT_TRUE(circle->IsLit());
    EXPECT_EQ(pinball->score, 20);

    circle->OnTriggerExit(Visitor());
    RunFrame();
    EXPECT_FALSE(circle->IsLit());
    EXPECT_EQ(Colour(), kBlue);

    circle->OnTriggerEnter(Visitor());
    RunFrame();
    EXPECT_EQ(pinball->score, 40);
}

TEST_F(CircleLightScriptTest, WithResetAfterWaitARestingBallPaysAgainAboutEveryWait) {
    circle->resetAfterWait = true;
    circle->waitForReset = 0.2f;
    circle->OnTriggerEnter(Visitor());
    RunFrame();
    EXPECT_EQ(pinball->score, 20);
    Rest(1.0f);
    // A switch-off every 0.2 s plus the frame it takes to light again: four or five more.
    EXPECT_GE(pinball->score, 20 + 4 * 20);
    EXPECT_LE(pinball->score, 20 + 5 * 20);

    // Leaving does not darken it: the timer does.
    circle->OnTriggerExit(Visitor());
    // Longer than the 0.2 s wait, so even a lamp lit just before the exit has time to go dark.
    RunSeconds(0.3f);
    EXPECT_FALSE(circle->IsLit());
}

TEST_F(CircleLightScriptTest, SetLightOnWhileLitPaysNothingAndSetLightValueDrivesTheLamp) {
    circle->SetLightOn();
    // The second call finds the lamp lit and adds nothing. The later 40 comes from
    // SetLightValue(true), which pays because the lamp was dark again by then.
    circle->SetLightOn();
    EXPECT_EQ(pinball->score, 20);
    circle->SetLightValue(false);
    RunFrame();
    EXPECT_FALSE(circle->IsLit());
    circle->SetLightValue(true);
    RunFrame();
    EXPECT_TRUE(circle->IsLit());
    EXPECT_EQ(pinball->score, 40);
}

TEST_F(CircleLightScriptTest, WithoutTriggerUseTheVolumeIsIgnored) {
    circle->useTrigger = false;
    circle->OnTriggerEnter(Visitor());
    RunFrame();
    EXPECT_FALSE(circle->IsLit());
}

}  // namespace
}  // namespace game::testing

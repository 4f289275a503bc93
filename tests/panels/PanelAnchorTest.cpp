/*
 * Drives anchors through slides, fades, delays and toggles, and reads the result from the panel's
 * rectangle and from counters on the anchor's events. A test sets up an anchor, runs one frame so
 * that it takes its start position, makes a request and then steps fixed frames until the motion
 * should be over. Waits last two frames longer than the motion, so that rounding at the end cannot
 * decide a result. Parameter sets are followed by a probe component on the same panel, which keeps
 * the pointers it receives.
 */
#include <gtest/gtest.h>

#include "PanelFixture.h"
#include "panels/PanelAnchorParams.h"
#include "panels/PanelAnchorWithParams.h"
#include "panels/PanelStackParams.h"
#include "platform/ui/FadeGroup.h"

namespace game::testing {
namespace {

// Records the parameter sets handed to its panel.
class ParamsProbe : public platform::Component {
public:
    static constexpr std::string_view kTypeName = "ParamsProbe";
    static void Reflect(platform::TypeBuilder<ParamsProbe>& t) {
        // Nothing in the tests connects the probe to an anchor directly. The sets reach it through
        // these reflected operation names, so renaming one here would cut it off.
        t.Operation("AnchorParams", &ParamsProbe::AnchorParams)
            .Operation("FadeParams", &ParamsProbe::FadeParams);
    }
    void AnchorParams(PanelAnchorParams* params) { anchorSets.push_back(params); }
    void FadeParams(PanelAnchorParams* params) { fadeSets.push_back(params); }
    std::vector<PanelAnchorParams*> anchorSets;
    std::vector<PanelAnchorParams*> fadeSets;
};

class PanelAnchorTest : public PanelFixture {
protected:
    PanelAnchorTest() { platform::TypeOf<ParamsProbe>(); }
};

TEST_F(PanelAnchorTest, ForwardSlidesToTheTargetInRealTimeWhilePausedAndBackwardReturns) {
    platform::SceneObject& panel = MakePanel("Panel");
    PanelAnchor& anchor = AddAnimIn(panel);
    AnchorEvents events;
    events.Watch(anchor);
    Frames(1);
    EXPECT_FLOAT_EQ(MinX(panel), 1.0f);
    // Scaled time stands still from here on, so any progress of the slide below comes from real
    // time.
    platform::Time::SetTimeScale(0.0f);

    anchor.AnimateAnchors(false);
    EXPECT_EQ(events.starts, 1);
    // Half of 0.25 s is 8 frames of 1/64 s, so the panel is midway between 1 and 0. The second
    // wait adds 10 frames, which makes 18 for a slide of 16.
    Seconds(kSlide / 2);
    EXPECT_GT(MinX(panel), 0.0f);
    EXPECT_LT(MinX(panel), 1.0f);
    EXPECT_EQ(events.forward, 0);
    Seconds(kSlide / 2 + 2 * kFrame);
    EXPECT_FLOAT_EQ(MinX(panel), 0.0f);
    EXPECT_FLOAT_EQ(panel.GetComponent<platform::RectTransform>()->anchorMax.x, 1.0f);
    EXPECT_EQ(events.forward, 1);
    EXPECT_EQ(events.backward, 0);

    anchor.AnimateAnchors(true);
    Seconds(kSlide + 2 * kFrame);
    EXPECT_FLOAT_EQ(MinX(panel), 1.0f);
    EXPECT_EQ(events.backward, 1);
    EXPECT_EQ(events.starts, 2);
}

TEST_F(PanelAnchorTest, BackwardWaitsItsOutDelayInScaledTime) {
    platform::SceneObject& panel = MakePanel("Panel");
    PanelAnchor& anchor = AddAnimIn(panel);
    anchor.animationDelayOutSec = 0.5f;
    Frames(1);
    anchor.AnimateAnchors(false);
    Seconds(kSlide + 2 * kFrame);
    platform::Time::SetTimeScale(0.0f);
    anchor.AnimateAnchors(true);
    // These 64 frames would be enough for the 0.5 s delay and the slide together, so a panel still
    // at 0 shows that the delay is held by the pause.
    Seconds(1.0f);
    EXPECT_FLOAT_EQ(MinX(panel), 0.0f) << "the delay does not run while paused";
    platform::Time::SetTimeScale(1.0f);
    // The whole delay is still to come: 32 frames of delay, 16 of slide and 2 spare.
    Seconds(0.5f + kSlide + 2 * kFrame);
    EXPECT_FLOAT_EQ(MinX(panel), 1.0f);
}

TEST_F(PanelAnchorTest, StillAnchorCompletesInsideTheRequestAndHandsOverItsParameters) {
    platform::SceneObject& panel = MakePanel("Panel");
    // No rectangle, target or time is set, so there is nothing to move and the anchor completes
    // inside the call. That is why the checks below need no frames.
    auto* anchor = panel.AddComponent<PanelAnchor>();
    auto* set = panel.AddComponent<PanelAnchorParams>();
    auto* probe = panel.AddComponent<ParamsProbe>();
    AnchorEvents events;
    events.Watch(*anchor);
    Frames(1);
    panel.SetActive(false);

    anchor->AnimateAnchorsToggle(set);
    EXPECT_TRUE(panel.activeSelf()) << "a request shows its panel";
    EXPECT_EQ(events.forward, 1);
    ASSERT_EQ(probe->anchorSets.size(), 1u);
    EXPECT_EQ(probe->anchorSets[0], set);
    EXPECT_FALSE(anchor->isReverse()) << "a still motion counts as started";
    // The direction flips on each accepted toggle, so this one runs backward. It passes no set,
    // and the probe's count staying at 1 shows that the earlier set is not handed over again.
    anchor->AnimateAnchorsToggle();
    EXPECT_EQ(events.backward, 1);
    EXPECT_EQ(probe->anchorSets.size(), 1u) << "a request without a set forgets the old one";
}

TEST_F(PanelAnchorTest, FadeRunsBesideAStillMotionAndEndsAfterItsTime) {
    platform::SceneObject& panel = MakePanel("Panel");
    auto* fade = panel.AddComponent<platform::FadeGroup>();
    auto* anchor = panel.AddComponent<PanelAnchor>();
    anchor->fadeGroup = fade;
    // Fade bounds use a scale of 0 to 255 while the group's alpha runs from 0 to 1, so 255 becomes
    // 1.0.
    anchor->fadeFrom = 255.0f;
    anchor->fadeTo = 0.0f;
    anchor->animationFadeTimeSec = 0.5f;
    AnchorEvents events;
    events.Watch(*anchor);
    Frames(1);
    EXPECT_FLOAT_EQ(fade->alpha, 1.0f) << "the reset sets the start opacity";
    anchor->AnimateAnchors(false);
    // Motion and fade report their ends separately: the still motion is finished at once, while
    // the fade needs its 0.5 s, or 32 frames.
    EXPECT_EQ(events.forward, 1);
    EXPECT_EQ(events.fadeForward, 0);
    Seconds(0.25f);
    EXPECT_GT(fade->alpha, 0.2f);
    EXPECT_LT(fade->alpha, 0.8f);
    Seconds(0.25f + 2 * kFrame);
    EXPECT_FLOAT_EQ(fade->alpha, 0.0f);
    EXPECT_EQ(events.fadeForward, 1);
}

TEST_F(PanelAnchorTest, RefusedAndBusyTogglesKeepTheirDirection) {
    platform::SceneObject& panel = MakePanel("Panel");
    PanelAnchor& anchor = AddAnimIn(panel);
    AnchorEvents events;
    events.Watch(anchor);
    Frames(1);
    // A disabled anchor refuses before it announces or turns around, so there is no start event
    // and it still faces backward.
    anchor.animationDisabled = true;
    anchor.AnimateAnchorsToggle();
    EXPECT_TRUE(anchor.isReverse());
    EXPECT_EQ(events.starts, 0);

    anchor.animationDisabled = false;
    anchor.AnimateAnchorsToggle();
    EXPECT_FALSE(anchor.isReverse());
    Frames(2);
    // Hiding the panel in mid-slide lets the next toggle show that even a busy request makes its
    // panel active. The slide already running then carries on to its target and completes once.
    panel.SetActive(false);
    anchor.AnimateAnchorsToggle();
    EXPECT_EQ(events.starts, 2) << "a busy toggle still announces itself";
    EXPECT_TRUE(panel.activeSelf());
    EXPECT_FALSE(anchor.isReverse()) << "and leaves the direction where it was";
    Seconds(kSlide + 2 * kFrame);
    EXPECT_EQ(events.forward, 1);
    EXPECT_FLOAT_EQ(MinX(panel), 0.0f);
}

TEST_F(PanelAnchorTest, AnIdleSiblingAnnouncesOnceWhenItHearsTheOtherAnchorEnd) {
    platform::SceneObject& panel = MakeStackPanel("Panel");
    PanelAnchor& animIn = *PanelAnchor::FindByName(&panel, "animIn");
    PanelAnchor& animOut = *PanelAnchor::FindByName(&panel, "animOut");
    AnchorEvents outEvents;
    outEvents.Watch(animOut);
    Frames(1);
    animIn.AnimateAnchors(false);
    Seconds(kSlide + 2 * kFrame);
    EXPECT_EQ(outEvents.backward, 1) << "reset anchors face backward";
    // The sibling has made its one announcement by now, so this second end of animIn must not add
    // another.
    animIn.AnimateAnchors(true);
    Seconds(kSlide + 2 * kFrame);
    EXPECT_EQ(outEvents.backward, 1);
    EXPECT_EQ(PanelAnchor::FindByName(&panel, "none"), nullptr);
}

TEST_F(PanelAnchorTest, WithParamsFindsTheSetOnTheAnchorsPanelOfTheAnchorKindOnly) {
    platform::SceneObject& panel = MakePanel("Panel");
    auto* anchor = panel.AddComponent<PanelAnchor>();
    auto* stackSet = panel.AddComponent<PanelStackParams>();
    stackSet->_id = "shared";
    auto* anchorSet = panel.AddComponent<PanelAnchorParams>();
    anchorSet->_id = "mine";
    auto* probe = panel.AddComponent<ParamsProbe>();
    platform::SceneObject& button = MakePanel("Button");
    auto* trigger = button.AddComponent<PanelAnchorWithParams>();
    trigger->panelAnchor = anchor;
    Frames(1);

    trigger->panelAnchorParamId = "mine";
    trigger->AnimateAnchorsToggle();
    // This id exists on the panel, but on a stack set, so the lookup finds no anchor set and the
    // request goes out without one. The probe therefore keeps just the first entry.
    trigger->panelAnchorParamId = "shared";
    trigger->AnimateAnchors(true);
    EXPECT_EQ(probe->anchorSets, (std::vector<PanelAnchorParams*>{anchorSet}));
}

}  // namespace
}  // namespace game::testing

/*
 * Runs a panel stack through pushes, pops, copies and resets, and checks both its list of panels
 * and where the panels end up on screen. A push plays the new panel's animIn forward and the
 * covered panel's animOut forward, and a pop plays both backward. The stack's list changes at once
 * while the motions take frames, so tests call Settle before they read final positions or make a
 * request that must be accepted. Requests made during a motion are used on purpose to show what
 * the stack refuses.
 */
#include <gtest/gtest.h>

#include "PanelFixture.h"
#include "panels/InfoHelpPanel.h"
#include "panels/PanelAddToStackWithParams.h"
#include "panels/PanelStackParams.h"
#include "platform/core/Log.h"

namespace game::testing {
namespace {

class PanelStackTest : public PanelFixture {
protected:
    PanelStackTest() {
        root = &MakeStackPanel("Root", true);
        stack = scene().CreateObject("Stack").AddComponent<PanelStack>();
        // The root must be set before the first frame, because the stack puts it on its list when
        // it starts. Tests therefore run a frame before their first push.
        stack->rootPanel = root;
    }

    // The slide takes 16 frames and this runs 19, which leaves room for the stack to notice the
    // end.
    void Settle() { Seconds(kSlide + 3 * kFrame); }
    std::vector<platform::SceneObject*> Panels() const {
        std::vector<platform::SceneObject*> panels;
        for (const auto& entry : stack->panels()) panels.push_back(entry.get());
        return panels;
    }

    platform::SceneObject* root = nullptr;
    PanelStack* stack = nullptr;
};

TEST_F(PanelStackTest, PushAndPopPlayBothPanelsAnchorsBothWays) {
    platform::SceneObject& options = MakeStackPanel("Options");
    Frames(1);
    EXPECT_EQ(Panels(), (std::vector<platform::SceneObject*>{root}));
    EXPECT_FLOAT_EQ(MinX(*root), 0.0f);
    EXPECT_FLOAT_EQ(MinX(options), 1.0f);

    stack->AddToStack(&options);
    Seconds(kSlide / 2);
    // The root leaves through its animOut, from 0 to -1, so midway it lies between the two.
    EXPECT_LT(MinX(*root), 0.0f);
    EXPECT_GT(MinX(*root), -1.0f);
    Settle();
    EXPECT_FLOAT_EQ(MinX(options), 0.0f);
    EXPECT_FLOAT_EQ(MinX(*root), -1.0f);
    EXPECT_TRUE(stack->pushComplete());
    EXPECT_GT(options.GetSiblingIndex(), root->GetSiblingIndex());

    // The return value is the panel that is on top after the pop, and it is given before any
    // motion has ended.
    EXPECT_EQ(stack->RemoveFromStack(), root);
    EXPECT_FALSE(stack->popComplete());
    Settle();
    EXPECT_TRUE(stack->popComplete());
    EXPECT_FLOAT_EQ(MinX(options), 1.0f);
    EXPECT_FLOAT_EQ(MinX(*root), 0.0f);
    EXPECT_EQ(Panels(), (std::vector<platform::SceneObject*>{root}));
    EXPECT_TRUE(options.activeSelf()) << "a panel that left stays in the scene";
}

TEST_F(PanelStackTest, RefusesAPanelAlreadyOnTheStackAndASecondPushInOneFrame) {
    platform::SceneObject& first = MakeStackPanel("First");
    platform::SceneObject& second = MakeStackPanel("Second");
    Frames(1);
    stack->AddToStack(root);
    EXPECT_EQ(Panels().size(), 1u);

    stack->AddToStack(&first);
    // The push of the first panel is still in progress, so this one is dropped, not queued. The
    // same call is accepted further down, after Settle.
    stack->AddToStack(&second);
    EXPECT_EQ(Panels(), (std::vector<platform::SceneObject*>{root, &first}));
    Settle();
    stack->AddToStack(&first);
    EXPECT_EQ(Panels().size(), 2u) << "the top itself is refused";
    stack->AddToStack(&second);
    EXPECT_EQ(Panels(), (std::vector<platform::SceneObject*>{root, &first, &second}));
}

TEST_F(PanelStackTest, AStillPanelCompletesAtOnceSoASecondPushInTheFrameIsTaken) {
    platform::SceneObject& still = MakePanel("Still");
    still.AddComponent<PanelAnchor>()->_name = "animIn";
    still.AddComponent<PanelAnchor>()->_name = "animOut";
    platform::SceneObject& next = MakeStackPanel("Next");
    Frames(1);
    stack->AddToStack(&still);
    // The root has only just begun to slide out, yet this push is accepted: whether a push is
    // complete depends on the panel that enters, and the still one finished inside its call.
    stack->AddToStack(&next);
    EXPECT_EQ(Panels(), (std::vector<platform::SceneObject*>{root, &still, &next}));
}

TEST_F(PanelStackTest, PopOfTheRootEmptiesTheStackAndBackToRootRestoresIt) {
    Frames(1);
    // Null has two causes in this test: here the root was popped with nothing below it, and in the
    // second call the stack is already empty.
    EXPECT_EQ(stack->RemoveFromStack(), nullptr);
    EXPECT_TRUE(Panels().empty());
    EXPECT_TRUE(stack->popComplete()) << "nothing below waits for a motion";
    Settle();
    EXPECT_FLOAT_EQ(MinX(*root), 1.0f) << "the root plays its animIn backward";
    EXPECT_EQ(stack->RemoveFromStack(), nullptr);

    stack->BackToRoot();
    EXPECT_EQ(Panels(), (std::vector<platform::SceneObject*>{root}));
    // No frame has run since the call, so the root was placed directly and not slid in.
    EXPECT_FLOAT_EQ(MinX(*root), 0.0f);
}

TEST_F(PanelStackTest, BackToRootResetsEveryOpenPanelAtOnce) {
    platform::SceneObject& a = MakeStackPanel("A");
    platform::SceneObject& b = MakeStackPanel("B");
    Frames(1);
    stack->AddToStack(&a);
    Settle();
    stack->AddToStack(&b);
    Settle();
    root->SetActive(false);

    stack->BackToRoot();
    EXPECT_EQ(Panels(), (std::vector<platform::SceneObject*>{root}));
    EXPECT_TRUE(root->activeSelf());
    EXPECT_FLOAT_EQ(MinX(*root), 0.0f);
    EXPECT_FLOAT_EQ(MinX(a), 1.0f);
    EXPECT_FLOAT_EQ(MinX(b), 1.0f);
    // One more frame shows that no motion left over from the reset panels moves them again.
    Frames(1);
    EXPECT_FLOAT_EQ(MinX(a), 1.0f);
}

TEST_F(PanelStackTest, ACopyIsDestroyedOnceItHasLeftAndASecondPopCancelsThat) {
    platform::SceneObject& help = MakeStackPanel("Help");
    help.SetAsFirstSibling();
    Frames(1);
    stack->AddToStackWithNewInstance(&help);
    ASSERT_EQ(Panels().size(), 1u) << "the copy is pushed a frame later";
    Frames(1);
    ASSERT_EQ(Panels().size(), 2u);
    // The reference turns false once its object is destroyed, which a raw pointer could not show.
    platform::Ref<platform::SceneObject> copy = Panels()[1];
    EXPECT_EQ(copy->name(), "Help(Clone)");
    EXPECT_GT(copy->GetSiblingIndex(), root->GetSiblingIndex())
        << "the copy draws over the panel below though its template sits before it";
    Settle();
    EXPECT_FLOAT_EQ(MinX(help), 1.0f) << "the template stays where it was";

    stack->RemoveFromStack();
    Settle();
    EXPECT_FALSE(copy) << "destroyed at the end of its motion";

    stack->AddToStackWithNewInstance(&help);
    Frames(1);
    platform::Ref<platform::SceneObject> second = Panels()[1];
    Settle();
    // The first pop starts the copy's slide out and marks it for destruction. The second comes
    // while that slide runs, so it removes nothing, but it clears the mark and the copy outlives
    // its motion.
    stack->RemoveFromStack();
    stack->RemoveFromStack();
    Settle();
    EXPECT_TRUE(second) << "the refused second pop forgot the copy";
    EXPECT_EQ(Panels().size(), 1u);
}

TEST_F(PanelStackTest, PushWithParametersHandsTheStackSetEvenWhenRefused) {
    platform::SceneObject& info = MakeStackPanel("Info");
    info.AddComponent<InfoHelpPanel>();
    auto* set = info.AddComponent<PanelStackParams>();
    set->_id = "hint";
    set->paramList = {{"title", "Hi"}};
    auto* button = scene().CreateObject("Button").AddComponent<PanelAddToStackWithParams>();
    button->panelStack = stack;
    button->panelToAdd = &info;
    button->panelStackParamId = "hint";
    platform::SceneObject& bare = MakeStackPanel("Bare");
    Frames(1);

    platform::LogCapture log;
    button->AddToStack();
    EXPECT_TRUE(log.Contains(platform::LogLevel::Info, "title:Hi"));
    log.Clear();
    // The panel is already on the stack, so the push is refused, but the set is handed over before
    // that is decided and the title is logged again.
    button->AddToStack();
    EXPECT_TRUE(log.Contains(platform::LogLevel::Info, "title:Hi"));
    // Passing a set argument, even a null one, asks for a handover. This panel has no component to
    // take it, which gives the one error.
    stack->AddToStack(&bare, nullptr);
    EXPECT_EQ(log.Count(platform::LogLevel::Error), 1) << "no receiver of the stack set";
}

TEST_F(PanelStackTest, APanelStillMovingIsNeitherPoppedNorPushedSoTheStackNeverLocks) {
    platform::SceneObject& options = MakeStackPanel("Options");
    Frames(1);
    stack->AddToStack(&options);
    Frames(2);
    // Null here means refused, not empty: after 2 of 16 frames the panel is still entering, and
    // both entries stay on the list.
    EXPECT_EQ(stack->RemoveFromStack(), nullptr) << "still sliding in";
    EXPECT_EQ(Panels().size(), 2u);
    Settle();
    EXPECT_TRUE(stack->pushComplete());
    EXPECT_EQ(stack->RemoveFromStack(), root);
    Frames(2);
    // The panel has left the list but not the screen. Accepting it now would start animIn forward
    // while it still runs backward, so it has to wait until the pop is complete.
    stack->AddToStack(&options);
    EXPECT_EQ(Panels().size(), 1u) << "still sliding out";
    Settle();
    EXPECT_TRUE(stack->popComplete());
    stack->AddToStack(&options);
    Settle();
    EXPECT_EQ(Panels().size(), 2u);
    EXPECT_FLOAT_EQ(MinX(options), 0.0f);
    EXPECT_TRUE(stack->pushComplete());
}

TEST_F(PanelStackTest, APanelWithoutAnimInIsRefusedWithAnError) {
    platform::SceneObject& broken = MakePanel("Broken");
    Frames(1);
    platform::LogCapture log;
    stack->AddToStack(&broken);
    EXPECT_TRUE(log.Contains(platform::LogLevel::Error,
                             "PanelStack - panel \"Broken\" has no anchor \"animIn\""));
    EXPECT_EQ(Panels().size(), 1u);
    // The refusal comes before the stack marks a push as running. Otherwise it would wait for an
    // end that no anchor could report, and later requests would be blocked.
    EXPECT_TRUE(stack->pushComplete());
}

}  // namespace
}  // namespace game::testing

/*
 * Steps pop-ups and small UI helpers through simulated time and checks what they show, call or
 * log. A pop-up request hands its texts to the panel's parameter set, and the labels take them
 * over when the slide ends, or at once if the panel does not slide. Component fields are set
 * before the first frame, because some of them, such as the dynamic listener's argument flag, are
 * read only once. Waits that follow a slide to its end add a few frames of slack.
 */
#include <gtest/gtest.h>

#include "PanelFixture.h"
#include "panels/DynamicListener.h"
#include "panels/FadeGroupHideScript.h"
#include "panels/PanelAnchorParams.h"
#include "panels/PopupPanel.h"
#include "panels/TextTypeWriteScript.h"
#include "panels/UITextAtPosition.h"
#include "platform/core/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/FadeGroup.h"
#include "platform/ui/Text.h"

namespace game::testing {
namespace {

class PopupPanelTest : public PanelFixture {
protected:
    // A pop-up that slides in from the right, with two labels and its text set.
    PopupPanel& MakePopup(bool still = false) {
        platform::SceneObject& panel = MakePanel("Popup");
        if (still) {
            // A plain anchor has no motion to wait for, so requests on this variant fill the
            // labels within the call itself.
            panel.AddComponent<PanelAnchor>();
        } else {
            AddAnimIn(panel);
        }
        auto* set = panel.AddComponent<PanelAnchorParams>();
        set->_id = "title_message";
        set->paramList = {{"title", ""}, {"message", ""}};
        auto* popup = panel.AddComponent<PopupPanel>();
        popup->lblTitle = MakePanel("Title", &panel).AddComponent<platform::Text>();
        popup->lblMessage = MakePanel("Message", &panel).AddComponent<platform::Text>();
        return *popup;
    }
};

TEST_F(PopupPanelTest, LabelsAreFilledOnlyWhenTheMotionEnds) {
    PopupPanel& popup = MakePopup();
    Frames(1);
    popup.OpenPopup("Rules", "Hit the bumpers");
    Seconds(kSlide / 2);
    EXPECT_EQ(popup.lblTitle->text, "");
    Seconds(kSlide / 2 + 2 * kFrame);
    EXPECT_EQ(popup.lblTitle->text, "Rules");
    EXPECT_EQ(popup.lblMessage->text, "Hit the bumpers");
    EXPECT_FLOAT_EQ(MinX(popup.object()), 0.0f);

    // The panel is open, so this request slides it out instead of refreshing it in place. The
    // labels change when that closing motion ends, which leaves "Controls" in a panel that sits
    // off-screen at 1.0.
    popup.OpenPopup("Controls", "Tap the sides");
    Seconds(kSlide / 2);
    EXPECT_EQ(popup.lblTitle->text, "Rules") << "an open pop-up closes first";
    Seconds(kSlide / 2 + 2 * kFrame);
    EXPECT_EQ(popup.lblTitle->text, "Controls");
    EXPECT_FLOAT_EQ(MinX(popup.object()), 1.0f);
}

TEST_F(PopupPanelTest, AStillPopupFillsAtTheRequestAndPlainTogglesOpenThenClose) {
    PopupPanel& popup = MakePopup(true);
    auto* anchor = popup.GetComponent<PanelAnchor>();
    Frames(1);
    popup.OpenPopup("Now", "at once");
    EXPECT_EQ(popup.lblTitle->text, "Now");
    // The direction flag tells the two positions apart: reversed means closed. After this close,
    // the first call without arguments opens the panel and the second closes it.
    popup.ClosePopup();
    EXPECT_TRUE(anchor->isReverse());
    popup.OpenPopup();
    EXPECT_FALSE(anchor->isReverse());
    popup.OpenPopup();
    EXPECT_TRUE(anchor->isReverse());
}

TEST_F(PopupPanelTest, CopiesReadTheSourceSetWhenTheirMotionEndsAndCloseThemselves) {
    PopupPanel& popup = MakePopup();
    Frames(1);
    popup.OpenPopupWithNewInstance("One", "first");
    Frames(1);
    // This comes one frame into the first copy's slide. That copy reads its text when its motion
    // ends, and by then the source's set holds "Two", so "One" is not shown by either copy.
    popup.OpenPopupWithNewInstance("Two", "second");
    Seconds(kSlide + 3 * kFrame);
    std::vector<PopupPanel*> copies;
    for (std::size_t i = 0; i < canvas->childCount(); ++i) {
        if (auto* p = canvas->child(i).GetComponent<PopupPanel>(); p && p->isClone) {
            copies.push_back(p);
        }
    }
    ASSERT_EQ(copies.size(), 2u);
    EXPECT_EQ(copies[0]->lblTitle->text, "Two") << "both read the source's latest texts";
    EXPECT_EQ(copies[1]->lblTitle->text, "Two");
    EXPECT_EQ(popup.lblTitle->text, "") << "the source itself stays closed";
    EXPECT_FLOAT_EQ(MinX(copies[0]->object()), 0.0f);

    // A Ref turns false once its object is destroyed, so it can still be tested where a raw
    // pointer would dangle. The same close call on the source leaves the source alive and active.
    platform::Ref<platform::SceneObject> first = &copies[0]->object();
    copies[0]->ClosePopupInstance();
    popup.ClosePopupInstance();
    Frames(1);
    EXPECT_FALSE(first);
    EXPECT_TRUE(popup.object().activeSelf());
}

TEST_F(PopupPanelTest, APopupWithoutItsSetWarnsAndStillOpens) {
    platform::SceneObject& panel = MakePanel("Bare");
    auto* anchor = panel.AddComponent<PanelAnchor>();
    auto* popup = panel.AddComponent<PopupPanel>();
    Frames(1);
    platform::LogCapture log;
    popup->OpenPopup("a", "b");
    EXPECT_TRUE(log.Contains(platform::LogLevel::Warning, "title_message"));
    EXPECT_FALSE(anchor->isReverse());
}

class HelpersTest : public PanelFixture {};

TEST_F(HelpersTest, TypewriterTypesOneCharacterEveryStepAndRestartsOnNewText) {
    platform::SceneObject& object = MakePanel("Hint");
    auto* label = object.AddComponent<platform::Text>();
    auto* typewriter = object.AddComponent<TextTypeWriteScript>();
    typewriter->textBox = label;
    typewriter->enableDelay = true;
    Frames(1);
    label->SetText("old");
    typewriter->SetText("Tilt é!");
    EXPECT_EQ(label->text, "") << "typing starts from an empty label, delay 0 waits nothing";
    // The text has 7 characters but 8 bytes in UTF-8. Between 2 and 6 bytes means that typing is
    // under way and not finished.
    Seconds(0.09f);
    EXPECT_GE(label->text.size(), 2u);
    EXPECT_LT(label->text.size(), 7u);
    typewriter->SetText("Go");
    EXPECT_EQ(label->text, "");
    Seconds(0.2f);
    EXPECT_EQ(label->text, "Go");

    typewriter->SetText("Tilt é!");
    for (int i = 0; i < 20; ++i) {
        Frames(1);
        const std::string& shown = label->text;
        // In UTF-8 a byte whose top two bits are set starts a multi-byte letter. A text cut inside
        // "é" would end in such a byte, 0xC3, while the whole letter ends in 0xA9, whose top bits
        // are 10. Cutting by bytes instead of characters would fail here.
        EXPECT_TRUE(shown.empty() || (static_cast<unsigned char>(shown.back()) & 0xC0) != 0xC0)
            << "never half a letter: " << shown;
    }
    EXPECT_EQ(label->text, "Tilt é!");

    platform::Time::SetTimeScale(0.0f);
    typewriter->SetText("Paused");
    Seconds(0.5f);
    EXPECT_EQ(label->text, "") << "time scale 0 halts the typing";
}

TEST_F(HelpersTest, TypewriterWaitsItsDelayAndStopKeepsTheLabel) {
    platform::SceneObject& object = MakePanel("Hint");
    auto* label = object.AddComponent<platform::Text>();
    auto* typewriter = object.AddComponent<TextTypeWriteScript>();
    typewriter->textBox = label;
    typewriter->enableDelay = true;
    typewriter->delay = 0.5f;
    Frames(1);
    label->SetText("old");
    typewriter->SetText("Hello");
    Seconds(0.4f);
    EXPECT_EQ(label->text, "old");
    // At 0.6 s the 0.5 s delay is over and typing has run for about 0.1 s, so the stop lands in
    // the middle of the word.
    Seconds(0.2f);
    typewriter->StopAnimateText();
    const std::string stopped = label->text;
    Seconds(0.5f);
    EXPECT_EQ(label->text, stopped);
    EXPECT_NE(stopped, "Hello");
}

TEST_F(HelpersTest, FadeGroupHideStartsHiddenAndShowsOnRequest) {
    platform::SceneObject& object = MakePanel("Group");
    auto* fade = object.AddComponent<platform::FadeGroup>();
    // The holder starts as a template so that the script has its fade group before it enters the
    // scene. No frame runs after Adopt, so the hiding must happen during the adoption itself.
    platform::SceneObject& holder = scene().CreateTemplate("Holder");
    holder.AddComponent<FadeGroupHideScript>()->fadeGroup = fade;
    scene().Adopt(holder);
    EXPECT_FLOAT_EQ(fade->alpha, 0.0f);
    holder.GetComponent<FadeGroupHideScript>()->Show();
    EXPECT_FLOAT_EQ(fade->alpha, 1.0f);
}

// Receives the dynamic listener's calls.
class CallTarget : public platform::Component {
public:
    static constexpr std::string_view kTypeName = "CallTarget";
    // Registers the methods by name, which lets the listener reach them through the plain string
    // in sendMessage.
    static void Reflect(platform::TypeBuilder<CallTarget>& t) {
        t.Operation("Ping", &CallTarget::Ping).Operation("Say", &CallTarget::Say);
    }
    void Ping() { ++pings; }
    void Say(const std::string& text) { said.push_back(text); }
    int pings = 0;
    std::vector<std::string> said;
};

TEST_F(HelpersTest, DynamicListenerCallsTheTaggedObjectFromItsButton) {
    platform::SceneObject& target = MakePanel("Target");
    target.SetTag("Pinball");
    auto* receiver = target.AddComponent<CallTarget>();
    platform::SceneObject& buttonObject = MakePanel("Button");
    auto* button = buttonObject.AddComponent<platform::Button>();
    auto* listener = buttonObject.AddComponent<DynamicListener>();
    listener->objectListeningTag = "Pinball";
    listener->sendMessage = "Ping";
    Frames(1);
    button->onClick.Invoke();
    // The listener reads sendMessage at each click but keeps the argument flag from its set-up.
    // "Say" is therefore called without the argument it needs, which logs one error and leaves the
    // list empty.
    listener->sendMessage = "Say";
    listener->parameter = true;
    listener->messageParameter = "hi";
    platform::LogCapture log;
    button->onClick.Invoke();
    EXPECT_EQ(receiver->pings, 1);
    EXPECT_TRUE(receiver->said.empty()) << "whether an argument goes is fixed at set-up";
    EXPECT_EQ(log.Count(platform::LogLevel::Error), 1);
}

TEST_F(HelpersTest, DynamicListenerWithoutAButtonLogsOnceAndOneWithoutTargetIsSilent) {
    // Neither listener sits on a button, yet one message is expected: a listener that finds no
    // target stays quiet. Running three frames shows that the complaint is not repeated every
    // frame.
    MakePanel("Target").SetTag("Pinball");
    auto* lost = MakePanel("Lost").AddComponent<DynamicListener>();
    lost->objectListeningTag = "Nobody";
    auto* bare = MakePanel("Bare").AddComponent<DynamicListener>();
    bare->objectListeningTag = "Pinball";
    platform::LogCapture log;
    Frames(3);
    ASSERT_EQ(log.entries().size(), 1u);
    EXPECT_EQ(log.entries()[0].message, "Dynamic Listeners belong on buttons.");
}

TEST_F(HelpersTest, TextAtPositionFollowsItsTargetWithTheOffset) {
    platform::SceneObject& target = scene().CreateObject("Ball");
    auto* label = scene().CreateObject("Label").AddComponent<UITextAtPosition>();
    label->target = &target;
    label->offset = {0.0f, 1.0f, 0.0f};
    target.transform().SetPosition({2.0f, 3.0f, 4.0f});
    Frames(1);
    EXPECT_EQ(label->transform().position(), platform::Vector3(2.0f, 4.0f, 4.0f));
}

}  // namespace
}  // namespace game::testing

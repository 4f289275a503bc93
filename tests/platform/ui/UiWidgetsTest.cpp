/*
 * Drives the widgets with scripted mouse, touch, key and text input and checks them frame by
 * frame. A test lays out boxes on a canvas, queues input, runs a frame so that the widgets react,
 * then reads their fields and what its listeners recorded. The base fixture holds the application,
 * the input script and a shared hover log, and two derived fixtures add a ready slider and a ready
 * text field. Setters called from code are mostly checked without a frame in between, because
 * their effect is due at once. Positions are pixels on a 1080 x 1920 screen, with y growing
 * upwards.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiTestScene.h"
#include "platform/input/Input.h"
#include "platform/input/InputService.h"
#include "platform/scene_io/SceneLoader.h"

namespace platform {
namespace {

using uitest::MakeBox;
using uitest::MakeCanvas;
using uitest::MakeRect;

// Writes every enter and exit it hears into a shared log.
class HoverProbe : public Component, public IPointerEnterHandler, public IPointerExitHandler {
public:
    static constexpr std::string_view kTypeName = "HoverProbe";
    // Not owned. Both handlers use it unchecked, so it has to be set before the first pointer
    // event; Probe() does that.
    std::vector<std::string>* log = nullptr;
    void OnPointerEnter(const PointerEventData&) override {
        log->push_back("enter " + object().name());
    }
    void OnPointerExit(const PointerEventData&) override {
        log->push_back("exit " + object().name());
    }
};

class UiWidgetTest : public ::testing::Test {
protected:
    // The backend is None, so the pointer, keys and text come from script() and a run does not
    // depend on a real device.
    UiWidgetTest() {
        Screen::SetSize(1080, 1920);
        InputServiceOptions options;
        options.backend = InputServiceOptions::Backend::None;
        input = &app.AddService<InputService>(options);
        events = &app.AddService<UiEventSystem>();
        canvas = &MakeCanvas(scene);
    }
    // The screen size is static and would carry over into later tests of the same process, so
    // another size is set on the way out.
    ~UiWidgetTest() override { Screen::SetSize(720, 1280); }

    ScriptedInput& script() { return input->scripted(); }
    void Frame() { app.RunFrame(1.0f / 60.0f); }
    // Queued input takes effect only when a frame runs, so each of these helpers ends with one.
    void MoveTo(Vector2 p) {
        script().MoveMouse(p);
        Frame();
    }
    // The move is queued ahead of the press in the same frame, so the button goes down at p and
    // not at the previous position.
    void Press(Vector2 p) {
        script().MoveMouse(p);
        script().PressMouseButton(0);
        Frame();
    }
    // Takes no position: the button comes up wherever the pointer was last moved, which lets a
    // test press in one place and release in another.
    void Release() {
        script().ReleaseMouseButton(0);
        Frame();
    }
    void Click(Vector2 p) {
        Press(p);
        Release();
    }
    // The rectangle is x, y, width, height. The Image gives the object a Graphic, which the tint
    // test reads; objects from a bare MakeRect have none until a test adds one.
    SceneObject& Box(SceneObject& parent, const std::string& name, const Rect& r) {
        SceneObject& object = MakeBox(scene, parent, name, r);
        object.AddComponent<Image>();
        return object;
    }
    // Probes share one log, so the order of events between objects can be checked too. Calling
    // this twice on one object adds two probes, and each logs its own line.
    HoverProbe& Probe(SceneObject& object) {
        auto* probe = object.AddComponent<HoverProbe>();
        probe->log = &log;
        return *probe;
    }

    // Has to stay above scene: members are initialised in declaration order and scene is taken
    // from app.
    Application app;
    Scene& scene = app.scene();
    InputService* input = nullptr;
    UiEventSystem* events = nullptr;
    SceneObject* canvas = nullptr;
    std::vector<std::string> log;
};

using Log = std::vector<std::string>;

// A pointer over a child still counts as over its parent. Panel holds two probes, so a crossing of
// its edge logs two lines, while a crossing of Child's edge logs one.
TEST_F(UiWidgetTest, EnterAndExitFireOncePerCrossingToEveryHandler) {
    SceneObject& panel = Box(*canvas, "Panel", {0, 0, 600, 600});
    Probe(panel);
    Probe(panel);
    SceneObject& child = Box(panel, "Child", {100, 100, 200, 100});
    Probe(child);

    MoveTo({700, 700});
    MoveTo({50, 50});
    // A move inside the same box, which must add nothing to the log.
    MoveTo({60, 60});
    EXPECT_EQ(log, (Log{"enter Panel", "enter Panel"}));
    // (150, 150) lies in Child, which spans x 100..300 and y 100..200. Only "enter Child" is
    // added, since Panel has not been left.
    MoveTo({150, 150});
    MoveTo({160, 150});
    // Back on bare Panel only Child is left; the next move, to (700, 700), leaves Panel and logs
    // its exit once per probe.
    MoveTo({50, 50});
    MoveTo({700, 700});
    EXPECT_EQ(log, (Log{"enter Panel", "enter Panel", "enter Child", "exit Child", "exit Panel",
                        "exit Panel"}));

    // Hidden while hovered: the exit still comes, once.
    log.clear();
    MoveTo({150, 150});
    panel.SetActive(false);
    Frame();
    // A second frame with the panel hidden would show up as repeated exits if the hover state had
    // not been cleared by the first.
    Frame();
    EXPECT_EQ(log, (Log{"enter Panel", "enter Panel", "enter Child", "exit Child", "exit Panel",
                        "exit Panel"}));
    EXPECT_FALSE(UiEventSystem::IsPointerOverUi());
}

// Tries the combinations of where the button goes down and up: both inside gives a click, one
// outside gives none.
TEST_F(UiWidgetTest, ButtonClicksOnlyOnPressAndReleaseOverIt) {
    SceneObject& object = Box(*canvas, "Button", {100, 100, 300, 100});
    auto* button = object.AddComponent<Button>();
    int clicks = 0;
    button->onClick.AddListener([&clicks] { ++clicks; });

    Click({200, 150});
    EXPECT_EQ(clicks, 1);
    // Down inside, dragged off, up outside: the count stays at 1.
    Press({200, 150});
    MoveTo({800, 800});
    Release();
    EXPECT_EQ(clicks, 1);
    // The reverse, down outside and up inside, gives no click either, because the press did not
    // start on the button.
    Press({800, 800});
    MoveTo({200, 150});
    Release();
    EXPECT_EQ(clicks, 1);
    // Down and up queued together land in one frame.
    script().PressMouseButton(0);
    script().ReleaseMouseButton(0);
    Frame();
    // The pointer still rests at (200, 150) from the last move, so the pair is a press and release
    // over the button and the count goes from 1 to 2.
    EXPECT_EQ(clicks, 2);

    // The group sits on the canvas, the button's parent, and blocks the click from there although
    // the button's own interactable is untouched.
    auto* lock = canvas->AddComponent<FadeGroup>();
    lock->interactable = false;
    Click({200, 150});
    EXPECT_EQ(clicks, 2);
}

// A press that lands on the interface is its own: "Fire1" (which includes mouse button 0)
// stays quiet until that press ends, while its keys still count. A press beside it counts.
TEST_F(UiWidgetTest, PressOnAWidgetIsKeptFromNamedButtonsUntilReleased) {
    Box(*canvas, "Panel", {100, 100, 300, 100});
    Press({200, 150});
    // The raw mouse query still reports the press; only the named button and the axis of that name
    // are kept quiet.
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_FALSE(Input::GetButtonDown("Fire1"));
    EXPECT_FALSE(Input::GetButton("Fire1"));
    EXPECT_EQ(Input::GetAxisRaw("Fire1"), 0.0f);
    // Leaving the panel with the button held does not hand the press over to "Fire1". What counts
    // is where it began.
    MoveTo({800, 800});
    EXPECT_FALSE(Input::GetButton("Fire1"));
    // Space also drives "Fire1". It gets through while the mouse button is still held and
    // withheld.
    script().PressKey(Key::Space);
    Frame();
    EXPECT_TRUE(Input::GetButtonDown("Fire1"));
    script().ReleaseKey(Key::Space);
    // This frame carries both the key release and the mouse release, so afterwards nothing holds
    // "Fire1" down.
    Release();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetButton("Fire1"));

    Press({800, 800});
    EXPECT_TRUE(Input::GetButtonDown("Fire1"));
    // The opposite case: a press that began beside the panel stays with "Fire1" when dragged onto
    // it, up to and including its release.
    MoveTo({200, 150});
    EXPECT_TRUE(Input::GetButton("Fire1"));
    Release();
    EXPECT_TRUE(Input::GetButtonUp("Fire1"));
}

TEST_F(UiWidgetTest, ButtonTintFollowsItsState) {
    SceneObject& object = Box(*canvas, "Button", {100, 100, 300, 100});
    auto* button = object.AddComponent<Button>();
    const Graphic& image = *object.GetComponent<Image>();

    MoveTo({800, 800});
    EXPECT_EQ(image.tint(), button->normalColor);
    MoveTo({200, 150});
    EXPECT_EQ(image.tint(), button->highlightedColor);
    Press({200, 150});
    EXPECT_EQ(image.tint(), button->pressedColor);
    // The pointer is still over the button after the release, so the tint goes back to highlighted
    // and not to normal.
    Release();
    EXPECT_EQ(image.tint(), button->highlightedColor);
    // Disabled wins over hover. The field is written directly, so the tint follows only once a
    // frame has run.
    button->interactable = false;
    Frame();
    EXPECT_EQ(image.tint(), button->disabledColor);
}

TEST_F(UiWidgetTest, ToggleFlipsOnClickAndShowsItsCheckmark) {
    SceneObject& object = Box(*canvas, "Toggle", {100, 100, 100, 100});
    SceneObject& mark = Box(object, "Check", {0, 0, 50, 50});
    auto* toggle = object.AddComponent<Toggle>();
    // The toggle shows its state by switching this object's active flag.
    toggle->graphic = &mark;
    std::vector<bool> changes;
    toggle->onValueChanged.AddListener([&changes](bool on) { changes.push_back(on); });
    // The first frame brings the mark in line with isOn, which starts false, so the box that was
    // created active becomes hidden.
    Frame();
    EXPECT_FALSE(mark.activeSelf());

    Click({150, 150});
    EXPECT_TRUE(toggle->isOn);
    EXPECT_TRUE(mark.activeSelf());
    Click({150, 150});
    EXPECT_FALSE(toggle->isOn);
    EXPECT_FALSE(mark.activeSelf());
    EXPECT_EQ(changes, (std::vector<bool>{true, false}));

    // Of these three calls only the first adds to changes: the second sets the value already held,
    // and the third changes it silently. The mark follows the silent change all the same, as the
    // last check shows.
    toggle->SetIsOn(true);
    toggle->SetIsOn(true);
    toggle->SetIsOnWithoutNotify(false);
    EXPECT_EQ(changes, (std::vector<bool>{true, false, true}));
    EXPECT_FALSE(mark.activeSelf());
}

// Adds a slider from 0 to 100 with a fill and a handle, and records each value that its change
// event carries.
class UiSliderTest : public UiWidgetTest {
protected:
    UiSliderTest() {
        SceneObject& object = Box(*canvas, "Slider", {140, 900, 800, 40});
        // The handle slides in an area inset 20 px: x from 160 to 920.
        SceneObject& fillArea =
            MakeRect(scene, object, "Fill Area", {0, 0}, {1, 1}, {20, 0}, {-20, 0});
        // Stretched over the whole fill area. The slider shows its value by moving the right
        // anchor, so 75 of 100 puts anchorMax.x at 0.75.
        SceneObject& fill = MakeRect(scene, fillArea, "Fill", {0, 0}, {1, 1});
        fill.AddComponent<Image>();
        SceneObject& slideArea =
            MakeRect(scene, object, "Handle Slide Area", {0, 0}, {1, 1}, {20, 0}, {-20, 0});
        // Anchored to a vertical line with offsets of -10 and +10 px, which makes a handle 20 px
        // wide. The slider moves both x anchors together, so the width stays and the centre marks
        // the value.
        SceneObject& handle =
            MakeRect(scene, slideArea, "Handle", {0, 0}, {0, 1}, {-10, 0}, {10, 0});
        handle.AddComponent<Image>();
        slider = object.AddComponent<Slider>();
        slider->maxValue = 100.0f;
        slider->fillRect = fill.GetComponent<RectTransform>();
        slider->handleRect = handle.GetComponent<RectTransform>();
        slider->onValueChanged.AddListener([this](float v) { changes.push_back(v); });
    }
    // Screen x of a fraction of the slide area, which is 920 - 160 = 760 px wide: 0.25 gives 160 +
    // 190 = 350.
    static float AreaX(float fraction) { return 160.0f + 760.0f * fraction; }

    Slider* slider = nullptr;
    std::vector<float> changes;
};

TEST_F(UiSliderTest, PointerSetsTheValueAlongTheDragArea) {
    Press({AreaX(0.25f), 920});
    EXPECT_FLOAT_EQ(slider->value, 25.0f);
    MoveTo({AreaX(0.75f), 925});
    EXPECT_FLOAT_EQ(slider->value, 75.0f);
    EXPECT_FLOAT_EQ(slider->fillRect->anchorMax.x, 0.75f);
    EXPECT_FLOAT_EQ(slider->handleRect->anchorMin.x, 0.75f);
    EXPECT_FLOAT_EQ(slider->handleRect->anchorMax.x, 0.75f);
    // Dragging keeps going outside the slider, clamped at the end.
    MoveTo({2000, 100});
    // The drag to x 2000 gave 100, the upper end. After this release the pointer moves across the
    // slider again, and that move must not add a fourth change.
    Release();
    MoveTo({AreaX(0.5f), 920});
    EXPECT_EQ(changes, (std::vector<float>{25.0f, 75.0f, 100.0f}));

    const Rect handle = slider->handleRect->rect();
    // Full value puts the handle's anchors at the right end of the area, x = 920, and its equal
    // offsets keep it centred there.
    EXPECT_FLOAT_EQ(handle.center().x, AreaX(1.0f));

    // With whole numbers the pointer's 33.3 is rounded to 33.
    slider->wholeNumbers = true;
    Press({AreaX(0.333f), 920});
    Release();
    EXPECT_FLOAT_EQ(slider->value, 33.0f);
    // Right to left, a point a quarter of the way from the left edge is three quarters along, so
    // it reads 75.
    slider->direction = SliderDirection::RightToLeft;
    Click({AreaX(0.25f), 920});
    EXPECT_FLOAT_EQ(slider->value, 75.0f);
}

// The setters share one rule: the value is first brought into range, and the event is raised only
// if the result differs from the value held. The WithoutNotify forms update the widget but stay
// silent.
TEST_F(UiSliderTest, SettingValuesByCodeRaisesTheirChangeEvents) {
    slider->SetValue(50.0f);
    slider->SetValue(50.0f);
    // Clamped to 100, and the event carries the clamped value, not 500.
    slider->SetValue(500.0f);
    slider->SetValueWithoutNotify(10.0f);
    EXPECT_EQ(changes, (std::vector<float>{50.0f, 100.0f}));
    EXPECT_FLOAT_EQ(slider->value, 10.0f);
    // The fill is already at 10 / 100 = 0.1 without a frame having run.
    EXPECT_FLOAT_EQ(slider->fillRect->anchorMax.x, 0.1f);

    // A value written directly is clamped and shown at LateUpdate, silently.
    slider->value = -5.0f;
    Frame();
    EXPECT_FLOAT_EQ(slider->value, 0.0f);
    EXPECT_FLOAT_EQ(slider->fillRect->anchorMax.x, 0.0f);
    EXPECT_EQ(changes.size(), 2u);

    SceneObject& dropObject = Box(*canvas, "Dropdown", {0, 0, 10, 10});
    auto* dropdown = dropObject.AddComponent<Dropdown>();
    dropdown->options = {"A", "B", "C"};
    std::vector<int> picks;
    dropdown->onValueChanged.AddListener([&picks](int i) { picks.push_back(i); });
    // With three options, 7 becomes the last index, 2. The following SetValue(2) is then no
    // change, and -1 becomes 0, so the picks are 2 and 0.
    dropdown->SetValue(7);
    dropdown->SetValue(2);
    dropdown->SetValue(-1);
    EXPECT_EQ(picks, (std::vector<int>{2, 0}));

    SceneObject& fieldObject = Box(*canvas, "Field", {0, 0, 10, 10});
    auto* field = fieldObject.AddComponent<InputField>();
    std::vector<std::string> texts;
    field->onValueChanged.AddListener([&texts](std::string t) { texts.push_back(t); });
    field->SetText("Jump");
    field->SetText("Jump");
    field->SetTextWithoutNotify("Fire1");
    EXPECT_EQ(texts, (std::vector<std::string>{"Jump"}));
    EXPECT_EQ(field->text, "Fire1");
}

// Adds a text field with a separate text and placeholder, and records its change events and its
// end-of-edit events in two lists.
class UiInputFieldTest : public UiWidgetTest {
protected:
    UiInputFieldTest() {
        SceneObject& object = Box(*canvas, "Field", {100, 500, 600, 100});
        SceneObject& shown = MakeRect(scene, object, "Text", {0, 0}, {1, 1});
        SceneObject& hint = MakeRect(scene, object, "Placeholder", {0, 0}, {1, 1});
        field = object.AddComponent<InputField>();
        field->textComponent = shown.AddComponent<Text>();
        field->placeholder = hint.AddComponent<Text>();
        field->onValueChanged.AddListener([this](std::string t) { changes.push_back(t); });
        field->onEndEdit.AddListener([this](std::string t) { ended.push_back(t); });
    }

    InputField* field = nullptr;
    Log changes;
    Log ended;
};

// Each typed character raises its own change event, while onEndEdit is raised once per edit and
// carries the final text.
TEST_F(UiInputFieldTest, ClickFocusesTypingEditsAndReturnEndsTheEdit) {
    Frame();
    EXPECT_TRUE(field->placeholder->enabled());
    Click({300, 550});
    EXPECT_TRUE(field->isFocused());
    EXPECT_TRUE(Input::textInputActive());
    EXPECT_EQ(events->selected(), &field->object());

    script().Type("Ab");
    Frame();
    script().TapKey(Key::Backspace);
    Frame();
    EXPECT_EQ(field->text, "A");
    EXPECT_EQ(field->textComponent->text, "A");
    EXPECT_FALSE(field->placeholder->enabled());
    // The line feed ends the edit after "Acd"; the "zz" behind it in the same batch is dropped, as
    // the field no longer has the focus.
    script().Type("cd\nzz");
    Frame();
    EXPECT_EQ(changes, (Log{"A", "Ab", "A", "Ac", "Acd"}));
    EXPECT_EQ(ended, (Log{"Acd"}));
    EXPECT_FALSE(field->isFocused());
    EXPECT_FALSE(Input::textInputActive());
    EXPECT_EQ(field->text, "Acd");

    // A press elsewhere ends a second edit; typing after it goes nowhere.
    Click({300, 550});
    EXPECT_TRUE(field->isFocused());
    // Return ends this edit with nothing typed, and the event still comes with "Acd". The next
    // edit is ended by the click at (900, 1500), which makes three entries in all.
    script().TapKey(Key::Return);
    Frame();
    Click({300, 550});
    Click({900, 1500});
    script().Type("x");
    Frame();
    EXPECT_EQ(ended, (Log{"Acd", "Acd", "Acd"}));
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(field->text, "Acd");
}

// Focus changes made from code act at once: the checks after the activate and deactivate calls
// need no frame.
TEST_F(UiInputFieldTest, CodeOpensAndClosesTheFieldAndEndingTwiceRaisesOnce) {
    SceneObject& otherObject = Box(*canvas, "Other", {100, 800, 600, 100});
    auto* other = otherObject.AddComponent<InputField>();
    Log otherEnded;
    other->onEndEdit.AddListener([&otherEnded](std::string t) { otherEnded.push_back(t); });

    other->ActivateInputField();
    EXPECT_TRUE(other->isFocused());
    field->ActivateInputField();  // takes the selection: the other edit ends
    EXPECT_TRUE(field->isFocused());
    EXPECT_FALSE(other->isFocused());
    // Ending the other field's edit must not switch text input off for the field that has just
    // taken over.
    EXPECT_TRUE(Input::textInputActive());
    EXPECT_EQ(otherEnded, (Log{""}));

    script().Type("Player 1");
    Frame();
    field->DeactivateInputField();
    // No edit is open any more, so this second call raises nothing.
    field->DeactivateInputField();
    EXPECT_EQ(ended, (Log{"Player 1"}));
    EXPECT_FALSE(Input::textInputActive());

    field->ActivateInputField();
    // Hiding a focused field ends its edit as well, and the event carries the text unchanged.
    field->object().SetActive(false);
    EXPECT_EQ(ended, (Log{"Player 1", "Player 1"}));
}

TEST(InputFieldFilter, ContentTypesAndLimitsDropWhatTheyRefuse) {
    struct FilterCase {
        InputContentType type;
        // Counts characters, not bytes, and 0 means no limit.
        int limit;
        const char* typed;
        const char* kept;
    };
    // The fourth case has three letters of two bytes each and a limit of 2, so four bytes are
    // kept. Integers keep a minus only in front: "-12-3a4" becomes "-1234". Decimals keep one
    // point: "3.1.4x" becomes "3.14". Names lose leading spaces, doubled spaces and a second
    // apostrophe, and each word gets one leading capital, the rest in lower case.
    const std::vector<FilterCase> cases = {
        {InputContentType::Standard, 0, "Any text, 1 2!", "Any text, 1 2!"},
        {InputContentType::Standard, 0, "tab\there", "tabhere"},
        {InputContentType::Standard, 3, "abcdef", "abc"},
        {InputContentType::Standard, 2, "\xC3\xA9\xC3\xA0\xC3\xBC", "\xC3\xA9\xC3\xA0"},
        {InputContentType::IntegerNumber, 0, "-12-3a4", "-1234"},
        {InputContentType::DecimalNumber, 0, "3.1.4x", "3.14"},
        {InputContentType::Alphanumeric, 0, "a b_c9\xC3\xA9", "abc9"},
        {InputContentType::Name, 0, "  john  o'neil's", "John O'neils"},
        {InputContentType::Name, 0, "mARY ann", "Mary Ann"},
    };
    for (const FilterCase& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(InputField::Filter(c.typed, c.type, c.limit), c.kept);
    }
}

TEST_F(UiWidgetTest, DropdownOpensAListAndPickingARowSetsTheValue) {
    SceneObject& object = Box(*canvas, "Dropdown", {100, 1000, 400, 80});
    SceneObject& caption = MakeRect(scene, object, "Label", {0, 0}, {1, 1});
    auto* dropdown = object.AddComponent<Dropdown>();
    dropdown->options = {"Follow", "Top", "Strategy"};
    dropdown->captionText = caption.AddComponent<Text>();
    // Drawn after the drop-down, yet the open list lies above it.
    Box(*canvas, "Cover", {0, 0, 1080, 990});
    std::vector<int> picks;
    dropdown->onValueChanged.AddListener([&picks](int i) { picks.push_back(i); });
    // The caption is filled in by this frame, from the option at the default value 0.
    Frame();
    EXPECT_EQ(dropdown->captionText->text, "Follow");

    Click({300, 1040});
    // The next line dereferences list(), so the test has to stop here if the list did not open.
    ASSERT_TRUE(dropdown->isExpanded());
    EXPECT_EQ(dropdown->list()->childCount(), 3u);
    // Rows of 80 px below the drop-down: the third spans y 760..840.
    Click({300, 800});
    // Row 0 spans y 920..1000 and row 1 spans 840..920, so y = 800 hits row 2, "Strategy". Cover
    // reaches up to y 990 and would have taken this click if it lay above the list.
    EXPECT_FALSE(dropdown->isExpanded());
    EXPECT_EQ(dropdown->value, 2);
    EXPECT_EQ(picks, (std::vector<int>{2}));
    EXPECT_EQ(dropdown->captionText->text, "Strategy");
    EXPECT_EQ(object.childCount(), 1u);  // the list is gone at the end of the frame

    Click({300, 1040});
    EXPECT_TRUE(dropdown->isExpanded());
    // A click on the drop-down itself while its list is open closes it again without a pick.
    Click({300, 1040});
    EXPECT_FALSE(dropdown->isExpanded());
    Click({300, 1040});
    Click({900, 1500});  // outside: closes, picks nothing
    EXPECT_FALSE(dropdown->isExpanded());
    EXPECT_EQ(picks, (std::vector<int>{2}));

    // Removed while open: the list goes with it.
    Click({300, 1040});
    ASSERT_TRUE(dropdown->isExpanded());
    scene.Destroy(object);
    Frame();
    EXPECT_EQ(scene.Find("Canvas/Dropdown"), nullptr);
}

TEST_F(UiWidgetTest, TouchesDrivePointersAndExitOnRelease) {
    SceneObject& object = Box(*canvas, "Button", {100, 100, 300, 100});
    Probe(object);
    auto* button = object.AddComponent<Button>();
    int clicks = 0;
    button->onClick.AddListener([&clicks] { ++clicks; });
    // Nothing hovers before the mouse has moved, though the UI covers the corner.
    Box(*canvas, "Corner", {0, 0, 50, 50});
    Frame();
    EXPECT_FALSE(UiEventSystem::IsPointerOverUi());

    script().BeginTouch(7, {200, 150});
    Frame();
    EXPECT_TRUE(UiEventSystem::IsPointerOverUi());
    // The finger was begun as 7, yet its pointer answers to 0, so a finger's number in the script
    // is not its pointer id.
    EXPECT_TRUE(UiEventSystem::IsPointerOverUi(0));
    EXPECT_FALSE(UiEventSystem::IsPointerOverUi(kMousePointerId));
    script().EndTouch(7);
    Frame();
    // Extra frames after the release: neither the click nor the exit may come twice.
    Frame();
    Frame();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(log, (Log{"enter Button", "exit Button"}));
    EXPECT_FALSE(UiEventSystem::IsPointerOverUi());

    // Two fingers: each is its own pointer.
    SceneObject& second = Box(*canvas, "Second", {600, 100, 300, 100});
    Probe(second);
    log.clear();
    script().BeginTouch(1, {200, 150});
    script().BeginTouch(2, {700, 150});
    Frame();
    // The second finger leaves its box before it is lifted, so it gives "exit Second" and no
    // click. The first is lifted over the button and brings the count to 2.
    script().MoveTouch(2, {900, 900});
    Frame();
    script().EndTouch(1);
    script().EndTouch(2);
    Frame();
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(log, (Log{"enter Button", "enter Second", "exit Second", "exit Button"}));
}

TEST_F(UiWidgetTest, ATouchTakingOverFromTheMouseKeepsItsOwnEnter) {
    SceneObject& panel = Box(*canvas, "Panel", {0, 0, 600, 600});
    Probe(panel);
    MoveTo({100, 100});
    script().BeginTouch(0, {100, 100});
    Frame();
    // The mouse and the finger are separate pointers at the same spot. The mouse's hover ends
    // before the finger's begins, hence an exit between two enters.
    EXPECT_EQ(log, (Log{"enter Panel", "exit Panel", "enter Panel"}));
    script().EndTouch(0);
    Frame();
    // One more frame shows that the resting mouse does not enter the panel again once the finger
    // is gone.
    Frame();
    EXPECT_EQ(log, (Log{"enter Panel", "exit Panel", "enter Panel", "exit Panel"}));
}

TEST_F(UiWidgetTest, SceneDataSetsFieldsAndBindsWidgetEvents) {
    // Has to precede the load, so that the component types named in the text are known.
    RegisterUiTypes();
    // The toggle's graphic names Menu/Switch/Check, an object that appears further down in the
    // text, so the reference can be bound only after that object exists.
    const LoadResult result = LoadSceneFromString(scene, R"(objects:
  - name: Menu
    components:
      - type: Canvas
        referenceResolution: [540, 960]
        sortingOrder: 3
    children:
      - name: Switch
        components:
          - type: RectTransform
            anchorMin: [0, 0]
            anchorMax: [0, 0]
            offsetMin: [50, 50]
            offsetMax: [150, 100]
          - type: Image
            color: [0.2, 0.4, 0.8, 1]
          - type: Toggle
            graphic: Menu/Switch/Check
        children:
          - name: Check
            active: false
      - name: Go
        components:
          - type: RectTransform
            anchorMin: [0, 0]
            anchorMax: [0, 0]
            offsetMin: [200, 50]
            offsetMax: [300, 100]
          - type: Image
          - type: Button
            onClick:
              - {target: Menu/Switch, component: Toggle, operation: SetIsOn, arg: true}
)",
                                                  "menu.yaml");
    ASSERT_TRUE(result.ok) << (result.errors.empty() ? "" : result.errors[0]);
    SceneObject* menu = scene.Find("Menu");
    ASSERT_NE(menu, nullptr);
    auto* toggle = menu->Find("Switch")->GetComponent<Toggle>();
    EXPECT_EQ(toggle->graphic.get(), menu->Find("Switch/Check"));
    EXPECT_EQ(menu->GetComponent<Canvas>()->sortingOrder, 3);

    // Reference 540 x 960 on a 1080 x 1920 screen: scale 2.
    Click({500, 150});
    // (500, 150) divided by 2 is (250, 75), inside Go's 200..300 by 50..100. The button's onClick
    // entry then calls SetIsOn on the toggle, so the loaded binding is tested together with the
    // scale.
    EXPECT_TRUE(toggle->isOn);
    EXPECT_TRUE(menu->Find("Switch/Check")->activeSelf());

    // A clone keeps the fields and points its references into the copy.
    SceneObject& copy = scene.Instantiate(*menu);
    auto* copiedToggle = copy.Find("Switch")->GetComponent<Toggle>();
    // If the copy still pointed at the original's Check, toggling the copy would show and hide a
    // mark in the other menu.
    EXPECT_EQ(copiedToggle->graphic.get(), copy.Find("Switch/Check"));
    EXPECT_EQ(copy.Find("Go")->GetComponent<RectTransform>()->offsetMin, Vector2(200, 50));
    EXPECT_EQ(copy.Find("Go")->GetComponent<Button>()->onClick.listenerCount(), 1u);
}

}  // namespace
}  // namespace platform

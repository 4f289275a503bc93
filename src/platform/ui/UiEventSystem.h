#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Application.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/UiFrame.h"

namespace platform {

// One pointer as the event system sees it in one frame.
struct UiPointerInput {
    int id = kMousePointerId;
    Vector2 position{0.0f};
    bool held = false;
    // Went down / up in this frame (a mouse may do both in one frame).
    bool pressed = false;
    bool released = false;
    // Released by the system (a cancelled touch): no click.
    bool cancelled = false;
};

// Drives the widgets from the pointer and the keyboard. An engine service: add it after the
// InputService, so that its PollEvents (stage 1 of the frame) reads this frame's input; widget
// events therefore run before Start and Update.
//
// Pointers: when touches are present each touch is a pointer (id = finger id) and the mouse is
// ignored (it may be simulated from the first finger); otherwise the mouse (id -1, button 0) is,
// once it has moved or pressed since the last touch (a simulated mouse that stays where the
// finger lifted does not hover anything).
//
// Each frame, in this order:
//  1. The canvases are walked (UiFrame) and text typed this frame goes to the selected object's
//     ITextInputHandler components. A pointer that vanished (a touch gone, the mouse yielding
//     to touches) releases without a click and exits everything, before any other pointer
//     moves: so a touch taking over from the mouse leaves its own enters standing.
//  2. For each pointer: the topmost raycastable graphic under it is hit (reverse draw order).
//     Hover: the hit object and all its ancestors count as entered. Objects that leave that set
//     get OnPointerExit (deepest first), then objects that join it get OnPointerEnter
//     (outermost first): exactly once each per crossing.
//  3. Press: the selection moves to the first object up from the hit with an ISelectHandler or
//     IDeselectHandler, or to none (the old one hears OnDeselect, the new one OnSelect); then
//     OnPointerDown goes to the first object up from the hit with an IPointerDownHandler
//     (else with an IPointerClickHandler): the press target. The first object up with an
//     IDragHandler becomes the drag target.
//  4. Held and moved: OnDrag to the drag target.
//  5. Release: OnPointerUp to the press target; OnPointerClick when the first object up from the
//     hit with an IPointerClickHandler is the press target. A touch then exits everything.
// Events go to every enabled component of the object that implements the interface, in
// component order. OnPointerExit goes to every implementing component, enabled or not and
// even on an object that has gone inactive, so that an exit always follows an enter.
class UiEventSystem : public EngineService {
public:
    UiEventSystem();
    ~UiEventSystem() override;
    UiEventSystem(const UiEventSystem&) = delete;
    UiEventSystem& operator=(const UiEventSystem&) = delete;

    // The newest live event system, or nullptr.
    static UiEventSystem* Current();
    // Whether any pointer is over a raycastable UI graphic in this frame (false without an
    // event system): cameras ignore their input then.
    static bool IsPointerOverUi();
    static bool IsPointerOverUi(int pointerId);

    void PollEvents(Application& app) override;
    // One frame of work on given input; PollEvents feeds it from Input.
    void Process(const Scene& scene, const std::vector<UiPointerInput>& pointers,
                 std::string_view typed);

    SceneObject* selected() const { return selected_.get(); }
    // Moves the selection (OnDeselect to the old object, OnSelect to the new one).
    void SetSelected(SceneObject* object);
    // The deepest object the pointer has entered, or nullptr.
    SceneObject* hovered(int pointerId) const;
    const UiFrame& frame() const { return frame_; }

private:
    struct PointerState {
        int id = kMousePointerId;
        Vector2 lastPosition{0.0f};
        Vector2 pressPosition{0.0f};
        // Root first.
        std::vector<Ref<SceneObject>> entered;
        Ref<SceneObject> press;
        Ref<SceneObject> drag;
        bool seen = false;
    };

    void GatherInput();
    PointerState& StateFor(int id, Vector2 position);
    void UpdateHover(PointerState& state, SceneObject* hit, const PointerEventData& data);
    void ExitAll(PointerState& state, const PointerEventData& data);
    // Releases (without a click) and exits every pointer not seen this frame, and forgets it.
    void DropUnseen();
    void Press(PointerState& state, SceneObject* hit, const PointerEventData& data);
    void Release(PointerState& state, SceneObject* hit, const PointerEventData& data,
                 bool allowClick);

    UiFrame frame_;
    std::vector<PointerState> pointers_;
    std::vector<UiPointerInput> input_;
    std::vector<SceneObject*> chain_;
    std::vector<int> overUi_;
    Ref<SceneObject> selected_;
    bool mouseLive_ = false;
    UiEventSystem* previous_ = nullptr;
};

}  // namespace platform

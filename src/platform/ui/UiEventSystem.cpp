/*
 * Turns touches, the mouse and typed text into widget events. PollEvents gathers the input, and
 * Process raycasts each pointer, compares the hit with the PointerState kept from earlier frames,
 * and sends hover, press, drag and release events through the templates below. Handlers run in the
 * middle of this work, so state is generally updated before they are called, and objects
 * remembered between calls are held as Ref and checked for null before use.
 */
#include "platform/ui/UiEventSystem.h"

#include <algorithm>

#include "platform/input/Input.h"

namespace platform {
namespace {

// Returned by reference so that the constructor and destructor can replace the current system.
UiEventSystem*& CurrentSlot() {
    static UiEventSystem* current = nullptr;
    return current;
}

bool Receives(const SceneObject& object, const Component& component) {
    return component.enabled() && object.activeInHierarchy();
}

template <class I, class Call>
void Send(SceneObject& object, Call&& call) {
    // The count and the Receives test are evaluated on every pass, so a handler that deactivates
    // the object or disables a later component stops the remaining calls.
    for (std::size_t i = 0; i < object.componentCount(); ++i) {
        Component& component = object.component(i);
        if (!Receives(object, component)) continue;
        if (auto* handler = dynamic_cast<I*>(&component)) call(*handler);
    }
}

// Applies the same filter as Send, so an object whose only handler is disabled is passed over and
// the search continues with its parent.
template <class I>
bool Handles(const SceneObject& object) {
    for (std::size_t i = 0; i < object.componentCount(); ++i) {
        const Component& component = object.component(i);
        if (Receives(object, component) && dynamic_cast<const I*>(&component)) return true;
    }
    return false;
}

template <class... I>
SceneObject* FindUp(SceneObject* from) {
    for (SceneObject* at = from; at; at = at->parent()) {
        // With several interfaces, implementing one of them is enough.
        if ((Handles<I>(*at) || ...)) return at;
    }
    return nullptr;
}

void SendExit(SceneObject& object, const PointerEventData& data) {
    for (std::size_t i = 0; i < object.componentCount(); ++i) {
        if (auto* handler = dynamic_cast<IPointerExitHandler*>(&object.component(i))) {
            handler->OnPointerExit(data);
        }
    }
}

// The mouse pointer, or the finger that also drives the mouse (the first one down).
bool DrivesMouse(int pointerId) {
    if (pointerId == kMousePointerId) return true;
    return Input::simulateMouseWithTouches() && Input::touchCount() > 0 &&
           Input::GetTouch(0).fingerId == pointerId;
}

}  // namespace

// Systems stack: creating a second one makes it current, and destroying it brings the first back.
UiEventSystem::UiEventSystem() : previous_(CurrentSlot()) {
    CurrentSlot() = this;
}

UiEventSystem::~UiEventSystem() {
    if (CurrentSlot() == this) CurrentSlot() = previous_;
}

UiEventSystem* UiEventSystem::Current() {
    return CurrentSlot();
}

bool UiEventSystem::IsPointerOverUi() {
    const UiEventSystem* system = Current();
    return system && !system->overUi_.empty();
}

bool UiEventSystem::IsPointerOverUi(int pointerId) {
    const UiEventSystem* system = Current();
    return system && std::find(system->overUi_.begin(), system->overUi_.end(), pointerId) !=
                         system->overUi_.end();
}

void UiEventSystem::PollEvents(Application& app) {
    GatherInput();
    Process(app.scene(), input_, Input::inputString());
}

void UiEventSystem::GatherInput() {
    input_.clear();
    const int touches = Input::touchCount();
    if (touches > 0) {
        // Puts the mouse to sleep until it moves or is pressed again after the last touch.
        mouseLive_ = false;
        for (int i = 0; i < touches; ++i) {
            const Touch touch = Input::GetTouch(i);
            UiPointerInput& in = input_.emplace_back();
            in.id = touch.fingerId;
            in.position = touch.position;
            in.pressed = touch.phase == TouchPhase::Began;
            in.cancelled = touch.phase == TouchPhase::Canceled;
            // A cancelled touch also counts as released, so it takes the release path; Process
            // then withholds the click.
            in.released = touch.phase == TouchPhase::Ended || in.cancelled;
            in.held = !in.released;
        }
        return;
    }
    if (Input::mouseDelta() != Vector2(0.0f) || Input::GetMouseButtonDown(0)) mouseLive_ = true;
    if (!mouseLive_) return;
    UiPointerInput& in = input_.emplace_back();
    in.id = kMousePointerId;
    in.position = Input::mousePosition();
    in.held = Input::GetMouseButton(0);
    in.pressed = Input::GetMouseButtonDown(0);
    in.released = Input::GetMouseButtonUp(0);
}

UiEventSystem::PointerState& UiEventSystem::StateFor(int id, Vector2 position) {
    for (PointerState& state : pointers_) {
        if (state.id == id) return state;
    }
    PointerState& state = pointers_.emplace_back();
    state.id = id;
    // A new pointer counts as seen, or the closing DropUnseen would discard it in its first frame.
    // Its last position starts at the current one, so its first delta is zero.
    state.seen = true;
    state.lastPosition = position;
    state.pressPosition = position;
    return state;
}

void UiEventSystem::Process(const Scene& scene, const std::vector<UiPointerInput>& pointers,
                            std::string_view typed) {
    // Cleared ahead of the early return, so that IsPointerOverUi answers false once no pointers
    // remain.
    overUi_.clear();
    // No pointer now or before and nothing typed: no event can arise this frame.
    if (pointers.empty() && pointers_.empty() && typed.empty()) return;
    frame_.Collect(scene);
    if (!typed.empty()) {
        if (SceneObject* target = selected_.get()) {
            Send<ITextInputHandler>(*target,
                                    [typed](ITextInputHandler& h) { h.OnTextInput(typed); });
        }
    }
    // Pointers that are gone leave first, so that a pointer taking over (the mouse yielding
    // to a touch) ends with its enters standing.
    for (PointerState& state : pointers_) {
        state.seen = std::any_of(pointers.begin(), pointers.end(),
                                 [&state](const UiPointerInput& in) { return in.id == state.id; });
    }
    DropUnseen();
    for (const UiPointerInput& in : pointers) {
        PointerState& state = StateFor(in.id, in.position);
        Graphic* graphic = frame_.Raycast(in.position);
        SceneObject* hit = graphic ? &graphic->object() : nullptr;
        if (hit) overUi_.push_back(in.id);
        // A press on the interface is not the game's: the mouse button it drives is kept from
        // named buttons such as "Fire1" until it is released.
        if (hit && in.pressed && DrivesMouse(in.id)) Input::ClaimMouseButton(0);

        PointerEventData data;
        data.pointerId = in.id;
        data.position = in.position;
        // Must be computed before lastPosition is overwritten below.
        data.delta = in.position - state.lastPosition;
        data.pressPosition = state.pressPosition;
        data.hit = hit;
        state.lastPosition = in.position;

        // Hover comes before the press, so a touch landing on a widget sends OnPointerEnter and
        // then OnPointerDown.
        UpdateHover(state, hit, data);
        // Press and release are tested separately, so a mouse going down and up within one frame
        // still clicks. A drag never accompanies the press itself.
        if (in.pressed) {
            Press(state, hit, data);
            // Press has just moved the press position; refresh the copy for a release in the same
            // frame.
            data.pressPosition = state.pressPosition;
        } else if (in.held && data.delta != Vector2(0.0f)) {
            if (SceneObject* target = state.drag.get()) {
                Send<IDragHandler>(*target, [&data](IDragHandler& h) { h.OnDrag(data); });
            }
        }
        if (in.released) {
            Release(state, hit, data, !in.cancelled);
            // A lifted finger hovers nothing.
            if (in.id != kMousePointerId) {
                ExitAll(state, data);
                // Marks the state for removal by the DropUnseen below. That call finds the press
                // target and the entered list already empty, so no event is sent twice.
                state.seen = false;
            }
        }
    }
    DropUnseen();
}

void UiEventSystem::DropUnseen() {
    // The index advances only past kept states, since erasing shifts the next one into the current
    // slot.
    for (std::size_t i = 0; i < pointers_.size();) {
        PointerState& state = pointers_[i];
        if (state.seen) {
            ++i;
            continue;
        }
        PointerEventData data;
        data.pointerId = state.id;
        data.position = state.lastPosition;
        data.pressPosition = state.pressPosition;
        // The press target still hears OnPointerUp, so a widget is not left pressed when its
        // pointer vanishes.
        Release(state, nullptr, data, false);
        ExitAll(state, data);
        pointers_.erase(pointers_.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

void UiEventSystem::UpdateHover(PointerState& state, SceneObject* hit,
                                const PointerEventData& data) {
    // Root-first order makes shared ancestors a common prefix. Moving from root, panel, button to
    // root, panel, slider gives common = 2: only the button is exited and only the slider entered.
    chain_.clear();
    for (SceneObject* at = hit; at; at = at->parent()) chain_.push_back(at);
    std::reverse(chain_.begin(), chain_.end());
    std::size_t common = 0;
    while (common < state.entered.size() && common < chain_.size() &&
           state.entered[common].get() == chain_[common]) {
        ++common;
    }
    if (common == state.entered.size() && common == chain_.size()) return;
    for (std::size_t i = state.entered.size(); i-- > common;) {
        if (SceneObject* left = state.entered[i].get()) SendExit(*left, data);
        state.entered.pop_back();
    }
    const std::size_t first = state.entered.size();
    // Records all the joining objects before sending the first enter, so hovered() already names
    // the deepest one inside those handlers.
    for (std::size_t i = common; i < chain_.size(); ++i) state.entered.emplace_back(chain_[i]);
    for (std::size_t i = first; i < state.entered.size(); ++i) {
        if (SceneObject* joined = state.entered[i].get()) {
            Send<IPointerEnterHandler>(
                *joined, [&data](IPointerEnterHandler& h) { h.OnPointerEnter(data); });
        }
    }
}

void UiEventSystem::ExitAll(PointerState& state, const PointerEventData& data) {
    while (!state.entered.empty()) {
        // Taken off the list before its exit is sent, so hovered() no longer reports it during the
        // call.
        Ref<SceneObject> left = state.entered.back();
        state.entered.pop_back();
        if (left) SendExit(*left, data);
    }
}

void UiEventSystem::Press(PointerState& state, SceneObject* hit, const PointerEventData& data) {
    state.pressPosition = data.position;
    // A press over nothing, or over objects without selection handlers, clears the selection.
    SetSelected(FindUp<ISelectHandler, IDeselectHandler>(hit));
    SceneObject* target = FindUp<IPointerDownHandler>(hit);
    // A clickable object without a down handler still has to be remembered, because Release
    // compares the click target with it.
    if (!target) target = FindUp<IPointerClickHandler>(hit);
    state.press = target;
    // Searched separately from the press target, so a press on a child can drag an ancestor.
    state.drag = FindUp<IDragHandler>(hit);
    if (target) {
        PointerEventData down = data;
        // The incoming data was filled before this press and still carries the previous press
        // position.
        down.pressPosition = data.position;
        Send<IPointerDownHandler>(*target,
                                  [&down](IPointerDownHandler& h) { h.OnPointerDown(down); });
    }
}

void UiEventSystem::Release(PointerState& state, SceneObject* hit, const PointerEventData& data,
                            bool allowClick) {
    // The state is emptied before any handler runs, so a later Release for the same press does
    // nothing.
    Ref<SceneObject> pressed = state.press;
    state.press.reset();
    state.drag.reset();
    SceneObject* target = pressed.get();
    if (!target) return;
    Send<IPointerUpHandler>(*target, [&data](IPointerUpHandler& h) { h.OnPointerUp(data); });
    // Searched again from the object now under the pointer: sliding off a button cancels its
    // click, while moving between two plain children of that button does not.
    if (allowClick && FindUp<IPointerClickHandler>(hit) == target) {
        Send<IPointerClickHandler>(*target,
                                   [&data](IPointerClickHandler& h) { h.OnPointerClick(data); });
    }
}

void UiEventSystem::SetSelected(SceneObject* object) {
    SceneObject* old = selected_.get();
    if (old == object) return;
    // Assigned before the handlers run, so selected() already returns the new object inside
    // OnDeselect.
    selected_ = object;
    if (old) Send<IDeselectHandler>(*old, [](IDeselectHandler& h) { h.OnDeselect(); });
    // A deselect handler may have moved the selection on; only the newest one hears OnSelect.
    if (object && selected_.get() == object) {
        Send<ISelectHandler>(*object, [](ISelectHandler& h) { h.OnSelect(); });
    }
}

SceneObject* UiEventSystem::hovered(int pointerId) const {
    for (const PointerState& state : pointers_) {
        if (state.id == pointerId) {
            // The list is root first, so its last entry is the deepest object.
            return state.entered.empty() ? nullptr : state.entered.back().get();
        }
    }
    return nullptr;
}

}  // namespace platform

#pragma once

#include <string_view>

#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace platform {

class SceneObject;

// The mouse is pointer -1; each touch is a pointer with its finger id.
inline constexpr int kMousePointerId = -1;

// What a handler learns about the pointer. Positions are screen pixels from the lower-left
// corner.
struct PointerEventData {
    int pointerId = kMousePointerId;
    Vector2 position{0.0f};
    // Movement since the previous frame.
    Vector2 delta{0.0f};
    Vector2 pressPosition{0.0f};
    // The object the topmost graphic under the pointer belongs to (may be none).
    Ref<SceneObject> hit;
};

// Interfaces that components implement beside Component to hear the pointer; the event
// system finds them with dynamic_cast. See UiEventSystem for who receives what, and when.
class IPointerEnterHandler {
public:
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(const PointerEventData& data) = 0;
};
class IPointerExitHandler {
public:
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(const PointerEventData& data) = 0;
};
class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(const PointerEventData& data) = 0;
};
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(const PointerEventData& data) = 0;
};
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(const PointerEventData& data) = 0;
};
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(const PointerEventData& data) = 0;
};
class ISelectHandler {
public:
    virtual ~ISelectHandler() = default;
    virtual void OnSelect() = 0;
};
class IDeselectHandler {
public:
    virtual ~IDeselectHandler() = default;
    virtual void OnDeselect() = 0;
};
// Text typed while the object is selected, as Input::inputString() gives it: characters,
// '\b' for each backspace and '\n' for Return.
class ITextInputHandler {
public:
    virtual ~ITextInputHandler() = default;
    virtual void OnTextInput(std::string_view typed) = 0;
};

}  // namespace platform

#pragma once

#include <string_view>

#include "platform/core/SceneObject.h"
#include "platform/ui/UiGeometry.h"

namespace platform {

class Canvas;

// The layout rectangle of a UI object, placed inside its parent rectangle:
//   lower-left  = parent.min + anchorMin * parent.size + offsetMin * scale
//   upper-right = parent.min + anchorMax * parent.size + offsetMax * scale
// Anchors are fractions of the parent; offsets are pixels of the canvas's reference resolution
// (`scale` is the canvas scale factor, so a layout keeps its proportions on any screen).
//
// Rules:
// - The parent rectangle is that of the nearest ancestor with a RectTransform or a Canvas. A
//   root canvas's object always covers the whole screen, whatever its own anchors say.
// - An object without a RectTransform fills its parent rectangle (graphics on it draw there).
// - Outside any canvas the parent is the screen and the scale is 1.
// - The object's Transform (position, rotation, scale) does not move UI rectangles.
// - The pivot is the point of the rectangle that anchoredPosition places; sizeDelta grows the
//   rectangle around it. Both helpers only rewrite the offsets.
// Defaults fill the parent: anchors (0, 0)-(1, 1), offsets zero, pivot in the middle.
class RectTransform : public Component {
public:
    static constexpr std::string_view kTypeName = "RectTransform";
    static void Reflect(TypeBuilder<RectTransform>& t);

    Vector2 anchorMin{0.0f, 0.0f};
    Vector2 anchorMax{1.0f, 1.0f};
    Vector2 offsetMin{0.0f, 0.0f};
    Vector2 offsetMax{0.0f, 0.0f};
    Vector2 pivot{0.5f, 0.5f};

    // offsetMax - offsetMin: the size beyond what the anchors span, in reference pixels.
    Vector2 sizeDelta() const { return offsetMax - offsetMin; }
    void SetSizeDelta(Vector2 size);
    // The pivot's place relative to the anchors' own pivot point, in reference pixels.
    Vector2 anchoredPosition() const;
    void SetAnchoredPosition(Vector2 position);
    void SetAnchorMin(Vector2 value) { anchorMin = value; }
    void SetAnchorMax(Vector2 value) { anchorMax = value; }
    void SetOffsetMin(Vector2 value) { offsetMin = value; }
    void SetOffsetMax(Vector2 value) { offsetMax = value; }

    // The rectangle on the screen, in pixels.
    Rect rect() const;
    // The rectangle given its parent's rectangle and the canvas scale.
    Rect RectIn(const Rect& parent, float scale) const;
};

// Layout queries for any UI object, with or without a RectTransform.
namespace ui {
// The object's rectangle on the screen (see RectTransform for the rules).
Rect RectOf(const SceneObject& object);
// The rectangle the object is placed in.
Rect ParentRectOf(const SceneObject& object);
// The canvas the object draws with: the nearest Canvas on it or above it (nullptr outside).
Canvas* CanvasOf(const SceneObject& object);
// The scale factor of the object's root canvas (1 outside any canvas).
float ScaleOf(const SceneObject& object);
}  // namespace ui

}  // namespace platform

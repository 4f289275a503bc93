/*
 * Turns anchors and offsets into screen rectangles. RectOf and ParentRectOf call each other up the
 * hierarchy until they reach a root canvas or run out of layout parents, and both ends yield the
 * screen rectangle. RectIn then places each level inside the one above. Results are not stored, so
 * every query repeats the climb.
 */
#include "platform/ui/RectTransform.h"

#include "platform/ui/Canvas.h"

namespace platform {

void RectTransform::Reflect(TypeBuilder<RectTransform>& t) {
    t.Field("anchorMin", &RectTransform::anchorMin)
        .Field("anchorMax", &RectTransform::anchorMax)
        .Field("offsetMin", &RectTransform::offsetMin)
        .Field("offsetMax", &RectTransform::offsetMax)
        .Field("pivot", &RectTransform::pivot)
        .Operation("SetAnchorMin", &RectTransform::SetAnchorMin)
        .Operation("SetAnchorMax", &RectTransform::SetAnchorMax)
        .Operation("SetOffsetMin", &RectTransform::SetOffsetMin)
        .Operation("SetOffsetMax", &RectTransform::SetOffsetMax)
        .Operation("SetSizeDelta", &RectTransform::SetSizeDelta)
        .Operation("SetAnchoredPosition", &RectTransform::SetAnchoredPosition);
}

// Reads the position before touching the offsets, since it is derived from them. With offsets 0 to
// 100 and pivot 0.5 the position is 50, so size 60 gives 20 to 80.
void RectTransform::SetSizeDelta(Vector2 size) {
    const Vector2 position = anchoredPosition();
    offsetMin = position - size * pivot;
    offsetMax = position + size * (Vector2(1.0f) - pivot);
}

Vector2 RectTransform::anchoredPosition() const {
    return offsetMin + sizeDelta() * pivot;
}

// Shifts both offsets equally, which keeps the size.
void RectTransform::SetAnchoredPosition(Vector2 position) {
    const Vector2 move = position - anchoredPosition();
    offsetMin += move;
    offsetMax += move;
}

Rect RectTransform::rect() const {
    return ui::RectOf(object());
}

// Only offsets are scaled. In a parent spanning 0 to 800, anchors at 0.5 with offsets -50 and 50
// at scale 2 give 300 to 500.
Rect RectTransform::RectIn(const Rect& parent, float scale) const {
    const Vector2 lo = parent.min() + anchorMin * parent.size() + offsetMin * scale;
    const Vector2 hi = parent.min() + anchorMax * parent.size() + offsetMax * scale;
    return Rect::MinMax(lo.x, lo.y, hi.x, hi.y);
}

namespace ui {
namespace {

// The nearest ancestor that gives a parent rectangle.
const SceneObject* LayoutParent(const SceneObject& object) {
    for (const SceneObject* at = object.parent(); at; at = at->parent()) {
        if (at->GetComponent<RectTransform>() || at->GetComponent<Canvas>()) return at;
    }
    return nullptr;
}

}  // namespace

Rect ParentRectOf(const SceneObject& object) {
    const SceneObject* parent = LayoutParent(object);
    return parent ? RectOf(*parent) : Canvas::ScreenRect();
}

Rect RectOf(const SceneObject& object) {
    const Canvas* canvas = object.GetComponent<Canvas>();
    // Only a root canvas stops here; a nested one is laid out like any other object.
    if (canvas && canvas->isRootCanvas()) return Canvas::ScreenRect();
    const Rect parent = ParentRectOf(object);
    const RectTransform* rect = object.GetComponent<RectTransform>();
    return rect ? rect->RectIn(parent, ScaleOf(object)) : parent;
}

Canvas* CanvasOf(const SceneObject& object) {
    return object.GetComponentInParent<Canvas>();
}

float ScaleOf(const SceneObject& object) {
    Canvas* canvas = CanvasOf(object);
    return canvas ? canvas->scaleFactor() : 1.0f;
}

}  // namespace ui
}  // namespace platform

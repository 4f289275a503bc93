/*
 * Finds a canvas's outermost ancestor and works out the scale from reference to screen pixels. The
 * scale comes from that root, looked up again on each call, so nested canvases share it and screen
 * changes need no notice. A bad reference resolution is logged once per root and gives a scale of
 * 1.
 */
#include "platform/ui/Canvas.h"

#include <cmath>
#include <string>

#include "platform/core/Log.h"
#include "platform/core/Screen.h"

namespace platform {

void Canvas::Reflect(TypeBuilder<Canvas>& t) {
    t.Field("referenceResolution", &Canvas::referenceResolution)
        .Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
        .Field("sortingOrder", &Canvas::sortingOrder);
}

bool Canvas::isRootCanvas() const {
    const SceneObject* parent = object().parent();
    return !parent || !parent->GetComponentInParent<Canvas>();
}

Canvas* Canvas::rootCanvas() const {
    Canvas* root = nullptr;
    // Goes on to the top instead of stopping at the first hit, so the last canvas found is the
    // outermost.
    for (const SceneObject* at = &object(); at; at = at->parent()) {
        if (Canvas* canvas = at->GetComponent<Canvas>()) root = canvas;
    }
    return root;
}

float Canvas::scaleFactor() const {
    const Canvas* root = rootCanvas();
    if ((root->referenceResolution.x <= 0.0f || root->referenceResolution.y <= 0.0f) &&
        !root->reportedBadReference_) {
        root->reportedBadReference_ = true;
        Log::Error("Canvas \"" + root->object().Path() +
                   "\": referenceResolution must be positive, got (" +
                   std::to_string(root->referenceResolution.x) + ", " +
                   std::to_string(root->referenceResolution.y) + "); using scale 1");
    }
    return ScaleFor(root->referenceResolution, root->matchWidthOrHeight,
                    {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())});
}

float Canvas::ScaleFor(Vector2 referenceResolution, float matchWidthOrHeight, Vector2 screenSize) {
    if (referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f || screenSize.x <= 0.0f ||
        screenSize.y <= 0.0f) {
        return 1.0f;
    }
    // Blending logarithms lets opposite ratios cancel: twice the width and half the height give 1
    // and -1, so a match of 0.5 yields scale 1, where a plain average would give 1.25.
    const float byWidth = std::log2(screenSize.x / referenceResolution.x);
    const float byHeight = std::log2(screenSize.y / referenceResolution.y);
    return std::exp2(math::LerpUnclamped(byWidth, byHeight, math::Clamp01(matchWidthOrHeight)));
}

Rect Canvas::ScreenRect() {
    return {0.0f, 0.0f, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
}

}  // namespace platform

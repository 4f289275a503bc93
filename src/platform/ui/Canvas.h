#pragma once

#include <string_view>

#include "platform/core/SceneObject.h"
#include "platform/ui/UiGeometry.h"

namespace platform {

// A screen-space surface for UI objects: its subtree is laid out and drawn over the 3D scene.
//
// Rules:
// - A root canvas (no Canvas above it) covers the whole screen. Its scale factor maps the
//   reference resolution onto the screen: 2^lerp(log2(w / refW), log2(h / refH), match) with
//   `matchWidthOrHeight` 0 following the width, 1 the height. Offsets and font sizes are given
//   in reference pixels and multiplied by it.
// - A nested canvas is laid out like any child of its parent (its RectTransform, if any) and
//   uses the root's scale and the fade groups above it, but it draws (and takes pointer hits)
//   as its own layer in `sortingOrder` order, unclipped by the RectMasks above it; drop-down
//   lists use this to lie above everything else.
// - Canvases draw in ascending `sortingOrder`; equal orders keep scene order. Inside a canvas
//   parents draw before children and later siblings above earlier ones. Inactive objects and
//   disabled graphics are not drawn; a disabled Canvas draws nothing.
class Canvas : public Component {
public:
    static constexpr std::string_view kTypeName = "Canvas";
    static void Reflect(TypeBuilder<Canvas>& t);

    Vector2 referenceResolution{1080.0f, 1920.0f};
    float matchWidthOrHeight = 0.5f;
    int sortingOrder = 0;

    bool isRootCanvas() const;
    // The outermost canvas at or above this one.
    Canvas* rootCanvas() const;
    // Reference pixels to screen pixels, from the root canvas and the current Screen size.
    float scaleFactor() const;
    // The scale for a screen of `screenSize` pixels (1 when either size is not positive).
    static float ScaleFor(Vector2 referenceResolution, float matchWidthOrHeight,
                          Vector2 screenSize);
    // The whole screen, in pixels.
    static Rect ScreenRect();

private:
    mutable bool reportedBadReference_ = false;
};

}  // namespace platform

#pragma once

#include <string_view>

#include "platform/core/SceneObject.h"
#include "platform/ui/UiDrawList.h"

namespace platform {

// Where one graphic stands this frame, worked out by the canvas walk.
struct UiPlacement {
    Rect rect;
    Rect clip;
    // Product of the fade groups above.
    float alpha = 1.0f;
    // Reference pixels to screen pixels.
    float scale = 1.0f;
};

// Base of everything a canvas draws (Image, Text). A graphic draws in its object's rectangle,
// tinted by `color` and by the runtime tint its Selectable sets (hover, press, disabled).
// With `raycastTarget` it catches the pointer for its object (and, by bubbling, its
// ancestors). A disabled graphic neither draws nor catches the pointer.
class Graphic : public Component {
public:
    static constexpr std::string_view kTypeName = "Graphic";
    static void Reflect(TypeBuilder<Graphic>& t);

    Color color{1.0f};
    bool raycastTarget = true;

    void SetColor(Color value) { color = value; }
    // Set by selectables; not scene data.
    const Color& tint() const { return tint_; }
    void SetTint(const Color& value) { tint_ = value; }
    // color * tint, with the fade alpha applied.
    Color DrawColor(float fadeAlpha) const;

    virtual void Draw(const UiPlacement& placement, UiDrawList& list) const = 0;

private:
    Color tint_{1.0f};
};

// Clips the drawing and the pointer hits of its object's subtree to its rectangle.
class RectMask : public Component {
public:
    static constexpr std::string_view kTypeName = "RectMask";
    static void Reflect(TypeBuilder<RectMask>&) {}
};

}  // namespace platform

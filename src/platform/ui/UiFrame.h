#pragma once

#include <vector>

#include "platform/core/Scene.h"
#include "platform/ui/Graphic.h"

namespace platform {

class Canvas;

// One graphic of this frame's UI, in draw order.
struct UiElement {
    Graphic* graphic = nullptr;
    UiPlacement placement;
    // It may catch the pointer: a raycast target with no non-blocking fade group above.
    bool raycastable = false;
};

// The walk over every enabled Canvas of the active scene: the graphics back to front, as they
// are drawn and (in reverse) hit. The pointers it holds are good for the stage that collected
// them; collect again after the scene changed.
class UiFrame {
public:
    void Collect(const Scene& scene);
    const std::vector<UiElement>& elements() const { return elements_; }
    void BuildDrawList(UiDrawList& list) const;
    // The topmost raycastable graphic whose rectangle and clip hold `point`, or nullptr.
    Graphic* Raycast(Vector2 point) const;

private:
    struct Inherited {
        Rect parentRect;
        Rect clip;
        float alpha = 1.0f;
        bool raycasts = true;
        float scale = 1.0f;
    };
    void Walk(const SceneObject& object, const Inherited& from, bool layerRoot);

    std::vector<Canvas*> canvases_;
    std::vector<UiElement> elements_;
};

}  // namespace platform

/*
 * Flattens the scene's enabled canvases into one back-to-front list of graphics, which drawing
 * reads forwards and hit testing reads backwards. Collect gathers and sorts the canvases, then
 * starts a recursive walk at each one with the rectangle, clip, fade and scale it inherits. The
 * walk narrows those values on the way down and stores the result beside each graphic, so
 * BuildDrawList and Raycast need no further look at the hierarchy. Both use whatever the last
 * Collect left, so it has to run first.
 */
#include "platform/ui/UiFrame.h"

#include <algorithm>

#include "platform/core/SmallSort.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/FadeGroup.h"
#include "platform/ui/RectTransform.h"

namespace platform {
namespace {

// Returns the first enabled T, passing over disabled ones, so a switched-off mask does not clip.
template <class T>
const T* EnabledOn(const SceneObject& object) {
    for (std::size_t i = 0; i < object.componentCount(); ++i) {
        const auto* typed = dynamic_cast<const T*>(&object.component(i));
        if (typed && typed->enabled()) return typed;
    }
    return nullptr;
}

}  // namespace

void UiFrame::Collect(const Scene& scene) {
    canvases_.clear();
    elements_.clear();
    // Every frame walks every component: compare type records, cheaper than a dynamic cast.
    const TypeInfo& canvasType = TypeOf<Canvas>();
    scene.ForEachActiveComponent([this, &canvasType](Component& component) {
        if (!component.type().IsA(canvasType) || !component.enabled()) return;
        canvases_.push_back(static_cast<Canvas*>(&component));
    });
    // Stable, so canvases with equal sortingOrder keep the order in which the scene visited them,
    // and overlaps do not flicker between frames.
    StableSortSmall(canvases_.begin(), canvases_.end(), [](const Canvas* a, const Canvas* b) {
        return a->sortingOrder < b->sortingOrder;
    });
    for (const Canvas* canvas : canvases_) {
        const SceneObject& object = canvas->object();
        Inherited from;
        from.scale = canvas->scaleFactor();
        from.clip = Canvas::ScreenRect();
        from.parentRect = from.clip;
        if (!canvas->isRootCanvas()) {
            // A nested layer takes over the fades its ancestors would have handed down, but not
            // their masks: a drop-down list may reach out of a masked panel.
            const SceneObject& parent = *object.parent();
            from.parentRect = ui::ParentRectOf(object);
            from.alpha = FadeGroup::EffectiveAlpha(parent);
            from.raycasts = FadeGroup::AllowsRaycasts(parent);
        }
        Walk(object, from, true);
    }
}

void UiFrame::Walk(const SceneObject& object, const Inherited& from, bool layerRoot) {
    Inherited here = from;
    const Canvas* canvas = layerRoot ? object.GetComponent<Canvas>() : nullptr;
    const RectTransform* layout = object.GetComponent<RectTransform>();
    Rect rect = from.parentRect;
    if (canvas && canvas->isRootCanvas()) {
        rect = Canvas::ScreenRect();
    } else if (layout) {
        rect = layout->RectIn(from.parentRect, from.scale);
    }
    // Fade groups on one object multiply with each other and with those above: 0.5 under 0.5 gives
    // 0.25. One group that does not block raycasts turns them off for the whole subtree, and no
    // deeper group can turn them back on.
    for (std::size_t i = 0; i < object.componentCount(); ++i) {
        const auto* group = dynamic_cast<const FadeGroup*>(&object.component(i));
        if (!group || !group->enabled()) continue;
        here.alpha *= math::Clamp01(group->alpha);
        here.raycasts = here.raycasts && group->blocksRaycasts;
    }
    // This precedes the graphics loop, so a mask also clips graphics on its own object.
    // Intersecting means a nested mask can only shrink the clip.
    if (EnabledOn<RectMask>(object)) here.clip = here.clip.Intersect(rect);
    for (std::size_t i = 0; i < object.componentCount(); ++i) {
        auto* graphic = dynamic_cast<Graphic*>(&object.component(i));
        if (!graphic || !graphic->enabled()) continue;
        elements_.push_back({graphic,
                             {rect, here.clip, here.alpha, here.scale},
                             here.raycasts && graphic->raycastTarget});
    }
    // Children are placed against this object's rectangle and appended after its own graphics, so
    // they draw over it, and later siblings over earlier ones.
    here.parentRect = rect;
    for (std::size_t i = 0; i < object.childCount(); ++i) {
        const SceneObject& child = object.child(i);
        // Nested canvases are layers of their own.
        if (!child.activeInHierarchy() || child.GetComponent<Canvas>()) continue;
        Walk(child, here, false);
    }
}

void UiFrame::BuildDrawList(UiDrawList& list) const {
    for (const UiElement& element : elements_) {
        element.graphic->Draw(element.placement, list);
    }
}

Graphic* UiFrame::Raycast(Vector2 point) const {
    // Reverse draw order makes the first match the topmost one. The clip test keeps parts hidden
    // by a mask from catching the pointer.
    for (auto it = elements_.rbegin(); it != elements_.rend(); ++it) {
        if (it->raycastable && it->placement.rect.Contains(point) &&
            it->placement.clip.Contains(point)) {
            return it->graphic;
        }
    }
    return nullptr;
}

}  // namespace platform

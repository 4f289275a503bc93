/*
 * Stacks child rectangles downwards by rewriting their anchors and offsets, again at every
 * LateUpdate. Repeating it is stable, because the anchors it writes make the next pass read back
 * the same height.
 */
#include "platform/ui/VerticalLayout.h"

#include "platform/ui/RectTransform.h"

namespace platform {

void VerticalLayout::Reflect(TypeBuilder<VerticalLayout>& t) {
    t.Field("spacing", &VerticalLayout::spacing)
        .Field("paddingLeft", &VerticalLayout::paddingLeft)
        .Field("paddingRight", &VerticalLayout::paddingRight)
        .Field("paddingTop", &VerticalLayout::paddingTop)
        .Operation("Apply", &VerticalLayout::Apply);
}

void VerticalLayout::Apply() {
    const SceneObject& self = object();
    float top = paddingTop;
    bool first = true;
    for (std::size_t i = 0; i < self.childCount(); ++i) {
        SceneObject& child = self.child(i);
        RectTransform* rect = child.GetComponent<RectTransform>();
        // Skipped children take up neither height nor spacing.
        if (!child.activeSelf() || !rect) continue;
        float height = rect->sizeDelta().y;
        // With vertically stretched anchors sizeDelta is not the height, so the actual height is
        // measured and divided by the scale to get reference units.
        if (rect->anchorMin.y != rect->anchorMax.y) {
            const float scale = ui::ScaleOf(child);
            height = scale > 0.0f ? rect->rect().height / scale : 0.0f;
        }
        if (!first) top += spacing;
        first = false;
        rect->anchorMin = {0.0f, 1.0f};
        rect->anchorMax = {1.0f, 1.0f};
        // Offsets run down from the parent's top edge. With paddingTop 10, spacing 5 and heights
        // 20 and 30, the children span -30 to -10 and -65 to -35.
        rect->offsetMin = {paddingLeft, -top - height};
        rect->offsetMax = {-paddingRight, -top};
        top += height;
    }
}

void VerticalLayout::LateUpdate() {
    Apply();
}

}  // namespace platform

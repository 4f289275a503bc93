#pragma once

#include <string_view>

#include "platform/core/SceneObject.h"

namespace platform {

// Stacks the active children that have a RectTransform from the top of its rectangle down,
// in sibling order, `spacing` reference pixels apart inside the padding. Each child is
// stretched across the width and keeps its height (its rectangle's height when first laid
// out); its anchors and offsets are rewritten. Runs at LateUpdate, or at once with Apply().
class VerticalLayout : public Component {
public:
    static constexpr std::string_view kTypeName = "VerticalLayout";
    static void Reflect(TypeBuilder<VerticalLayout>& t);

    float spacing = 0.0f;
    float paddingLeft = 0.0f;
    float paddingRight = 0.0f;
    float paddingTop = 0.0f;

    void Apply();
    void LateUpdate() override;
};

}  // namespace platform

#pragma once

#include <memory>
#include <string_view>

#include "platform/render/Texture.h"
#include "platform/ui/Graphic.h"

namespace platform {

// A rectangle filled with `color`, or with `texture` tinted by it, stretched over the
// object's rectangle.
class Image : public Graphic {
public:
    static constexpr std::string_view kTypeName = "Image";
    static void Reflect(TypeBuilder<Image>& t);

    std::shared_ptr<Texture> texture;

    void SetTexture(std::shared_ptr<Texture> value) { texture = std::move(value); }

    void Draw(const UiPlacement& placement, UiDrawList& list) const override;
};

}  // namespace platform

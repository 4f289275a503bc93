/*
 * Adds one quad per image, coloured through DrawColor so that tint and fade also reach textured
 * images.
 */
#include "platform/ui/Image.h"

namespace platform {

void Image::Reflect(TypeBuilder<Image>& t) {
    t.Inherit<Graphic>().Field("texture", &Image::texture);
}

void Image::Draw(const UiPlacement& placement, UiDrawList& list) const {
    if (placement.rect.empty()) return;
    list.AddQuad(placement.rect, placement.clip, DrawColor(placement.alpha), texture.get());
}

}  // namespace platform

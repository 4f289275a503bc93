/*
 * Combines a graphic's colour with its runtime tint and fade; the tint is left out of the
 * reflected fields.
 */
#include "platform/ui/Graphic.h"

namespace platform {

void Graphic::Reflect(TypeBuilder<Graphic>& t) {
    t.Field("color", &Graphic::color)
        .Field("raycastTarget", &Graphic::raycastTarget)
        .Operation("SetColor", &Graphic::SetColor);
}

Color Graphic::DrawColor(float fadeAlpha) const {
    Color drawn = color * tint_;
    drawn.a *= fadeAlpha;
    return drawn;
}

}  // namespace platform

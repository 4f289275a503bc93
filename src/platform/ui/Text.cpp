/*
 * Describes a label to reflection and emits it as one text command per draw, passing the layout
 * settings along instead of breaking lines here.
 */
#include "platform/ui/Text.h"

namespace platform {

void Text::Reflect(TypeBuilder<Text>& t) {
    t.Inherit<Graphic>()
        .Field("text", &Text::text)
        .Field("font", &Text::font)
        .Field("fontSize", &Text::fontSize)
        .Field("alignment", &Text::alignment)
        .Field("horizontalOverflow", &Text::horizontalOverflow)
        .Field("verticalOverflow", &Text::verticalOverflow)
        .Operation("SetText", &Text::SetText);
}

void Text::Draw(const UiPlacement& placement, UiDrawList& list) const {
    // A caret keeps empty text drawable, so that an empty input field can show its insertion bar.
    if ((text.empty() && !caret_) || fontSize <= 0) return;
    UiDrawCommand& command =
        list.AddText(placement.rect, placement.clip, DrawColor(placement.alpha), text,
                     static_cast<float>(fontSize) * placement.scale);
    // No other command is added while this reference is in use.
    command.font = font.get();
    command.caret = caret_;
    command.alignment = alignment;
    command.wrap = horizontalOverflow;
    command.overflow = verticalOverflow;
}

}  // namespace platform

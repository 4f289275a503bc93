/*
 * Appends quad and text commands in call order, which is the order they are drawn in. Fields not
 * set here keep the defaults of UiDrawCommand.
 */
#include "platform/ui/UiDrawList.h"

namespace platform {

void UiDrawList::AddQuad(const Rect& rect, const Rect& clip, const Color& color,
                         const Texture* texture, const Rect& uv) {
    UiDrawCommand& command = commands_.emplace_back();
    command.kind = UiDrawCommand::Kind::Quad;
    command.rect = rect;
    command.clip = clip;
    command.color = color;
    command.texture = texture;
    command.uv = uv;
}

UiDrawCommand& UiDrawList::AddText(const Rect& rect, const Rect& clip, const Color& color,
                                   std::string_view text, float fontSize) {
    UiDrawCommand& command = commands_.emplace_back();
    command.kind = UiDrawCommand::Kind::Text;
    command.rect = rect;
    command.clip = clip;
    command.color = color;
    command.text = text;
    command.fontSize = fontSize;
    // This points into the vector: finish filling it before adding another command, which may move
    // the storage.
    return command;
}

}  // namespace platform

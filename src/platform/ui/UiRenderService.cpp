/*
 * Draws the UI as an overlay on the renderer's output. The constructor registers a callback that,
 * on each call, collects the current scene's graphics, turns them into draw commands and paints
 * them in list order. The frame, list and text layout are members reused from one draw to the
 * next. Paint depends on none of that state and can run on any list.
 */
#include "platform/ui/UiRenderService.h"

#include <algorithm>
#include <cmath>

#include "platform/render/Font.h"
#include "platform/render/Painter.h"
#include "platform/render/RenderService.h"
#include "platform/render/Texture.h"

namespace platform {

UiRenderService::UiRenderService() : token_(std::make_shared<Token>(Token{this})) {
    RenderService* render = RenderService::Current();
    if (!render) return;
    // The callback holds only a weak reference: a shared one would keep the token alive, with its
    // owner pointer dangling, after the service is gone.
    std::weak_ptr<Token> weak = token_;
    render->AddOverlay(
        [weak](Painter& painter) {
            if (const auto token = weak.lock()) token->owner->Draw(painter);
        },
        kOverlayOrder);
}

UiRenderService::~UiRenderService() = default;

void UiRenderService::Draw(Painter& painter) {
    Application* app = Application::Current();
    if (!app) return;
    frame_.Collect(app->scene());
    // The list persists between frames, so last frame's commands must go before new ones are
    // added.
    list_.Clear();
    frame_.BuildDrawList(list_);
    Paint(list_, painter, layout_);
}

void UiRenderService::Paint(const UiDrawList& list, Painter& painter, TextLayout& layout) {
    // Looked up at the first text command without a font, then reused for the rest of this list.
    Font* fallback = nullptr;
    for (const UiDrawCommand& command : list.commands()) {
        painter.PushClip(command.clip);
        if (command.kind == UiDrawCommand::Kind::Quad) {
            if (command.texture) {
                painter.DrawImage(command.rect, *command.texture, command.color, command.uv);
            } else {
                painter.FillRect(command.rect, command.color);
            }
        } else {
            Font* font = command.font;
            if (!font) {
                if (!fallback) fallback = Font::Default().get();
                font = fallback;
            }
            if (font) {
                layout.Build(*font, command.text, command.fontSize, command.rect, command.alignment,
                             command.wrap, command.overflow);
                // Each line is a half-open range of offsets into command.text, so no characters
                // are copied out by the layout here.
                for (const TextLayout::Line& line : layout.lines()) {
                    painter.DrawText(*font, command.text.substr(line.begin, line.end - line.begin),
                                     line.origin, command.fontSize, command.color);
                }
                if (command.caret) {
                    const Vector2 foot = layout.end();
                    const float bottom = foot.y + font->Descender(command.fontSize);
                    const float top = foot.y + font->Ascender(command.fontSize);
                    // The caret is a sixteenth of the font size, rounded, but at least one unit
                    // wide: size 40 gives 2.5 and so 3, size 4 gives 0 and so 1.
                    const float width = std::max(1.0f, std::round(command.fontSize / 16.0f));
                    painter.FillRect({foot.x + 1.0f, bottom, width, top - bottom}, command.color);
                }
            }
        }
        painter.PopClip();
    }
}

}  // namespace platform

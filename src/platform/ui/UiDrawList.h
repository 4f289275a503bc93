#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"
#include "platform/ui/UiGeometry.h"

namespace platform {

class Font;
class Texture;

// One thing to draw, in screen pixels (lower-left origin). Colours carry the fade-group alpha
// already. Text points into its component's string: a list is valid until the scene changes
// again (it is built and drawn inside the Render stage).
struct UiDrawCommand {
    enum class Kind : std::uint8_t { Quad, Text };
    Kind kind = Kind::Quad;
    Rect rect;
    // Nothing outside it is drawn.
    Rect clip;
    Color color{1.0f};
    // Quad: none draws the plain colour; `uv` is the part of the texture shown.
    const Texture* texture = nullptr;
    Rect uv{0.0f, 0.0f, 1.0f, 1.0f};
    // Text: UTF-8, laid out in `rect` (TextLayout); the size is in screen pixels. A null font
    // is the default one. `caret` draws an insertion bar after the last character.
    std::string_view text;
    Font* font = nullptr;
    float fontSize = 0.0f;
    bool caret = false;
    TextAlignment alignment = TextAlignment::UpperLeft;
    HorizontalWrap wrap = HorizontalWrap::Wrap;
    VerticalOverflow overflow = VerticalOverflow::Truncate;
};

// The commands of one frame, back to front. Cleared and refilled every frame; its storage is
// kept.
class UiDrawList {
public:
    void Clear() { commands_.clear(); }
    void AddQuad(const Rect& rect, const Rect& clip, const Color& color,
                 const Texture* texture = nullptr, const Rect& uv = {0.0f, 0.0f, 1.0f, 1.0f});
    // The text command; the caller fills in its layout fields.
    UiDrawCommand& AddText(const Rect& rect, const Rect& clip, const Color& color,
                           std::string_view text, float fontSize);
    const std::vector<UiDrawCommand>& commands() const { return commands_; }

private:
    std::vector<UiDrawCommand> commands_;
};

}  // namespace platform

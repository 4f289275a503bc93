#pragma once

#include <string_view>
#include <vector>

#include "platform/render/Font.h"
#include "platform/ui/UiGeometry.h"

namespace platform {

// Breaks a text into lines and places them in a rectangle, from the font's metrics (no GL).
// Lines are one font line height apart; the block of lines is aligned in the rectangle and
// each line is aligned on its own. Origins are whole pixels, on the baseline.
class TextLayout {
public:
    struct Line {
        // Byte range of the line in the text, without its '\n' and without the spaces at a
        // wrap.
        std::size_t begin = 0;
        std::size_t end = 0;
        float width = 0.0f;
        // Left end of the baseline.
        Vector2 origin{0.0f};
    };

    void Build(Font& font, std::string_view text, float pixelSize, const Rect& rect,
               TextAlignment alignment, HorizontalWrap wrap, VerticalOverflow overflow);

    const std::vector<Line>& lines() const { return lines_; }
    float lineHeight() const { return lineHeight_; }
    // The pen after the last character kept, on its baseline: where a caret stands.
    Vector2 end() const;

private:
    float Width(std::size_t begin, std::size_t end) const;
    void AddLine(std::size_t begin, std::size_t end);
    void Wrap(std::size_t begin, std::size_t end, float width);

    Font* font_ = nullptr;
    std::string_view text_;
    float pixelSize_ = 0.0f;
    float lineHeight_ = 0.0f;
    std::vector<Line> lines_;
};

}  // namespace platform

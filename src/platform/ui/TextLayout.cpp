/*
 * Splits text into byte ranges that fit a width, then assigns each range a baseline origin. Build
 * handles explicit newlines first and hands each paragraph to Wrap when wrapping applies; both
 * record lines through AddLine, which measures them. Truncation comes before placement, because
 * the block's height depends on how many lines remain.
 */
#include "platform/ui/TextLayout.h"

#include <algorithm>
#include <cmath>

namespace platform {

float TextLayout::Width(std::size_t begin, std::size_t end) const {
    return font_->MeasureText(text_.substr(begin, end - begin), pixelSize_).x;
}

void TextLayout::AddLine(std::size_t begin, std::size_t end) {
    lines_.push_back({begin, end, Width(begin, end), Vector2(0.0f)});
}

void TextLayout::Wrap(std::size_t begin, std::size_t end, float width) {
    while (true) {
        // Take whole words while they fit.
        std::size_t cut = begin;
        std::size_t at = begin;
        while (at < end) {
            // Each candidate takes the spaces before its word, so they count toward the width,
            // while cut stays at the end of the last word that fits.
            std::size_t next = at;
            while (next < end && text_[next] == ' ') ++next;
            while (next < end && text_[next] != ' ') ++next;
            if (Width(begin, next) > width) break;
            cut = next;
            at = next;
        }
        if (at >= end) {
            AddLine(begin, end);
            return;
        }
        // Not even the first word fits. Taking one character regardless of width guarantees
        // progress, so the outer loop ends even for a tiny width.
        if (cut == begin) {
            // A word wider than the line: as many characters as fit, at least one.
            std::size_t next = begin;
            text::NextCodepoint(text_, next);
            cut = next;
            while (cut < end) {
                next = cut;
                text::NextCodepoint(text_, next);
                if (Width(begin, next) > width) break;
                cut = next;
            }
        }
        AddLine(begin, cut);
        begin = cut;
        while (begin < end && text_[begin] == ' ') ++begin;
        // Only spaces were left after the wrap, and they do not produce an empty line.
        if (begin >= end) return;
    }
}

void TextLayout::Build(Font& font, std::string_view text, float pixelSize, const Rect& rect,
                       TextAlignment alignment, HorizontalWrap wrap, VerticalOverflow overflow) {
    font_ = &font;
    // The view and the font pointer are read only while Build runs. The finished lines hold byte
    // offsets, so reading them back needs the same text.
    text_ = text;
    pixelSize_ = pixelSize;
    // A whole-pixel height keeps the spacing even once origins are rounded.
    lineHeight_ = std::round(font.LineHeight(pixelSize));
    lines_.clear();
    std::size_t begin = 0;
    while (true) {
        // Empty ranges still make lines: "a\n" gives two, the second empty, and an empty text
        // gives one.
        const std::size_t newline = text.find('\n', begin);
        const std::size_t end = newline == std::string_view::npos ? text.size() : newline;
        if (wrap == HorizontalWrap::Wrap && rect.width > 0.0f && end > begin) {
            Wrap(begin, end, rect.width);
        } else {
            AddLine(begin, end);
        }
        if (newline == std::string_view::npos) break;
        begin = newline + 1;
    }
    if (overflow == VerticalOverflow::Truncate && lineHeight_ > 0.0f) {
        // The small tolerance keeps a line that fits exactly when the division lands just below a
        // whole number, such as 2.9999 for three lines.
        const auto fit = static_cast<std::size_t>(std::floor(rect.height / lineHeight_ + 1e-3f));
        if (lines_.size() > std::max<std::size_t>(fit, 1))
            lines_.resize(std::max<std::size_t>(fit, 1));
    }

    // Alignment values run row by row, three to a row: 5 gives column 2 and row 1, so
    // right-aligned and vertically centred.
    const auto column = static_cast<int>(alignment) % 3;
    const auto row = static_cast<int>(alignment) / 3;
    const float block = lineHeight_ * static_cast<float>(lines_.size());
    float top = rect.yMax();
    if (row == 1) top = rect.center().y + block * 0.5f;
    if (row == 2) top = rect.y + block;
    // The glyphs' extent (ascender to descender) sits in the middle of each line's height.
    const float baseline =
        (lineHeight_ + font.Ascender(pixelSize) + font.Descender(pixelSize)) * 0.5f;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        Line& line = lines_[i];
        float x = rect.x;
        if (column == 1) x = rect.center().x - line.width * 0.5f;
        if (column == 2) x = rect.xMax() - line.width;
        // Y grows upward, so later lines subtract more. With line height 24, ascender 18 and
        // descender -4, the baseline lies 19 below the line's top, leaving 1 pixel free on both
        // sides.
        const float y = top - lineHeight_ * static_cast<float>(i) - baseline;
        line.origin = {std::round(x), std::round(y)};
    }
}

Vector2 TextLayout::end() const {
    // Build leaves at least one line, so this is the case before the first Build.
    if (lines_.empty()) return Vector2(0.0f);
    const Line& last = lines_.back();
    return last.origin + Vector2(last.width, 0.0f);
}

}  // namespace platform

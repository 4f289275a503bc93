/*
 * Checks how TextLayout breaks text into lines, drops lines that do not fit the height, and places
 * the rest in a rectangle. Expected widths are measured with the same default font that the layout
 * uses, so the tests hold no fixed glyph sizes. Break rebuilds the one shared layout and returns
 * its lines as strings. Values read from the layout afterwards, such as the line height, belong to
 * the latest Build.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/Font.h"
#include "platform/ui/TextLayout.h"

namespace platform {
namespace {

constexpr float kSize = 32.0f;

class TextLayoutTest : public ::testing::Test {
protected:
    void SetUp() override {
        font = Font::Default();
        // A fatal failure here keeps the test body from running, so Width and Break can
        // dereference font without a check.
        ASSERT_NE(font, nullptr);
    }
    float Width(std::string_view s) { return font->MeasureText(s, kSize).x; }
    std::vector<std::string> Break(std::string_view text, float width, float height,
                                   HorizontalWrap wrap = HorizontalWrap::Wrap,
                                   VerticalOverflow overflow = VerticalOverflow::Overflow) {
        layout.Build(*font, text, kSize, {0, 0, width, height}, TextAlignment::UpperLeft, wrap,
                     overflow);
        std::vector<std::string> lines;
        for (const TextLayout::Line& line : layout.lines()) {
            // begin and end are offsets into the source text, with end exclusive; an empty line
            // has both equal.
            lines.emplace_back(text.substr(line.begin, line.end - line.begin));
        }
        return lines;
    }

    std::shared_ptr<Font> font;
    TextLayout layout;
};

using Lines = std::vector<std::string>;

TEST_F(TextLayoutTest, WrapsBetweenWordsAndInsideWordsTooLongForALine) {
    EXPECT_EQ(Break("one two three", Width("one two"), 500), (Lines{"one two", "three"}));
    // One pixel too narrow for "one two", so every word gets its own line.
    EXPECT_EQ(Break("one two three", Width("one two") - 1, 500), (Lines{"one", "two", "three"}));
    EXPECT_EQ(Break("abcdefgh", Width("abc") + 0.5f, 500), (Lines{"abc", "def", "gh"}));
    // The empty line between the two newlines is kept, and text exactly as wide as the limit still
    // fits.
    EXPECT_EQ(Break("a\n\nb c", Width("b c"), 500), (Lines{"a", "", "b c"}));
    EXPECT_EQ(Break("one two three", Width("one"), 500, HorizontalWrap::Overflow),
              (Lines{"one two three"}));
    EXPECT_EQ(Break("", 100, 100), (Lines{""}));
}

TEST_F(TextLayoutTest, TruncateKeepsTheLinesThatFitAndAtLeastTheFirst) {
    // Any text would do: this Build only makes lineHeight() available for kSize.
    Break("x", 100, 100);
    const float height = layout.lineHeight();
    ASSERT_GT(height, kSize);
    EXPECT_EQ(
        Break("a\nb\nc", 100, height * 2.5f, HorizontalWrap::Wrap, VerticalOverflow::Truncate),
        (Lines{"a", "b"}));
    // Half a line height cannot hold even "a", yet the first line stays.
    EXPECT_EQ(
        Break("a\nb\nc", 100, height * 0.5f, HorizontalWrap::Wrap, VerticalOverflow::Truncate),
        (Lines{"a"}));
    EXPECT_EQ(Break("a\nb\nc", 100, height * 0.5f), (Lines{"a", "b", "c"}));
}

TEST_F(TextLayoutTest, AlignmentPlacesTheBlockAndEachLine) {
    const Rect rect{100, 200, 600, 300};
    const float ascender = font->Ascender(kSize);
    const float descender = font->Descender(kSize);
    struct AlignCase {
        TextAlignment alignment;
        float firstX;  // of the line "abc"
    };
    const float w = Width("abc");
    // The centre is at 100 + 600 / 2 = 400 and the right edge at 100 + 600 = 700.
    const std::vector<AlignCase> cases = {
        {TextAlignment::UpperLeft, 100},
        {TextAlignment::MiddleCenter, std::round(400 - w / 2)},
        {TextAlignment::LowerRight, std::round(700 - w)},
    };
    for (const AlignCase& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.alignment));
        layout.Build(*font, "abc\nde", kSize, rect, c.alignment, HorizontalWrap::Wrap,
                     VerticalOverflow::Overflow);
        ASSERT_EQ(layout.lines().size(), 2u);
        const TextLayout::Line& first = layout.lines()[0];
        const TextLayout::Line& second = layout.lines()[1];
        EXPECT_FLOAT_EQ(first.origin.x, c.firstX);
        // Y grows upwards, so the first line has the larger y.
        EXPECT_FLOAT_EQ(first.origin.y - second.origin.y, layout.lineHeight());
        const float top = first.origin.y + ascender;
        const float bottom = second.origin.y + descender;
        // The glyphs stay inside the rectangle and sit at its top, middle or bottom.
        EXPECT_LE(top, rect.yMax() + 1);
        EXPECT_GE(bottom, rect.y - 1);
        // Upper: the block's middle well above the rectangle's; middle: on it; lower: below.
        const float offset = (top + bottom) / 2 - rect.center().y;
        // Relies on the enumerators running row by row, three to a row: 0 upper, 1 middle, 2
        // lower.
        const int row = static_cast<int>(c.alignment) / 3;
        // Half the free height: with a line height of 40 it would be (300 - 80) / 2 = 110.
        const float slack = (rect.height - 2 * layout.lineHeight()) / 2;
        const float expected = row == 0 ? slack : row == 1 ? 0.0f : -slack;
        EXPECT_NEAR(offset, expected, 2.0f);
    }
    // The caret stands after the last character kept.
    layout.Build(*font, "ab", kSize, rect, TextAlignment::UpperLeft, HorizontalWrap::Wrap,
                 VerticalOverflow::Truncate);
    EXPECT_FLOAT_EQ(layout.end().x, 100 + Width("ab"));
    EXPECT_FLOAT_EQ(layout.end().y, layout.lines()[0].origin.y);
}

}  // namespace
}  // namespace platform

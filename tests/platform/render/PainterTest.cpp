/*
 * Checks the parts of 2D drawing that can be judged from plain data, with no window made here.
 * Painter tests record rectangles, images and text, then read back the command and vertex lists.
 * Font tests measure text and look into the glyph atlas, and are skipped when the default font
 * cannot be loaded. The rest covers UTF-8 decoding and the stepping of quality levels, which are
 * static state.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/render/Font.h"
#include "platform/render/Painter.h"
#include "platform/render/QualitySettings.h"
#include "platform/render/Texture.h"

namespace platform {
namespace {

TEST(PainterTest, BatchesByStateAndDropsWhatTheClipHides) {
    Painter painter(200, 100);
    const auto texture = Texture::White();
    painter.FillRect({10, 10, 20, 20}, Color(1, 0, 0, 1));
    painter.FillRect({40, 10, 20, 20}, Color(0, 1, 0, 1));
    // Colour travels in the vertices, so rectangles of different colours still share a command.
    // Each takes two triangles without shared vertices: 2 * 6 = 12.
    ASSERT_EQ(painter.commands().size(), 1u);
    EXPECT_EQ(painter.commands()[0].vertexCount, 12u);

    painter.DrawImage({0, 0, 5, 5}, *texture);
    painter.PushClip({0, 0, 50, 50});
    painter.FillRect({60, 60, 10, 10}, Color(1));       // wholly outside the clip
    painter.FillRect({45, 45, 10, 10}, Color(1));       // partly inside
    painter.FillRect({1, 1, 1, 1}, Color(1, 1, 1, 0));  // invisible
    painter.PopClip();
    painter.PopClip();  // the screen clip stays
    painter.FillRect({0, 0, 1, 1}, Color(1));
    // The four are the first batch, the image, the partly hidden rectangle and the one drawn after
    // the pops. The hidden and invisible ones leave no command.
    ASSERT_EQ(painter.commands().size(), 4u);
    EXPECT_EQ(painter.commands()[1].texture, texture.get());
    EXPECT_EQ(painter.commands()[2].clip, (Rect{0, 0, 50, 50}));
    // Still six vertices: the rectangle keeps its shape and the command's clip does the cutting.
    EXPECT_EQ(painter.commands()[2].vertexCount, 6u);
    EXPECT_EQ(painter.commands()[3].clip, painter.screen());

    painter.PushClip({0, 0, 50, 50});
    painter.PushClip({40, 40, 50, 50});
    // A nested clip is intersected with the one around it: 40 to 90 within 0 to 50 leaves 40 to 50
    // on both axes.
    EXPECT_EQ(painter.clip(), (Rect{40, 40, 10, 10}));
    // Two clips are still pushed here; Reset has to drop them along with the commands.
    painter.Reset(300, 10);
    EXPECT_TRUE(painter.commands().empty());
    EXPECT_EQ(painter.clip(), (Rect{0, 0, 300, 10}));
}

TEST(PainterTest, VertexColoursArePackedRedFirst) {
    Painter painter(10, 10);
    painter.FillRect({0, 0, 1, 1}, Color(1, 0.5f, 0, 0.25f));
    const std::uint32_t c = painter.vertices().front().color;
    EXPECT_EQ(c & 0xff, 255u);
    // Channels are rounded, not cut off: 0.5 * 255 = 127.5 gives 128, and 0.25 * 255 = 63.75 gives
    // 64.
    EXPECT_EQ((c >> 8) & 0xff, 128u);
    EXPECT_EQ((c >> 16) & 0xff, 0u);
    EXPECT_EQ(c >> 24, 64u);
}

class FontTest : public ::testing::Test {
protected:
    // A skip raised in SetUp keeps the test body from running, so the tests can use the font
    // without a null check.
    void SetUp() override {
        font = Font::Default();
        if (!font) GTEST_SKIP() << "no DejaVu Sans at " << Font::kDefaultFile;
    }
    std::shared_ptr<Font> font;
};

TEST_F(FontTest, MeasuresLinesAndPlacesGlyphsOnTheBaseline) {
    const float line = font->LineHeight(20);
    EXPECT_GT(line, 20.0f);
    EXPECT_GT(font->Ascender(20), 0.0f);
    EXPECT_LT(font->Descender(20), 0.0f);
    const Vector2 one = font->MeasureText("Hello", 20);
    const Vector2 two = font->MeasureText("Hello\nHi", 20);
    EXPECT_GT(one.x, 30.0f);
    // The width is that of the widest line, so the shorter "Hi" adds height alone.
    EXPECT_EQ(two.x, one.x);
    EXPECT_EQ(two.y, 2.0f * line);
    EXPECT_GT(font->MeasureText("Hello", 40).x, one.x * 1.8f);

    const Font::Glyph& g = font->GetGlyph(U'g', 20);
    EXPECT_LT(g.offset.y, 0.0f);  // the descender goes below the baseline
    EXPECT_GT(g.size.y, 0.0f);
    EXPECT_GE(g.uv.xMin(), 0.0f);
    EXPECT_LE(g.uv.yMax(), 1.0f);
    // The atlas holds the glyph's coverage in alpha.
    const Texture& atlas = *font->atlas();
    float coverage = 0.0f;
    for (int y = 0; y < static_cast<int>(g.size.y); ++y) {
        for (int x = 0; x < static_cast<int>(g.size.x); ++x) {
            // The factor 1024 turns uv into texels and has to match the side of the atlas.
            coverage += atlas
                            .GetPixel(static_cast<int>(g.uv.x * 1024.0f) + x,
                                      static_cast<int>(g.uv.y * 1024.0f) + y)
                            .a;
        }
    }
    EXPECT_GT(coverage, 5.0f);
    // A space has nothing to draw but still moves the pen.
    EXPECT_EQ(font->GetGlyph(U' ', 20).size, Vector2(0.0f));
    EXPECT_GT(font->GetGlyph(U' ', 20).advance, 0.0f);
}

TEST_F(FontTest, TextBecomesOneQuadPerVisibleGlyph) {
    Painter painter(200, 100);
    painter.DrawText(*font, "A b\nC", {10.4f, 50.0f}, 16, Color(1));
    ASSERT_EQ(painter.commands().size(), 1u);
    EXPECT_EQ(painter.commands()[0].texture, font->atlas().get());
    // "A", "b" and "C" give six vertices each; the space and the line break give none. Vertex 12
    // below is therefore the first one of "C".
    EXPECT_EQ(painter.vertices().size(), 3u * 6u);
    // "C" sits one line lower than "A".
    const float aBottom = painter.vertices()[0].position.y;
    const float cBottom = painter.vertices()[12].position.y;
    EXPECT_NEAR(aBottom - cBottom, std::round(font->LineHeight(16)), 1.0f);
    // Glyphs start on whole pixels.
    EXPECT_EQ(painter.vertices()[0].position.x, std::round(painter.vertices()[0].position.x));
}

TEST(TextTest, DecodesUtf8) {
    struct Case {
        std::string bytes;
        char32_t first;
        std::size_t length;
    };
    // For malformed input the index moves by a single byte, so decoding can go on with the next
    // one. The literals are split before "A" because a hex escape would otherwise take the A as
    // another digit.
    const Case cases[] = {
        {"A", U'A', 1},
        {"\xc3\xa9", U'\u00e9', 2},
        {"\xe2\x82\xac", U'\u20ac', 3},
        {"\xf0\x9f\x90\x84", U'\U0001F404', 4},
        {"\xe2\x82", 0xFFFD, 1},  // cut short
        {"\x80"
         "A",
         0xFFFD, 1},  // stray continuation byte
        {"\xc3"
         "A",
         0xFFFD, 1},  // lead byte without its continuation
    };
    for (const Case& c : cases) {
        std::size_t i = 0;
        EXPECT_EQ(text::NextCodepoint(c.bytes, i), c.first) << c.bytes;
        EXPECT_EQ(i, c.length) << c.bytes;
    }
}

TEST(QualityTest, LevelsStepAndStopAtTheEnds) {
    const auto& names = QualitySettings::names();
    ASSERT_EQ(names.size(), 6u);
    EXPECT_EQ(names.front(), "Fastest");
    EXPECT_EQ(names.back(), "Fantastic");
    QualitySettings::SetQualityLevel(0);
    QualitySettings::DecreaseLevel();
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 0);
    QualitySettings::IncreaseLevel();
    EXPECT_EQ(QualitySettings::current().name, "Fast");
    // Out-of-range levels are clamped: with six levels, 99 becomes 5.
    QualitySettings::SetQualityLevel(99);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 5);
    QualitySettings::IncreaseLevel();
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 5);
    EXPECT_TRUE(QualitySettings::current().shadows);
    // The level outlives this test, so it goes back to 3, the level the pixel tests also start
    // from.
    QualitySettings::SetQualityLevel(3);
}

}  // namespace
}  // namespace platform

#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/Assets.h"
#include "platform/core/Math.h"
#include "platform/render/Rect.h"
#include "platform/render/Texture.h"

namespace platform {

// A TrueType font rendered into a glyph atlas on demand, per whole pixel size (sizes are
// rounded, at least 1). Measuring works without a GL context. Pixel sizes are the em size
// in screen pixels; y grows upward.
class Font : public Asset {
public:
    static constexpr std::string_view kAssetKind = "Font";
    static constexpr const char* kDefaultFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

    ~Font() override;

    // nullptr with `error` set when the file is not a font.
    static std::shared_ptr<Font> LoadFile(const std::string& file, std::string& error);
    // DejaVu Sans, loaded once; nullptr (with one error on the log) when it is missing.
    static std::shared_ptr<Font> Default();

    struct Glyph {
        // Quad relative to the pen on the baseline: lower-left corner and size, in pixels.
        Vector2 offset{0.0f};
        Vector2 size{0.0f};
        float advance = 0.0f;
        // Its place in the atlas, in texture coordinates.
        Rect uv;
    };
    // The glyph of `codepoint` (the replacement glyph when the font lacks it).
    const Glyph& GetGlyph(char32_t codepoint, float pixelSize);
    float Kerning(char32_t left, char32_t right, float pixelSize);
    // Distance from one baseline to the next.
    float LineHeight(float pixelSize);
    // Above the baseline (positive) and below it (negative).
    float Ascender(float pixelSize);
    float Descender(float pixelSize);
    // Width of the widest line and height of all lines ('\n' breaks lines).
    Vector2 MeasureText(std::string_view utf8, float pixelSize);
    // The atlas holding every glyph made so far.
    const std::shared_ptr<Texture>& atlas() const;

private:
    struct Impl;
    explicit Font(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

namespace text {
// Decodes the code point at `index` and moves `index` past it; malformed bytes give U+FFFD
// and move one byte.
char32_t NextCodepoint(std::string_view utf8, std::size_t& index);
}  // namespace text

}  // namespace platform

/*
 * Turns rectangles, images and text into coloured triangle vertices, plus commands that say which
 * texture, blend and clip a run of them uses. All drawing calls end in Emit, which drops what
 * cannot show and appends two triangles per quad. Nothing reaches the screen here: the queue keeps
 * call order until Reset empties it. Clip and blend are read at the moment of a call, so they must
 * be set before the quads they apply to.
 */
#include "platform/render/Painter.h"

#include <algorithm>
#include <cmath>

#include "platform/render/Font.h"
#include "platform/render/Texture.h"

namespace platform {
namespace {

std::uint32_t Pack(const Color& c) {
    // Clamped first, since casting a negative or too large float would not give a usable byte. The
    // added 0.5 makes the cast round to nearest: 0.5 becomes 127.5 + 0.5 = 128, and 1.0 becomes
    // 255.5, cut to 255.
    const Color k = glm::clamp(c, Color(0.0f), Color(1.0f)) * 255.0f + 0.5f;
    return static_cast<std::uint32_t>(k.r) | (static_cast<std::uint32_t>(k.g) << 8) |
           (static_cast<std::uint32_t>(k.b) << 16) | (static_cast<std::uint32_t>(k.a) << 24);
}

// Lower-left, lower-right, upper-right, upper-left: the order Emit's indices rely on. Positions
// and uvs both use it, so they pair up by index.
std::array<Vector2, 4> Corners(const Rect& r) {
    return {Vector2(r.xMin(), r.yMin()), Vector2(r.xMax(), r.yMin()), Vector2(r.xMax(), r.yMax()),
            Vector2(r.xMin(), r.yMax())};
}

}  // namespace

Painter::Painter(int width, int height) : width_(width), height_(height) {
    Reset(width, height);
}

void Painter::Reset(int width, int height) {
    width_ = width;
    height_ = height;
    blend_ = PaintBlend::Alpha;
    // The stack starts with the whole screen, so clips_.back() is valid from here on.
    clips_.assign(1, screen());
    vertices_.clear();
    commands_.clear();
}

void Painter::FillRect(const Rect& rect, const Color& color) {
    static const std::array<Vector2, 4> uvs{Vector2(0, 0), Vector2(1, 0), Vector2(1, 1),
                                            Vector2(0, 1)};
    Emit(Corners(rect), uvs, nullptr, color);
}

void Painter::DrawImage(const Rect& rect, const Texture& texture, const Color& tint,
                        const Rect& uv) {
    Emit(Corners(rect), Corners(uv), &texture, tint);
}

void Painter::DrawQuad(const std::array<Vector2, 4>& corners, const std::array<Vector2, 4>& uvs,
                       const Texture* texture, const Color& color) {
    Emit(corners, uvs, texture, color);
}

void Painter::DrawText(Font& font, std::string_view utf8, const Vector2& origin, float pixelSize,
                       const Color& color) {
    // Line height and start are rounded so that every baseline falls on a whole pixel.
    const float lineHeight = std::round(font.LineHeight(pixelSize));
    Vector2 pen(std::round(origin.x), std::round(origin.y));
    const float lineStart = pen.x;
    char32_t previous = 0;
    for (std::size_t i = 0; i < utf8.size();) {
        // The loop header has no step; this call moves i past the bytes it reads.
        const char32_t c = text::NextCodepoint(utf8, i);
        if (c == U'\n') {
            pen = Vector2(lineStart, pen.y - lineHeight);
            // No kerning across a line break.
            previous = 0;
            continue;
        }
        if (previous) pen.x += font.Kerning(previous, c, pixelSize);
        const Font::Glyph& glyph = font.GetGlyph(c, pixelSize);
        // A glyph without width draws nothing but still advances the pen.
        if (glyph.size.x > 0.0f) {
            // Only the drawn position is rounded. The pen keeps its fraction so errors do not add
            // up: with advances of 7.4 and no offset, the next glyphs land at 7 and 15 (from
            // 14.8), not 7 and 14.
            const Vector2 at(std::round(pen.x + glyph.offset.x), pen.y + glyph.offset.y);
            Emit(Corners(Rect{at.x, at.y, glyph.size.x, glyph.size.y}), Corners(glyph.uv),
                 font.atlas().get(), color);
        }
        pen.x += glyph.advance;
        previous = c;
    }
}

void Painter::PushClip(const Rect& rect) {
    // Nested clips can only shrink. If nothing is left in common, Emit drops every quad until the
    // matching PopClip.
    clips_.push_back(clips_.back().Intersect(rect));
}

void Painter::PopClip() {
    // The screen clip at the bottom stays, so an extra PopClip does nothing.
    if (clips_.size() > 1) clips_.pop_back();
}

void Painter::Emit(const std::array<Vector2, 4>& corners, const std::array<Vector2, 4>& uvs,
                   const Texture* texture, const Color& color) {
    const Rect& clipRect = clips_.back();
    if (clipRect.empty() || color.a <= 0.0f) return;
    // The corners may be in any position, so the test uses their bounding box. A slanted quad just
    // outside the clip can still be queued; the command's clip takes care of it.
    Vector2 lo = corners[0], hi = corners[0];
    for (const Vector2& p : corners) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    if (!clipRect.Overlaps(Rect::MinMax(lo.x, lo.y, hi.x, hi.y))) return;
    // Only the last command can grow, which keeps the call order: textures A, B, A make three
    // commands, while A, A, B make two.
    const bool sameState = !commands_.empty() && commands_.back().texture == texture &&
                           commands_.back().blend == blend_ && commands_.back().clip == clipRect;
    if (!sameState) {
        // Starts at the vertex about to be added, with a count of 0 that the end of this method
        // raises.
        commands_.push_back(
            {texture, blend_, clipRect, static_cast<std::uint32_t>(vertices_.size()), 0});
    }
    const std::uint32_t packed = Pack(color);
    // Two triangles that share the diagonal from corner 0 to corner 2.
    for (int k : {0, 1, 2, 0, 2, 3}) {
        vertices_.push_back(
            {corners[static_cast<std::size_t>(k)], uvs[static_cast<std::size_t>(k)], packed});
    }
    commands_.back().vertexCount += 6;
}

}  // namespace platform

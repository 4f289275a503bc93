#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/Rect.h"

namespace platform {

class Font;
class Texture;

enum class PaintBlend { Alpha, Additive };

// The 2D layer drawn over the 3D scene: textured and coloured quads and text in screen
// pixels, (0, 0) at the lower-left corner, y up. Everything is clipped to the current clip
// rectangle (PushClip intersects with it). Calls are queued and drawn in call order when
// the overlay stage ends, so textures and fonts passed in must live until then. A painter
// is only handed to overlay drawers (RenderService::AddOverlay) while a frame is drawn.
class Painter {
public:
    struct Vertex {
        Vector2 position;
        Vector2 uv;
        // RGBA8, red in the lowest byte.
        std::uint32_t color;
    };
    // A run of triangles drawn with one state. texture nullptr: plain colour.
    struct Command {
        const Texture* texture;
        PaintBlend blend;
        Rect clip;
        std::uint32_t firstVertex;
        std::uint32_t vertexCount;
    };

    Painter(int width, int height);

    int width() const { return width_; }
    int height() const { return height_; }
    Rect screen() const {
        return {0.0f, 0.0f, static_cast<float>(width_), static_cast<float>(height_)};
    }

    void FillRect(const Rect& rect, const Color& color);
    // `uv` is the part of the texture shown, in texture coordinates.
    void DrawImage(const Rect& rect, const Texture& texture, const Color& tint = Color(1.0f),
                   const Rect& uv = Rect{0.0f, 0.0f, 1.0f, 1.0f});
    // Any four corners: lower-left, lower-right, upper-right, upper-left of the image.
    void DrawQuad(const std::array<Vector2, 4>& corners, const std::array<Vector2, 4>& uvs,
                  const Texture* texture, const Color& color);
    // `origin` is the left end of the first line's baseline; '\n' starts a new line one line
    // height lower. Glyphs are placed on whole pixels.
    void DrawText(Font& font, std::string_view utf8, const Vector2& origin, float pixelSize,
                  const Color& color);

    void PushClip(const Rect& rect);
    void PopClip();
    const Rect& clip() const { return clips_.back(); }
    void SetBlend(PaintBlend blend) { blend_ = blend; }
    PaintBlend blend() const { return blend_; }

    const std::vector<Vertex>& vertices() const { return vertices_; }
    const std::vector<Command>& commands() const { return commands_; }
    // Drops what is queued and starts again at `width` x `height` with the whole screen as
    // the clip.
    void Reset(int width, int height);

private:
    void Emit(const std::array<Vector2, 4>& corners, const std::array<Vector2, 4>& uvs,
              const Texture* texture, const Color& color);

    int width_;
    int height_;
    PaintBlend blend_ = PaintBlend::Alpha;
    std::vector<Rect> clips_;
    std::vector<Vertex> vertices_;
    std::vector<Command> commands_;
};

}  // namespace platform

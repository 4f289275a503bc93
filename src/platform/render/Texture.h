#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Assets.h"
#include "platform/core/Math.h"

namespace platform {

enum class TextureWrap { Repeat, Clamp };
enum class TextureFilter { Nearest, Linear };

// RGBA8 pixels, bottom row first, so texture coordinate (0, 0) is the image's lower-left
// corner. Plain data: it exists without a GL context; the renderer uploads it when drawn and
// again after every change.
class Texture : public Asset {
public:
    static constexpr std::string_view kAssetKind = "Texture";

    // `rgba` holds width * height * 4 bytes (missing bytes read as opaque white).
    Texture(int width, int height, std::vector<std::uint8_t> rgba);

    // A PNG (or any format stb_image reads); nullptr with `error` set when it cannot be read.
    static std::shared_ptr<Texture> LoadFile(const std::string& file, std::string& error);
    // Textures made in code, shared: "white", "black", "stripes" (soft bands along u that a
    // scrolling beam mask needs), "glow" (a round fall-off for flares), "plus" and "minus"
    // (white icons on clear). nullptr when unknown.
    static std::shared_ptr<Texture> Builtin(std::string_view name);
    static std::shared_ptr<Texture> White();

    int width() const { return width_; }
    int height() const { return height_; }
    const std::vector<std::uint8_t>& pixels() const { return pixels_; }
    // (x, y) from the lower-left corner; clamped into the image.
    Color GetPixel(int x, int y) const;
    void SetPixels(int width, int height, std::vector<std::uint8_t> rgba);
    // Copies a `w` x `h` block of RGBA8 rows (bottom first) to (x, y); clipped to the image.
    void WriteRegion(int x, int y, int w, int h, const std::uint8_t* rgba);

    TextureWrap wrap() const { return wrap_; }
    void SetWrap(TextureWrap wrap);
    TextureFilter filter() const { return filter_; }
    void SetFilter(TextureFilter filter);
    bool mipmaps() const { return mipmaps_; }
    void SetMipmaps(bool mipmaps);

    // Changes with every change of pixels or sampling.
    std::uint32_t revision() const { return revision_; }

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint8_t> pixels_;
    TextureWrap wrap_ = TextureWrap::Repeat;
    TextureFilter filter_ = TextureFilter::Linear;
    bool mipmaps_ = true;
    std::uint32_t revision_ = 1;
};

// Scene data names a texture by file path, or a built-in one as "builtin:<name>".
template <>
struct FieldTraits<std::shared_ptr<Texture>> {
    static std::string_view Name() { return Texture::kAssetKind; }
    static bool Read(std::shared_ptr<Texture>& value, const DataNode& node, LoadContext& context);
};

}  // namespace platform

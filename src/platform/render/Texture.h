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
// Rgba8: four bytes a texel. Alpha8: one byte of coverage a texel, drawn as white with that
// alpha (glyph atlases: a quarter of the memory).
enum class TextureFormat { Rgba8, Alpha8 };
enum class TextureFilter { Nearest, Linear };

// RGBA8 pixels, bottom row first, so texture coordinate (0, 0) is the image's lower-left
// corner. Plain data: it exists without a GL context; the renderer uploads it when drawn and
// again after every change. A texture that is not readable (images named in scene data) lets
// go of its pixels once they are on the GPU and keeps only its size and sampling.
class Texture : public Asset {
public:
    static constexpr std::string_view kAssetKind = "Texture";

    // `rgba` holds width * height * 4 bytes (missing bytes read as opaque white).
    Texture(int width, int height, std::vector<std::uint8_t> rgba);
    // A texture of `format` whose texels are all zero.
    Texture(int width, int height, TextureFormat format);

    // A PNG (or any format stb_image reads); nullptr with `error` set when it cannot be read.
    static std::shared_ptr<Texture> LoadFile(const std::string& file, std::string& error);
    // Textures made in code, shared: "white", "black", "stripes" (soft bands along u that a
    // scrolling beam mask needs), "glow" (a round fall-off for flares), "plus" and "minus"
    // (white icons on clear). nullptr when unknown.
    static std::shared_ptr<Texture> Builtin(std::string_view name);
    static std::shared_ptr<Texture> White();

    int width() const { return width_; }
    TextureFormat format() const { return format_; }
    int bytesPerTexel() const { return format_ == TextureFormat::Alpha8 ? 1 : 4; }
    int height() const { return height_; }
    // Empty once an unreadable texture has been uploaded.
    const std::vector<std::uint8_t>& pixels() const { return pixels_; }
    // (x, y) from the lower-left corner; clamped into the image. White, with an error logged,
    // once the pixels are gone.
    Color GetPixel(int x, int y) const;
    // `pixels` holds width * height texels in the texture's format.
    void SetPixels(int width, int height, std::vector<std::uint8_t> pixels);
    // Copies a `w` x `h` block of rows (bottom first, in the texture's format) to (x, y);
    // clipped to the image. Nothing, with an error logged, once the pixels are gone.
    void WriteRegion(int x, int y, int w, int h, const std::uint8_t* rgba);

    // The mip chain below the pixels, from half size down to 1 x 1, when made ahead of the
    // upload (a loading thread can make it); empty otherwise, and again after any change of
    // the pixels and after the upload.
    const std::vector<std::vector<std::uint8_t>>& mipLevels() const { return mipLevels_; }
    void PrepareMipLevels();
    // One mip level from the one above, `bytes` bytes a texel: each texel the mean of the
    // 2 x 2 block it covers (an odd last row or column folds into its neighbour's block).
    static void HalveLevel(const std::uint8_t* from, int width, int height, int bytes,
                           std::vector<std::uint8_t>& to, int& toWidth, int& toHeight);

    bool readable() const { return readable_; }
    void SetReadable(bool readable) { readable_ = readable; }
    // The renderer's note that the pixels are on the GPU: an unreadable texture drops them.
    void PixelsUploaded() const;
    // Reads dropped pixels back from the texture's file, for a GL context that never had
    // them; false (and an error logged) when the file no longer gives an image of its size.
    bool RestorePixels() const;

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
    TextureFormat format_ = TextureFormat::Rgba8;
    // Mutable: an unreadable texture's pixels, and any mip chain, are staging copies for the
    // GPU.
    mutable std::vector<std::uint8_t> pixels_;
    mutable std::vector<std::vector<std::uint8_t>> mipLevels_;
    bool readable_ = true;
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

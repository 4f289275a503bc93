/*
 * Creates, loads and edits texture pixels in main memory, stored as packed rows with the bottom
 * row first. Changes to pixels or sampling settings raise revision_, and pixel changes also drop
 * the prepared mip levels, which would no longer match. After an upload, PixelsUploaded() frees
 * the levels and, for a texture that is not readable, the pixels too; RestorePixels() can then
 * read them again from the file. The field reader at the end turns scene data into either a shared
 * built-in texture or a loaded asset.
 */
#include "platform/render/Texture.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>

#define STB_IMAGE_IMPLEMENTATION
#define STBI_FAILURE_USERMSG
#include <stb_image.h>

#include "platform/core/Log.h"

namespace platform {
namespace {

std::shared_ptr<Texture> MakeBuiltin(std::string_view name) {
    auto fill = [](int w, int h, auto pixel) {
        std::vector<std::uint8_t> rgba(static_cast<std::size_t>(w * h * 4));
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                // Clamped before scaling, so the rounded value fits a byte: 0.5 becomes 127.5 and
                // is stored as 128, and anything above 1 is stored as 255.
                const Color c = glm::clamp(pixel(x, y, w, h), Color(0.0f), Color(1.0f));
                for (int k = 0; k < 4; ++k) {
                    rgba[static_cast<std::size_t>((y * w + x) * 4 + k)] =
                        static_cast<std::uint8_t>(std::lround(c[k] * 255.0f));
                }
            }
        }
        return std::make_shared<Texture>(w, h, std::move(rgba));
    };
    if (name == "white") return fill(4, 4, [](int, int, int, int) { return Color(1.0f); });
    if (name == "black") {
        return fill(4, 4, [](int, int, int, int) { return Color(0.0f, 0.0f, 0.0f, 1.0f); });
    }
    if (name == "stripes") {
        // Three soft bright bands over a dim floor along u; constant along v.
        return fill(64, 4, [](int x, int, int w, int) {
            // Half a texel is added to sample at texel centres, which keeps the pattern symmetric
            // across the width.
            const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(w);
            // Three whole cosine periods fit the width, so the pattern repeats without a seam.
            // Peaks lie at u = 0, 1/3 and 2/3. At u = 1/6 the cosine is -1, wave is 0 and v falls
            // to 0.35; squaring wave narrows the bright parts.
            const float wave = 0.5f + 0.5f * std::cos(u * 3.0f * 2.0f * 3.14159265f);
            const float v = 0.35f + 0.65f * wave * wave;
            return Color(v, v, v, v);
        });
    }
    if (name == "glow") {
        auto made = fill(64, 64, [](int x, int y, int w, int h) {
            const Vector2 d((static_cast<float>(x) + 0.5f) / static_cast<float>(w) - 0.5f,
                            (static_cast<float>(y) + 0.5f) / static_cast<float>(h) - 0.5f);
            // Doubling the distance makes r reach 1 at the middle of each edge; the corners lie
            // farther out and are held at 1, so their alpha is 0. Halfway out, r = 0.5 gives alpha
            // 0.25.
            const float r = std::min(glm::length(d) * 2.0f, 1.0f);
            const float a = (1.0f - r) * (1.0f - r);
            return Color(1.0f, 1.0f, 1.0f, a);
        });
        // Clamping stops filtering at one edge from blending in texels of the opposite edge.
        made->SetWrap(TextureWrap::Clamp);
        return made;
    }
    if (name == "plus" || name == "minus") {
        // A white bar across the middle, and one down it for "plus": window fold icons.
        const bool plus = name == "plus";
        auto made = fill(32, 32, [plus](int x, int y, int, int) {
            // The bars cover texels 13 to 18 across their thickness and 5 to 26 along their
            // length, which centres them in the 32 texels.
            const bool across = y >= 13 && y < 19 && x >= 5 && x < 27;
            const bool down = plus && x >= 13 && x < 19 && y >= 5 && y < 27;
            return Color(1.0f, 1.0f, 1.0f, across || down ? 1.0f : 0.0f);
        });
        made->SetWrap(TextureWrap::Clamp);
        made->SetFilter(TextureFilter::Nearest);
        return made;
    }
    return nullptr;
}

}  // namespace

// Takes ownership of the pixels; SetPixels() fixes up a buffer whose length does not fit the size.
Texture::Texture(int width, int height, std::vector<std::uint8_t> rgba) {
    SetPixels(width, height, std::move(rgba));
}

// Starts with all bytes zero. The format is set before the body runs, because the buffer size is
// worked out from bytesPerTexel(). Negative sizes count as 0.
Texture::Texture(int width, int height, TextureFormat format) : format_(format) {
    const std::size_t texels = static_cast<std::size_t>(std::max(width, 0)) *
                               static_cast<std::size_t>(std::max(height, 0));
    SetPixels(width, height,
              std::vector<std::uint8_t>(texels * static_cast<std::size_t>(bytesPerTexel()), 0));
}

std::shared_ptr<Texture> Texture::LoadFile(const std::string& file, std::string& error) {
    int w = 0, h = 0, channels = 0;
    // The final 4 asks stb for four channels whatever the file holds, so the row size below can
    // rely on 4 bytes per texel.
    stbi_uc* data = stbi_load(file.c_str(), &w, &h, &channels, 4);
    if (!data) {
        error = "cannot read image \"" + file + "\": " + stbi_failure_reason();
        return nullptr;
    }
    // stb gives the top row first; textures keep the bottom row first.
    const auto row = static_cast<std::size_t>(w) * 4;
    std::vector<std::uint8_t> rgba(row * static_cast<std::size_t>(h));
    for (int y = 0; y < h; ++y) {
        // Whole rows are copied in reverse order: with h = 3, file row 0 lands in row 2 and file
        // row 2 in row 0.
        std::memcpy(rgba.data() + static_cast<std::size_t>(h - 1 - y) * row,
                    data + static_cast<std::size_t>(y) * row, row);
    }
    stbi_image_free(data);
    return std::make_shared<Texture>(w, h, std::move(rgba));
}

// Callers asking for the same name share one texture, so a change made through one pointer is seen
// by the others. The cache keeps it alive until static destruction. Unknown names return nullptr
// and are not cached.
std::shared_ptr<Texture> Texture::Builtin(std::string_view name) {
    static std::map<std::string, std::shared_ptr<Texture>, std::less<>> made;
    if (auto found = made.find(name); found != made.end()) return found->second;
    std::shared_ptr<Texture> texture = MakeBuiltin(name);
    if (texture) {
        texture->SetPath("builtin:" + std::string(name));
        made.emplace(std::string(name), texture);
    }
    return texture;
}

std::shared_ptr<Texture> Texture::White() {
    return Builtin("white");
}

// Coordinates outside the image are clamped to the nearest edge texel, whatever the wrap mode.
// White is returned when there is no image or its pixels have been freed. Alpha8 texels read as
// white with the stored byte as alpha.
Color Texture::GetPixel(int x, int y) const {
    if (width_ <= 0 || height_ <= 0) return Color(1.0f);
    if (pixels_.empty()) {
        Log::Error("Texture: \"" + path() + "\" is not readable; its pixels are on the GPU only");
        return Color(1.0f);
    }
    x = std::clamp(x, 0, width_ - 1);
    y = std::clamp(y, 0, height_ - 1);
    const int bytes = bytesPerTexel();
    const std::uint8_t* p = &pixels_[static_cast<std::size_t>((y * width_ + x) * bytes)];
    if (format_ == TextureFormat::Alpha8) return Color(1.0f, 1.0f, 1.0f, p[0] / 255.0f);
    return Color(p[0], p[1], p[2], p[3]) / 255.0f;
}

void Texture::SetPixels(int width, int height, std::vector<std::uint8_t> pixels) {
    width_ = std::max(width, 0);
    height_ = std::max(height, 0);
    pixels_ = std::move(pixels);
    mipLevels_.clear();
    // Keeps the rule that the buffer length matches size and format: extra bytes are cut and
    // missing ones become 255. A 2x2 RGBA image given 12 bytes gets an opaque white fourth texel.
    pixels_.resize(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) *
                       static_cast<std::size_t>(bytesPerTexel()),
                   255);
    ++revision_;
}

// Copies a w by h block, in this texture's own format, with its lower-left texel at (x, y). Parts
// outside the texture are clipped, and a block wholly outside changes nothing, not even the
// revision.
void Texture::WriteRegion(int x, int y, int w, int h, const std::uint8_t* rgba) {
    const int x0 = std::max(x, 0), y0 = std::max(y, 0);
    const int x1 = std::min(x + w, width_), y1 = std::min(y + h, height_);
    if (x1 <= x0 || y1 <= y0) return;
    if (pixels_.empty()) {
        Log::Error("Texture: \"" + path() + "\" is not readable; its pixels are on the GPU only");
        return;
    }
    mipLevels_.clear();
    const int bytes = bytesPerTexel();
    for (int row = y0; row < y1; ++row) {
        // The source keeps its full row width w after clipping, so skipped texels are stepped
        // over. With x = -2 and w = 8 on a wide enough texture, x0 is 0 and copying starts at
        // source column 2 for 6 texels.
        std::memcpy(&pixels_[static_cast<std::size_t>((row * width_ + x0) * bytes)],
                    rgba + static_cast<std::size_t>(((row - y) * w + (x0 - x)) * bytes),
                    static_cast<std::size_t>((x1 - x0) * bytes));
    }
    ++revision_;
}

// Makes the next smaller level by averaging 2x2 blocks, each channel on its own. Sizes round down
// but stay at least 1, so for a width of 5 the result is 2 wide and column 4 is not read. The
// target must not be the buffer that `from` points into.
void Texture::HalveLevel(const std::uint8_t* from, int width, int height, int bytes,
                         std::vector<std::uint8_t>& to, int& toWidth, int& toHeight) {
    toWidth = std::max(width / 2, 1);
    toHeight = std::max(height / 2, 1);
    to.resize(static_cast<std::size_t>(toWidth) * static_cast<std::size_t>(toHeight) *
              static_cast<std::size_t>(bytes));
    const auto texel = [from, width, bytes](int x, int y) {
        return from + (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                       static_cast<std::size_t>(x)) *
                          static_cast<std::size_t>(bytes);
    };
    for (int y = 0; y < toHeight; ++y) {
        // The limits matter once a side is 1 texel: both samples then come from the same row or
        // column, so a strip can still shrink along its other side.
        const int y0 = std::min(2 * y, height - 1), y1 = std::min(2 * y + 1, height - 1);
        std::uint8_t* out = to.data() + static_cast<std::size_t>(y) * toWidth * bytes;
        for (int x = 0; x < toWidth; ++x) {
            const int x0 = std::min(2 * x, width - 1), x1 = std::min(2 * x + 1, width - 1);
            const std::uint8_t *a = texel(x0, y0), *b = texel(x1, y0), *c = texel(x0, y1),
                               *d = texel(x1, y1);
            for (int k = 0; k < bytes; ++k) {
                // Adding 2 rounds to nearest instead of down: 0, 0, 1, 1 gives 4 / 4 = 1, where
                // plain division would give 0.
                out[x * bytes + k] = static_cast<std::uint8_t>((a[k] + b[k] + c[k] + d[k] + 2) / 4);
            }
        }
    }
}

// Stores the levels below the full-size image, down to 1x1. A 64x4 texture gets 32x2, 16x1, 8x1,
// 4x1, 2x1 and 1x1. Without pixels in memory the list stays empty.
void Texture::PrepareMipLevels() {
    mipLevels_.clear();
    const std::uint8_t* from = pixels_.data();
    int width = width_, height = height_;
    while (!pixels_.empty() && (width > 1 || height > 1)) {
        mipLevels_.emplace_back();
        // The current size goes in by value and the new size comes back through the references, so
        // passing the same variables twice is fine. Growing the list moves the inner vectors but
        // not their heap buffers, so `from` stays valid.
        HalveLevel(from, width, height, bytesPerTexel(), mipLevels_.back(), width, height);
        from = mipLevels_.back().data();
    }
}

void Texture::PixelsUploaded() const {
    mipLevels_.clear();
    // Clearing alone would keep the capacity; this asks for the memory back.
    mipLevels_.shrink_to_fit();
    if (readable_) return;
    pixels_.clear();
    pixels_.shrink_to_fit();
}

// Succeeds at once while pixels are still held. Otherwise the file is read again and must have the
// same size, since width_ and height_ are kept. The revision does not change.
bool Texture::RestorePixels() const {
    if (!pixels_.empty()) return true;
    std::string error;
    const std::string file = Assets::Resolve(path());
    std::shared_ptr<Texture> again = file.empty() ? nullptr : LoadFile(file, error);
    if (!again || again->width_ != width_ || again->height_ != height_) {
        Log::Error("Texture: cannot read \"" + path() + "\" back for the GPU" +
                   (error.empty() ? std::string() : " (" + error + ")"));
        return false;
    }
    pixels_ = std::move(again->pixels_);
    return true;
}

void Texture::SetWrap(TextureWrap wrap) {
    wrap_ = wrap;
    ++revision_;
}

void Texture::SetFilter(TextureFilter filter) {
    filter_ = filter;
    ++revision_;
}

void Texture::SetMipmaps(bool mipmaps) {
    mipmaps_ = mipmaps;
    ++revision_;
}

// Empties the value first, so a failed read leaves no old texture behind. A null node is valid and
// means no texture.
bool FieldTraits<std::shared_ptr<Texture>>::Read(std::shared_ptr<Texture>& value,
                                                 const DataNode& node, LoadContext& context) {
    value.reset();
    if (node.IsNull()) return true;
    constexpr std::string_view kPrefix = "builtin:";
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test. "builtin:glow" passes on "glow".
    if (node.IsScalar() && node.scalar().rfind(kPrefix, 0) == 0) {
        value = Texture::Builtin(std::string_view(node.scalar()).substr(kPrefix.size()));
        if (!value) {
            context.Error(node.mark(), "unknown built-in texture \"" + node.scalar() +
                                           "\" (builtin:white, builtin:black, builtin:stripes, "
                                           "builtin:glow)");
            return false;
        }
        return true;
    }
    if (!node.IsScalar()) {
        context.Error(node.mark(),
                      std::string("expected a texture path, found ") + node.KindName());
        return false;
    }
    std::shared_ptr<Asset> loaded = context.LoadAsset(Texture::kAssetKind, node);
    if (!loaded) return false;
    // LoadAsset() returns the base type, so the cast checks that the asset really is a Texture.
    value = std::dynamic_pointer_cast<Texture>(loaded);
    if (!value) {
        context.Error(node.mark(), "\"" + node.scalar() + "\" is not a Texture");
        return false;
    }
    return true;
}

}  // namespace platform

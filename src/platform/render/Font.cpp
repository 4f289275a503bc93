/*
 * Turns code points into glyph quads and metrics with FreeType, packing each glyph's coverage into
 * one shared atlas texture the first time it is asked for. MeasureText decodes UTF-8 and adds up
 * kerning and advances through GetGlyph, so measuring text fills the atlas too. The FreeType face
 * holds one pixel size at a time, so the methods that depend on size select it first. When the
 * atlas is full it is emptied, and glyphs are made again as they are requested.
 */
#include "platform/render/Font.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "platform/core/Log.h"

namespace platform {
namespace {

constexpr int kAtlasSize = 1024;
constexpr int kPadding = 1;

// Rounds to the nearest whole pixel, halves away from zero, with a floor of 1: 12.5 gives 13 and
// 0.2 gives 1.
int PixelSizeOf(float pixelSize) {
    return std::max(1, static_cast<int>(std::lround(pixelSize)));
}

}  // namespace

struct Font::Impl {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    int currentSize = 0;
    std::shared_ptr<Texture> atlas;
    std::unordered_map<std::uint64_t, Glyph> glyphs;
    // Shelf packing: the current row's bottom, height and the next free x.
    int shelfY = 0;
    int shelfHeight = 0;
    int penX = 0;
    bool warnedFull = false;

    // The face belongs to the library, so it goes first; null handles are skipped when LoadFile
    // gives up half way.
    ~Impl() {
        if (face) FT_Done_Face(face);
        if (library) FT_Done_FreeType(library);
    }

    void UseSize(int size) {
        if (currentSize == size) return;
        FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(size));
        currentSize = size;
    }

    // Glyphs, shelves and pixels are reset together, because a cached uv would otherwise point at
    // space given to another glyph.
    void ClearAtlas() {
        glyphs.clear();
        shelfY = shelfHeight = penX = 0;
        atlas->SetPixels(kAtlasSize, kAtlasSize,
                         std::vector<std::uint8_t>(kAtlasSize * kAtlasSize, 0));
    }

    // A free block of w x h pixels; false when the atlas is full.
    bool Place(int w, int h, int& x, int& y) {
        // A row without room is closed and the next starts above its tallest glyph: after a 600 x
        // 20 block penX is 601, so a 500-wide one (601 + 500 + 1 > 1024) goes to x 0, y 21.
        if (penX + w + kPadding > kAtlasSize) {
            shelfY += shelfHeight + kPadding;
            shelfHeight = 0;
            penX = 0;
        }
        if (shelfY + h + kPadding > kAtlasSize || w + kPadding > kAtlasSize) return false;
        x = penX;
        y = shelfY;
        penX += w + kPadding;
        shelfHeight = std::max(shelfHeight, h);
        return true;
    }

    Glyph Rasterise(char32_t codepoint, int size) {
        UseSize(size);
        Glyph glyph;
        const FT_UInt index = FT_Get_Char_Index(face, codepoint);
        if (FT_Load_Glyph(face, index, FT_LOAD_RENDER) != 0) return glyph;
        const FT_GlyphSlot slot = face->glyph;
        const FT_Bitmap& bitmap = slot->bitmap;
        // Advances come in 1/64 pixel, so 640 means 10 pixels. This is set before the empty-bitmap
        // return so that a space still moves the pen.
        glyph.advance = static_cast<float>(slot->advance.x) / 64.0f;
        const int w = static_cast<int>(bitmap.width), h = static_cast<int>(bitmap.rows);
        if (w == 0 || h == 0) return glyph;
        int x = 0, y = 0;
        if (!Place(w, h, x, y)) {
            if (!warnedFull) {
                Log::Warning("Font: glyph atlas full; starting it again");
                warnedFull = true;
            }
            ClearAtlas();
            Place(w, h, x, y);
        }
        std::vector<std::uint8_t> coverage(static_cast<std::size_t>(w * h));
        for (int row = 0; row < h; ++row) {
            // FreeType rows run top down; the atlas keeps the bottom row first.
            std::memcpy(&coverage[static_cast<std::size_t>((h - 1 - row) * w)],
                        bitmap.buffer + row * bitmap.pitch, static_cast<std::size_t>(w));
        }
        atlas->WriteRegion(x, y, w, h, coverage.data());
        // bitmap_top is the height of the bitmap's top edge above the baseline; with a top of 10
        // and 13 rows the lower edge lies at -3, below the baseline.
        glyph.offset = Vector2(static_cast<float>(slot->bitmap_left),
                               static_cast<float>(slot->bitmap_top - h));
        glyph.size = Vector2(static_cast<float>(w), static_cast<float>(h));
        const float inv = 1.0f / static_cast<float>(kAtlasSize);
        glyph.uv = Rect{static_cast<float>(x) * inv, static_cast<float>(y) * inv,
                        static_cast<float>(w) * inv, static_cast<float>(h) * inv};
        return glyph;
    }
};

Font::Font(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
// Defined here, where Impl is complete, as unique_ptr needs that to delete it.
Font::~Font() = default;

std::shared_ptr<Font> Font::LoadFile(const std::string& file, std::string& error) {
    auto impl = std::make_unique<Impl>();
    if (FT_Init_FreeType(&impl->library) != 0) {
        error = "cannot start FreeType";
        return nullptr;
    }
    if (FT_New_Face(impl->library, file.c_str(), 0, &impl->face) != 0) {
        error = "\"" + file + "\" is not a font FreeType can read";
        return nullptr;
    }
    impl->atlas = std::make_shared<Texture>(kAtlasSize, kAtlasSize, TextureFormat::Alpha8);
    impl->atlas->SetWrap(TextureWrap::Clamp);
    impl->atlas->SetMipmaps(false);
    impl->ClearAtlas();
    return std::shared_ptr<Font>(new Font(std::move(impl)));
}

std::shared_ptr<Font> Font::Default() {
    // Runs once; a failed load is remembered as nullptr and not tried again.
    static std::shared_ptr<Font> font = [] {
        std::string error;
        auto loaded = LoadFile(kDefaultFile, error);
        if (!loaded)
            Log::Error("Font: the default font is missing: " + error);
        else
            loaded->SetPath(kDefaultFile);
        return loaded;
    }();
    return font;
}

const Font::Glyph& Font::GetGlyph(char32_t codepoint, float pixelSize) {
    const int size = PixelSizeOf(pixelSize);
    // The size takes the low 16 bits and the code point those above: 'A' (65) at 16 pixels gives
    // 65 * 65536 + 16 = 4259856.
    const std::uint64_t key =
        (static_cast<std::uint64_t>(codepoint) << 16) | static_cast<std::uint64_t>(size & 0xffff);
    auto found = impl_->glyphs.find(key);
    if (found != impl_->glyphs.end()) return found->second;
    // Made before it is inserted, since Rasterise may empty the map. That also ends references
    // handed out earlier, so callers must not keep one across calls.
    Glyph made = impl_->Rasterise(codepoint, size);
    return impl_->glyphs.emplace(key, made).first->second;
}

float Font::Kerning(char32_t left, char32_t right, float pixelSize) {
    if (!FT_HAS_KERNING(impl_->face)) return 0.0f;
    impl_->UseSize(PixelSizeOf(pixelSize));
    FT_Vector delta{};
    FT_Get_Kerning(impl_->face, FT_Get_Char_Index(impl_->face, left),
                   FT_Get_Char_Index(impl_->face, right), FT_KERNING_DEFAULT, &delta);
    return static_cast<float>(delta.x) / 64.0f;
}

float Font::LineHeight(float pixelSize) {
    impl_->UseSize(PixelSizeOf(pixelSize));
    return static_cast<float>(impl_->face->size->metrics.height) / 64.0f;
}

float Font::Ascender(float pixelSize) {
    impl_->UseSize(PixelSizeOf(pixelSize));
    return static_cast<float>(impl_->face->size->metrics.ascender) / 64.0f;
}

float Font::Descender(float pixelSize) {
    impl_->UseSize(PixelSizeOf(pixelSize));
    return static_cast<float>(impl_->face->size->metrics.descender) / 64.0f;
}

Vector2 Font::MeasureText(std::string_view utf8, float pixelSize) {
    float widest = 0.0f, line = 0.0f;
    int lines = 1;
    char32_t previous = 0;
    for (std::size_t i = 0; i < utf8.size();) {
        const char32_t c = text::NextCodepoint(utf8, i);
        if (c == U'\n') {
            widest = std::max(widest, line);
            line = 0.0f;
            // No kerning is applied across a line break.
            previous = 0;
            ++lines;
            continue;
        }
        if (previous) line += Kerning(previous, c, pixelSize);
        line += GetGlyph(c, pixelSize).advance;
        previous = c;
    }
    widest = std::max(widest, line);
    // Empty text still counts as one line, and a trailing '\n' adds another.
    return {widest, static_cast<float>(lines) * LineHeight(pixelSize)};
}

const std::shared_ptr<Texture>& Font::atlas() const {
    return impl_->atlas;
}

namespace text {

// `i` must be below s.size(). The lead byte tells how many continuation bytes follow, and each
// adds six bits: C3 A9 gives 3 << 6 | 0x29 = 0xE9.
char32_t NextCodepoint(std::string_view s, std::size_t& i) {
    const auto byte = [&s](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char lead = byte(i);
    int extra = 0;
    char32_t c = 0;
    if (lead < 0x80) {
        ++i;
        return lead;
    }
    if ((lead & 0xE0) == 0xC0) {
        extra = 1;
        c = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2;
        c = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3;
        c = lead & 0x07;
    } else {
        ++i;
        return 0xFFFD;
    }
    // A sequence cut off by the end of the text counts as malformed; the check keeps the loop
    // below inside the view.
    if (i + static_cast<std::size_t>(extra) >= s.size()) {
        ++i;
        return 0xFFFD;
    }
    for (int k = 1; k <= extra; ++k) {
        const unsigned char next = byte(i + static_cast<std::size_t>(k));
        if ((next & 0xC0) != 0x80) {
            ++i;
            return 0xFFFD;
        }
        c = (c << 6) | (next & 0x3F);
    }
    i += static_cast<std::size_t>(extra) + 1;
    return c;
}

}  // namespace text
}  // namespace platform

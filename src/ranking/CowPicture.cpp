/*
 * Turns a small text drawing into a texture and puts it on the component's image. Awake asks
 * Texture for it; the first call maps each character through Shade to four colour bytes, and later
 * calls return the same object. The width is taken from the first row, so every row must be as
 * long as that one: 24 characters by 12 rows give 1152 bytes.
 */
#include "ranking/CowPicture.h"

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

namespace game {

TB_REGISTER_TYPE(CowPicture);

namespace {
// Top row first: W white hide, B black patches, P pink muzzle, G grey horns and hooves.
constexpr std::array<std::string_view, 12> kCow = {
    "..G...G.................", "..WWWWW.................", ".WWBWWBW................",
    ".WWWWWWWWWWWWWWWWWWWW...", ".PPPWWWWBBBWWWWWBBBWWW..", ".PPPWWWBBBBWWWWBBBBWWWB.",
    "..PPWWWWBBWWWWWWWBBWWW.B", "....WWWWWWWWWWWWWWWWWW..", "....WWWWWWWWWWWWWWWWWW..",
    ".....WW.WW.......WW.WW..", ".....WW.WW.......WW.WW..", ".....GG.GG.......GG.GG..",
};

std::array<std::uint8_t, 4> Shade(char c) {
    switch (c) {
        case 'W':
            return {250, 250, 245, 255};
        case 'B':
            return {25, 22, 20, 255};
        case 'P':
            return {240, 150, 160, 255};
        case 'G':
            return {120, 115, 110, 255};
        // Any other character, such as the '.' of the background, becomes a fully transparent
        // pixel.
        default:
            return {0, 0, 0, 0};
    }
}
}  // namespace

void CowPicture::Reflect(platform::TypeBuilder<CowPicture>& t) {
    t.Field("image", &CowPicture::image);
}

void CowPicture::Awake() {
    if (image) image->SetTexture(Texture());
}

std::shared_ptr<platform::Texture> CowPicture::Texture() {
    // A function-local static is built on the first call, and just once even if several threads
    // make that call together.
    static const std::shared_ptr<platform::Texture> texture = [] {
        const int width = static_cast<int>(kCow[0].size());
        const int height = static_cast<int>(kCow.size());
        std::vector<std::uint8_t> rgba;
        rgba.reserve(static_cast<std::size_t>(width * height * 4));
        // Texture rows run bottom first.
        for (int y = height - 1; y >= 0; --y) {
            for (char c : kCow[static_cast<std::size_t>(y)]) {
                for (std::uint8_t channel : Shade(c)) rgba.push_back(channel);
            }
        }
        auto made = std::make_shared<platform::Texture>(width, height, std::move(rgba));
        // Nearest filtering keeps the pixel edges hard when the small picture is enlarged.
        made->SetFilter(platform::TextureFilter::Nearest);
        made->SetMipmaps(false);
        return made;
    }();
    return texture;
}

}  // namespace game

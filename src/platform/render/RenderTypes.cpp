#include "platform/render/RenderTypes.h"

#include "platform/core/Assets.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Font.h"
#include "platform/render/GlassPane.h"
#include "platform/render/LensFlare.h"
#include "platform/render/Light.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/ReflectionProbe.h"
#include "platform/render/Renderer.h"

namespace platform {

void RegisterRenderTypes() {
    TypeOf<Renderer>();
    TypeOf<MeshRenderer>();
    TypeOf<LineRenderer>();
    TypeOf<Camera>();
    TypeOf<Light>();
    TypeOf<LensFlare>();
    TypeOf<GlassPane>();
    TypeOf<ReflectionProbe>();
    TypeOf<MeshShape>();
    Assets::RegisterLoader(
        Texture::kAssetKind,
        [](const std::string& file, std::string& error) -> std::shared_ptr<Asset> {
            // Scene art is drawn, never read back: its pixels need not stay in memory. Its mip
            // chain is made here, on the loading thread when read ahead.
            std::shared_ptr<Texture> texture = Texture::LoadFile(file, error);
            if (texture) {
                texture->SetReadable(false);
                if (texture->mipmaps()) texture->PrepareMipLevels();
            }
            return texture;
        },
        {".png", ".jpg"});
    Assets::RegisterLoader(
        Font::kAssetKind,
        [](const std::string& file, std::string& error) -> std::shared_ptr<Asset> {
            return Font::LoadFile(file, error);
        });
}

}  // namespace platform

#pragma once

#include <memory>
#include <string_view>

#include "platform/core/SceneObject.h"
#include "platform/render/Texture.h"
#include "platform/ui/Image.h"

namespace game {

// Puts the little pixel-art cow of the ranking rows on its image.
class CowPicture : public platform::Component {
public:
    static constexpr std::string_view kTypeName = "CowPicture";
    static void Reflect(platform::TypeBuilder<CowPicture>& t);

    platform::Ref<platform::Image> image;

    void Awake() override;

    // Drawn once and shared by every row.
    static std::shared_ptr<platform::Texture> Texture();
};

}  // namespace game

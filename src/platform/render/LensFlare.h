#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/render/Texture.h"

namespace platform {

template <class T>
class TypeBuilder;

// A glow drawn over the scene at its object's position, facing the screen and added to what
// is behind it; nothing hides it. Its radius is `size` x `brightness` of the screen height
// (at most the screen height); its colour is `color` x the texture (a soft round glow by
// default).
class LensFlare : public Component {
public:
    static constexpr std::string_view kTypeName = "LensFlare";
    static void Reflect(TypeBuilder<LensFlare>& t);

    LensFlare();
    ~LensFlare() override;

    float brightness = 1.0f;
    Color color{1.0f};
    float size = 0.05f;
    std::shared_ptr<Texture> texture;

    static const std::vector<LensFlare*>& instances();

private:
    std::size_t registryIndex_ = 0;
};

}  // namespace platform

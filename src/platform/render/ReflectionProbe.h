#pragma once

#include <string_view>
#include <vector>

#include "platform/core/Component.h"

namespace platform {

template <class T>
class TypeBuilder;

// Where the scene is seen from for what chrome and polished metal mirror: from the quality
// levels that have an environment map, the renderer takes six views of the scene from this
// object's position once (again only when the level's map size changes or the probe moves)
// and reflective materials mirror them; the sky the views leave empty stays the drawn one.
// The first active probe of a scene counts.
class ReflectionProbe : public Component {
public:
    static constexpr std::string_view kTypeName = "ReflectionProbe";
    static void Reflect(TypeBuilder<ReflectionProbe>& t);

    ReflectionProbe();
    ~ReflectionProbe() override;

    static const std::vector<ReflectionProbe*>& instances();

private:
    std::size_t registryIndex_ = 0;
};

}  // namespace platform

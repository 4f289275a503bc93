#pragma once

#include <string>
#include <string_view>

#include "platform/core/SceneObject.h"

namespace game {

// One named text parameter of a panel. An empty text stands for an absent one.
struct PanelParam {
    static constexpr std::string_view kTypeName = "PanelParam";
    static void Reflect(platform::TypeBuilder<PanelParam>& t);

    std::string key;
    std::string value;

    // "key:value".
    std::string ToString() const { return key + ":" + value; }
    // Records compare only against a key, ordinal and case-sensitive.
    bool Equals(std::string_view otherKey) const { return key == otherKey; }
};

}  // namespace game

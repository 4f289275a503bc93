#pragma once

#include <string>
#include <string_view>

#include "platform/core/SceneObject.h"

namespace game {

// Keeps the graphics quality level in the stored settings: the stored level is applied before
// the first frame, and every later change of the level is stored.
class StoredQualityLevel : public platform::Component {
public:
    static constexpr std::string_view kTypeName = "StoredQualityLevel";
    static void Reflect(platform::TypeBuilder<StoredQualityLevel>& t);

    std::string settingKey = "QualityLevel";

    void Awake() override;
    void Update() override;

private:
    int stored_ = -1;
};

}  // namespace game

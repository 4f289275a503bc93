#pragma once

#include <string_view>

#include "platform/core/SceneObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace game {

// The parts of one ranking row, set in the row template.
class RankingRowHolder : public platform::Component {
public:
    static constexpr std::string_view kTypeName = "RankingRowHolder";
    static void Reflect(platform::TypeBuilder<RankingRowHolder>& t);

    platform::Ref<platform::Text> lblNumber;
    platform::Ref<platform::Text> lblUsername;
    platform::Ref<platform::Text> lblData;
    platform::Ref<platform::Text> lblScore;
    platform::Ref<platform::Image> imgCow;
};

}  // namespace game

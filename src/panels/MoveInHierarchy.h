#pragma once

#include <string_view>

#include "platform/core/SceneObject.h"

namespace game {

// Reorders scene objects among their siblings; later siblings draw over earlier ones. A moved
// object takes the given index in the resulting order; past the last place means last, before
// the first means first.
class MoveInHierarchy : public platform::Component {
public:
    static constexpr std::string_view kTypeName = "MoveInHierarchy";
    static void Reflect(platform::TypeBuilder<MoveInHierarchy>& t);

    void Move(int delta);
    static void Move(platform::SceneObject* item, int delta);
    void Switch(platform::SceneObject* item2);
    static void Switch(platform::SceneObject* item1, platform::SceneObject* item2);
    void MoveAfterItem(platform::SceneObject* item2);
    static void MoveAfterItem(platform::SceneObject* item1, platform::SceneObject* item2);
};

}  // namespace game

/*
 * Collects the materials of an object's renderer and two colour lists matching them by index, one
 * to fade and one to restore from.
 */
#include "cameras/Obstruction.h"

#include "platform/render/Renderer.h"

namespace game {

Obstruction::Obstruction(platform::SceneObject& object) : obj(&object) {
    auto* renderer = object.GetComponent<platform::Renderer>();
    if (!renderer) return;
    materials = renderer->materials();
    colors.reserve(materials.size());
    for (const auto& material : materials) colors.push_back(material->color());
    originalColors = colors;
}

}  // namespace game

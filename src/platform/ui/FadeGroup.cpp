#include "platform/ui/FadeGroup.h"

namespace platform {

void FadeGroup::Reflect(TypeBuilder<FadeGroup>& t) {
    t.Field("alpha", &FadeGroup::alpha)
        .Field("interactable", &FadeGroup::interactable)
        .Field("blocksRaycasts", &FadeGroup::blocksRaycasts)
        .Operation("SetAlpha", &FadeGroup::SetAlpha);
}

namespace {
template <class Visit>
void ForEachGroup(const SceneObject& object, Visit&& visit) {
    for (const SceneObject* at = &object; at; at = at->parent()) {
        for (std::size_t i = 0; i < at->componentCount(); ++i) {
            const auto* group = dynamic_cast<const FadeGroup*>(&at->component(i));
            if (group && group->enabled()) visit(*group);
        }
    }
}
}  // namespace

float FadeGroup::EffectiveAlpha(const SceneObject& object) {
    float product = 1.0f;
    ForEachGroup(object, [&](const FadeGroup& group) { product *= math::Clamp01(group.alpha); });
    return product;
}

bool FadeGroup::AllowsInteraction(const SceneObject& object) {
    bool allowed = true;
    ForEachGroup(object, [&](const FadeGroup& group) { allowed = allowed && group.interactable; });
    return allowed;
}

bool FadeGroup::AllowsRaycasts(const SceneObject& object) {
    bool allowed = true;
    ForEachGroup(object,
                 [&](const FadeGroup& group) { allowed = allowed && group.blocksRaycasts; });
    return allowed;
}

}  // namespace platform

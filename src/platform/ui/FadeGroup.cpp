/*
 * Answers what the fade groups above an object add up to. The three static queries share one walk,
 * ForEachGroup, which hands each enabled group to a small lambda that folds it into a product or a
 * conjunction. Nothing is cached, so a changed field counts from the next query on.
 */
#include "platform/ui/FadeGroup.h"

namespace platform {

void FadeGroup::Reflect(TypeBuilder<FadeGroup>& t) {
    t.Field("alpha", &FadeGroup::alpha)
        .Field("interactable", &FadeGroup::interactable)
        .Field("blocksRaycasts", &FadeGroup::blocksRaycasts)
        .Operation("SetAlpha", &FadeGroup::SetAlpha);
}

namespace {
// Starts at the object itself and climbs to the root, so a group also affects its own object. An
// object may carry several groups, and each enabled one is visited.
template <class Visit>
void ForEachGroup(const SceneObject& object, Visit&& visit) {
    // Every selectable asks this every frame: the registry's type record answers without the
    // string compares a dynamic_cast makes for each component that is not a group.
    const TypeInfo& groupType = TypeOf<FadeGroup>();
    for (const SceneObject* at = &object; at; at = at->parent()) {
        for (std::size_t i = 0; i < at->componentCount(); ++i) {
            const Component& component = at->component(i);
            if (!component.type().IsA(groupType)) continue;
            const auto& group = static_cast<const FadeGroup&>(component);
            if (group.enabled()) visit(group);
        }
    }
}
}  // namespace

float FadeGroup::EffectiveAlpha(const SceneObject& object) {
    float product = 1.0f;
    // Clamping each factor before multiplying keeps one group from brightening another: alphas 2.0
    // and 0.5 give 0.5, not 1.0.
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

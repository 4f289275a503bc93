/*
 * Names the light enums' values, exposes a light's fields by name and keeps the list of live
 * lights. Each light stores its own index in that list, which lets its destructor leave without a
 * search.
 */
#include "platform/render/Light.h"

#include "platform/core/Reflect.h"

namespace platform {
namespace {

std::vector<Light*>& Registry() {
    static std::vector<Light*> lights;
    return lights;
}

}  // namespace

const std::vector<std::pair<std::string_view, LightType>>& EnumNames<LightType>::Get() {
    static const std::vector<std::pair<std::string_view, LightType>> names{
        {"Point", LightType::Point}, {"Directional", LightType::Directional}};
    return names;
}

const std::vector<std::pair<std::string_view, LightShadows>>& EnumNames<LightShadows>::Get() {
    static const std::vector<std::pair<std::string_view, LightShadows>> names{
        {"None", LightShadows::None}, {"Hard", LightShadows::Hard}, {"Soft", LightShadows::Soft}};
    return names;
}

void Light::Reflect(TypeBuilder<Light>& t) {
    t.Field("lightType", &Light::lightType)
        .Field("color", &Light::color)
        .Field("intensity", &Light::intensity)
        .Field("range", &Light::range)
        .Field("shadows", &Light::shadows)
        .Field("shadowStrength", &Light::shadowStrength);
}

Light::Light() {
    registryIndex_ = Registry().size();
    Registry().push_back(this);
}

Light::~Light() {
    auto& lights = Registry();
    Light* last = lights.back();
    // The last light takes the freed place, so with lights A, B, C, destroying A leaves C, B;
    // destroying the last one just assigns it to itself before the pop.
    lights[registryIndex_] = last;
    last->registryIndex_ = registryIndex_;
    lights.pop_back();
}

const std::vector<Light*>& Light::instances() {
    return Registry();
}

}  // namespace platform

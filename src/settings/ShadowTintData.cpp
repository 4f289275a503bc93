/*
 * Copies the two fields into global shader properties at Start only, so later changes to them do
 * not reach the shaders.
 */
#include "settings/ShadowTintData.h"

#include "platform/render/Shader.h"

namespace game {

TB_REGISTER_TYPE(ShadowTintData);

void ShadowTintData::Reflect(platform::TypeBuilder<ShadowTintData>& t) {
    t.Field("shadowColor", &ShadowTintData::shadowColor)
        .Field("lightmapOpacity", &ShadowTintData::lightmapOpacity);
}

void ShadowTintData::Start() {
    // Static, so the names are built once and shared by every instance.
    static const platform::Name shadow("_ShadowColor");
    static const platform::Name lightmap("_LightmapOpacity");
    platform::Shader::SetGlobalColor(shadow, shadowColor);
    platform::Shader::SetGlobalFloat(lightmap, lightmapOpacity);
}

}  // namespace game

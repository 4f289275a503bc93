#pragma once

namespace platform {

// Registers the render components (Camera, MeshRenderer, LineRenderer, Light, LensFlare) and
// the loaders of textures and fonts.
void RegisterRenderTypes();

}  // namespace platform

/*
 * Keeps a global list of live renderers, decides which materials each one draws with, and builds a
 * mesh from its shape on first demand. Shared materials are drawn until materials() clones them;
 * setting new shared ones drops the clones. A visibility test asks for bounds(), which for a
 * MeshRenderer goes through localBounds() to mesh(), so the test itself can trigger the mesh
 * build.
 */
#include "platform/render/Renderer.h"

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Camera.h"

namespace platform {
namespace {

std::vector<Renderer*>& Registry() {
    static std::vector<Renderer*> renderers;
    return renderers;
}

}  // namespace

void Renderer::Reflect(TypeBuilder<Renderer>& t) {
    t.Field("materials", &Renderer::shared_)
        .Field("castShadows", &Renderer::castShadows)
        .Field("receiveShadows", &Renderer::receiveShadows);
}

Renderer::Renderer() {
    registryIndex_ = Registry().size();
    Registry().push_back(this);
}

// Removal takes constant time: the last entry moves into the freed slot and learns its new index,
// so order is not kept. With [A, B, C], destroying A leaves [C, B]. When this renderer is the last
// entry, it is written onto itself and then popped.
Renderer::~Renderer() {
    auto& renderers = Registry();
    Renderer* last = renderers.back();
    renderers[registryIndex_] = last;
    last->registryIndex_ = registryIndex_;
    renderers.pop_back();
}

const std::vector<Renderer*>& Renderer::instances() {
    return Registry();
}

Material* Renderer::material() {
    const auto& list = materials();
    return list.empty() ? nullptr : list.front().get();
}

const std::vector<std::shared_ptr<Material>>& Renderer::materials() {
    if (instances_.empty() && !shared_.empty()) {
        instances_.reserve(shared_.size());
        for (const auto& shared : shared_) {
            // A null slot gets a default Material, so indices still match shared_ and callers find
            // no null copy.
            instances_.push_back(shared ? shared->Clone() : std::make_shared<Material>());
        }
    }
    return instances_;
}

const std::shared_ptr<Material>& Renderer::sharedMaterial() const {
    static const std::shared_ptr<Material> none;
    return shared_.empty() ? none : shared_.front();
}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> material) {
    shared_.clear();
    if (material) shared_.push_back(std::move(material));
    instances_.clear();
}

void Renderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials) {
    shared_ = std::move(materials);
    instances_.clear();
}

const std::vector<std::shared_ptr<Material>>& Renderer::drawnMaterials() const {
    return instances_.empty() ? shared_ : instances_;
}

Bounds Renderer::bounds() const {
    return localBounds().Transformed(transform().localToWorld());
}

bool Renderer::IsVisibleFrom(const Camera& camera) const {
    return isActiveAndEnabled() && camera.DrawsLayer(object().layer()) &&
           camera.SeesBounds(bounds());
}

bool Renderer::isVisible() const {
    const Camera* camera = Camera::main();
    return camera && IsVisibleFrom(*camera);
}

void MeshRenderer::Reflect(TypeBuilder<MeshRenderer>& t) {
    t.Inherit<Renderer>().Field("mesh", &MeshRenderer::shape_);
}

void MeshRenderer::SetShape(MeshShape shape) {
    shape_ = std::move(shape);
    mesh_.reset();
    built_ = false;
}

void MeshRenderer::SetMesh(std::shared_ptr<Mesh> mesh) {
    mesh_ = std::move(mesh);
    // Counts as built even when the mesh is null, which keeps mesh() from replacing it with one
    // made from shape_.
    built_ = true;
}

const std::shared_ptr<Mesh>& MeshRenderer::mesh() const {
    if (!built_) {
        // Set before the build, so a shape that fails is tried and logged once, not on each call.
        built_ = true;
        std::string error;
        mesh_ = shape_.Build(error);
        if (!error.empty()) Log::Error("MeshRenderer on \"" + object().Path() + "\": " + error);
    }
    return mesh_;
}

Bounds MeshRenderer::localBounds() const {
    const auto& m = mesh();
    return m ? m->bounds() : Bounds();
}

}  // namespace platform

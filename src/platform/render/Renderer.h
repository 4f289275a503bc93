#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/render/Bounds.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

namespace platform {

template <class T>
class TypeBuilder;
class Camera;

// Something drawn with materials: the base of MeshRenderer and LineRenderer. It is shown
// while it is enabled and its object active. Each material in `materials` draws the whole
// shape once, in order.
//
// Materials are shared (clones of a template share the template's) until code asks for
// this renderer's own instances with material() / materials(): the first call copies the
// shared materials, and from then on the renderer draws with its copies, so writing to them
// never changes another renderer. sharedMaterial() keeps returning the shared one;
// SetSharedMaterial() replaces it and drops the copies. Copies are not carried into clones.
class Renderer : public Component {
public:
    static constexpr std::string_view kTypeName = "Renderer";
    static void Reflect(TypeBuilder<Renderer>& t);

    Renderer();
    ~Renderer() override;

    bool castShadows = true;
    bool receiveShadows = true;

    // This renderer's own copy of the first material (made on first call); nullptr when it
    // has no material.
    Material* material();
    // Its own copies of all materials (made on first call).
    const std::vector<std::shared_ptr<Material>>& materials();
    const std::shared_ptr<Material>& sharedMaterial() const;
    const std::vector<std::shared_ptr<Material>>& sharedMaterials() const { return shared_; }
    void SetSharedMaterial(std::shared_ptr<Material> material);
    void SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials);
    // What it draws with now: its copies once made, else the shared materials.
    const std::vector<std::shared_ptr<Material>>& drawnMaterials() const;
    bool hasInstances() const { return !instances_.empty(); }

    // In world space.
    virtual Bounds bounds() const;
    // In the object's own space; empty bounds when there is nothing to draw.
    virtual Bounds localBounds() const = 0;
    // Enabled, active, and inside the main camera's view volume (by its world bounds) and
    // culling mask, tested when asked. False without a main camera.
    bool isVisible() const;
    bool IsVisibleFrom(const Camera& camera) const;

    // Every renderer that exists, in no fixed order (for the render service).
    static const std::vector<Renderer*>& instances();

    // Whether it has moved since it was first drawn, kept by the renderer that draws it.
    // What has moved (ball, flippers, moving devices) takes real-time light and casts the
    // shadow; what has always stood still is lit the cheap way.
    struct Motion {
        Matrix4 lastModel{1.0f};
        bool seen = false;
        bool moved = false;
    };
    Motion& motion() { return motion_; }

private:
    std::vector<std::shared_ptr<Material>> shared_;
    std::vector<std::shared_ptr<Material>> instances_;
    std::size_t registryIndex_ = 0;
    Motion motion_;
};

// Draws a mesh: one built from the shape in scene data (`mesh: {primitive: box}`), or one
// set in code with SetMesh.
class MeshRenderer : public Renderer {
public:
    static constexpr std::string_view kTypeName = "MeshRenderer";
    static void Reflect(TypeBuilder<MeshRenderer>& t);

    const MeshShape& shape() const { return shape_; }
    // Rebuilds the mesh from `shape` (equal shapes share one mesh); a shape that cannot be
    // built logs an error naming the object and draws nothing.
    void SetShape(MeshShape shape);
    void SetMesh(std::shared_ptr<Mesh> mesh);
    // The mesh drawn; nullptr when there is none.
    const std::shared_ptr<Mesh>& mesh() const;

    Bounds localBounds() const override;

private:
    MeshShape shape_;
    mutable std::shared_ptr<Mesh> mesh_;
    mutable bool built_ = false;
};

}  // namespace platform

#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Assets.h"
#include "platform/core/Math.h"
#include "platform/render/Bounds.h"

namespace platform {

template <class T>
class TypeBuilder;

// Triangles with per-vertex position, normal and texture coordinate. Winding: seen from the
// side a face's normal points to, its corners run clockwise on screen, which in this
// left-handed world means glm::cross(b - a, c - a) points along the outward normal.
// A mesh is plain data: it exists and measures without a GL context.
class Mesh : public Asset {
public:
    static constexpr std::string_view kAssetKind = "Mesh";

    Mesh() = default;
    // Normals may be empty (then computed from the faces); uvs may be empty (then zero).
    Mesh(std::vector<Vector3> positions, std::vector<Vector3> normals, std::vector<Vector2> uvs,
         std::vector<std::uint32_t> indices);

    const std::vector<Vector3>& positions() const { return positions_; }
    const std::vector<Vector3>& normals() const { return normals_; }
    const std::vector<Vector2>& uvs() const { return uvs_; }
    const std::vector<std::uint32_t>& indices() const { return indices_; }
    std::size_t vertexCount() const { return positions_.size(); }
    std::size_t triangleCount() const { return indices_.size() / 3; }
    // In the mesh's own space.
    const Bounds& bounds() const { return bounds_; }
    // Changes whenever the data changes (the renderer re-uploads then).
    std::uint32_t revision() const { return revision_; }

    void Set(std::vector<Vector3> positions, std::vector<Vector3> normals, std::vector<Vector2> uvs,
             std::vector<std::uint32_t> indices);
    // Smooth normals from the faces that share each vertex.
    void RecalculateNormals();

    // The primitives, centred on the origin unless said otherwise.
    static std::shared_ptr<Mesh> Box(const Vector3& size);
    static std::shared_ptr<Mesh> Sphere(float radius, int segments);
    // Along y, `height` tall.
    static std::shared_ptr<Mesh> Cylinder(float radius, float height, int segments);
    // Along y, `height` tall including both caps.
    static std::shared_ptr<Mesh> Capsule(float radius, float height, int segments);
    // In x-z facing +y, `size` on x and z, split into `divisions` squares per side.
    static std::shared_ptr<Mesh> Plane(const Vector2& size, int divisions);
    // In x-y facing -z (toward a camera that looks along +z).
    static std::shared_ptr<Mesh> Quad(const Vector2& size);
    // The polygon `outline` (x, z points, either winding, not self-crossing) extruded along
    // +y from y = 0 to y = depth; the top edges are rounded with radius `bevel` in
    // `bevelSegments` steps (bevel 0: sharp). Sides are smooth where neighbouring edges turn by
    // less than 40 degrees. nullptr with `error` set when the outline cannot be built.
    static std::shared_ptr<Mesh> Extrusion(const std::vector<Vector2>& outline, float depth,
                                           float bevel, int bevelSegments, std::string& error);

private:
    void Refresh();

    std::vector<Vector3> positions_;
    std::vector<Vector3> normals_;
    std::vector<Vector2> uvs_;
    std::vector<std::uint32_t> indices_;
    Bounds bounds_;
    std::uint32_t revision_ = 0;
};

enum class MeshPrimitive { None, Box, Sphere, Cylinder, Capsule, Plane, Quad, Extrusion };

template <>
struct EnumNames<MeshPrimitive> {
    static constexpr std::string_view kTypeName = "mesh primitive";
    static const std::vector<std::pair<std::string_view, MeshPrimitive>>& Get();
};

// How scene data describes a mesh built in code, e.g. {primitive: box, size: [1, 0.2, 3]} or
// {primitive: extrusion, outline: [[0, 0], [1, 0], [0, 2]], depth: 0.5, bevel: 0.05}.
// Fields a primitive does not use are ignored by it.
struct MeshShape {
    static constexpr std::string_view kTypeName = "MeshShape";
    static void Reflect(TypeBuilder<MeshShape>& t);

    MeshPrimitive primitive = MeshPrimitive::None;
    // Box: x, y, z; plane: x and z; quad: x and y.
    Vector3 size{1.0f};
    // Sphere, cylinder and capsule.
    float radius = 0.5f;
    // Cylinder and capsule.
    float height = 2.0f;
    // Steps around round shapes; plane squares per side.
    int segments = 24;
    // Extrusion.
    std::vector<Vector2> outline;
    float depth = 1.0f;
    float bevel = 0.0f;
    int bevelSegments = 3;

    // Equal shapes share one mesh. nullptr (and `error`) when the shape cannot be built,
    // and for primitive none (no error).
    std::shared_ptr<Mesh> Build(std::string& error) const;
    std::string Key() const;
    // Counts above these would build meshes of millions of triangles (and abort on memory).
    static constexpr int kMaxSegments = 512;
    static constexpr int kMaxBevelSegments = 64;
    static constexpr std::size_t kMaxOutlinePoints = 4096;
    // The first limit the shape breaks, or "".
    std::string ValidateData() const;
};

}  // namespace platform

/*
 * Checks generated meshes by measuring them, not by comparing vertex lists. Signed volume,
 * agreement of winding and normals, and bounds together show whether a solid is closed, faces
 * outward and has the right size. A table pairs each closed solid's factory with its expected
 * volume and size, and one parameterized test runs them all. Flat shapes, bevels, rejected
 * outlines, mesh sharing and construction from raw arrays have tests of their own.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/Mesh.h"
#include "support/CaseName.h"

namespace platform {
namespace {

constexpr float kPi = 3.14159265f;

// Signed volume by the divergence theorem: positive only when every face winds outward.
float SignedVolume(const Mesh& mesh) {
    // Each term is the signed volume of the tetrahedron from the origin to one triangle. Parts
    // outside the solid cancel, so the mesh need not surround the origin.
    double volume = 0.0;
    const auto& p = mesh.positions();
    const auto& idx = mesh.indices();
    // Written as i + 2 < size() because size() - 2 would wrap around on an empty list; a leftover
    // one or two indices are ignored.
    for (std::size_t i = 0; i + 2 < idx.size(); i += 3) {
        volume += glm::dot(p[idx[i]], glm::cross(p[idx[i + 1]], p[idx[i + 2]])) / 6.0;
    }
    return static_cast<float>(volume);
}

// Each triangle's winding (cross of its edges) must agree with its corners' normals.
int WindingFaults(const Mesh& mesh) {
    int faults = 0;
    const auto& p = mesh.positions();
    const auto& n = mesh.normals();
    const auto& idx = mesh.indices();
    for (std::size_t i = 0; i + 2 < idx.size(); i += 3) {
        // Left unnormalized because just the sign of the dot product matters. A triangle without
        // area gives zero and counts as three faults, one for each corner.
        const Vector3 face = glm::cross(p[idx[i + 1]] - p[idx[i]], p[idx[i + 2]] - p[idx[i]]);
        for (int k = 0; k < 3; ++k) {
            if (glm::dot(face, n[idx[i + static_cast<std::size_t>(k)]]) <= 0.0f) ++faults;
        }
    }
    return faults;
}

struct PrimitiveCase {
    const char* name;
    std::shared_ptr<Mesh> (*make)();
    float volume;
    Vector3 size;
};

// A 2 by 2 square less a 1 by 1 corner: area 3, outline length 2+1+1+1+1+2 = 8. The expected
// volumes below rest on both numbers.
const std::vector<Vector2> kLShape{{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}};

// The capsule's 2.0 is its full height: the caps take 0.5 at each end, leaving a cylinder 1.0 long
// plus one whole sphere.
const PrimitiveCase kPrimitives[] = {
    {"box",
     [] {
         return Mesh::Box({1, 2, 3});
     },
     6.0f,
     {1, 2, 3}},
    {"sphere", [] { return Mesh::Sphere(0.5f, 32); }, 4.0f / 3.0f * kPi * 0.125f, {1, 1, 1}},
    {"cylinder", [] { return Mesh::Cylinder(0.5f, 2.0f, 32); }, kPi * 0.25f * 2.0f, {1, 2, 1}},
    {"capsule",
     [] { return Mesh::Capsule(0.5f, 2.0f, 32); },
     kPi * 0.25f * 1.0f + 4.0f / 3.0f * kPi * 0.125f,
     {1, 2, 1}},
    {"extrusion (concave)",
     [] {
         std::string error;
         return Mesh::Extrusion(kLShape, 0.5f, 0.0f, 0, error);
     },
     3.0f * 0.5f,
     {2, 0.5f, 2}},
    {"extrusion (other winding, bevelled)",
     [] {
         std::string error;
         // Runs the outline the other way round; the faces must still end up pointing outward.
         std::vector<Vector2> reversed(kLShape.rbegin(), kLShape.rend());
         return Mesh::Extrusion(reversed, 0.5f, 0.1f, 4, error);
     },
     // The rounded edge takes (1 - pi/4) r^2 off every unit of outline length (8 units).
     3.0f * 0.5f - (1.0f - kPi / 4.0f) * 0.01f * 8.0f,
     {2, 0.5f, 2}},
};

class PrimitiveTest : public ::testing::TestWithParam<PrimitiveCase> {};

TEST_P(PrimitiveTest, ClosedOutwardSurfaceOfTheRightSize) {
    const PrimitiveCase& c = GetParam();
    const std::shared_ptr<Mesh> mesh = c.make();
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(WindingFaults(*mesh), 0);
    // WindingFaults looks at signs alone, so the length of the normals needs its own check.
    for (const Vector3& n : mesh->normals()) EXPECT_NEAR(glm::length(n), 1.0f, 1e-4f);
    // Small tolerance for round shapes made of flat pieces.
    EXPECT_NEAR(SignedVolume(*mesh), c.volume, c.volume * 0.03f);
    // The bounds get no allowance for flat pieces, so round shapes need vertices at the very ends
    // of each axis.
    const Vector3 size = mesh->bounds().size();
    EXPECT_NEAR(size.x, c.size.x, 1e-4f);
    EXPECT_NEAR(size.y, c.size.y, 1e-4f);
    EXPECT_NEAR(size.z, c.size.z, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Mesh, PrimitiveTest, ::testing::ValuesIn(kPrimitives),
                         testsupport::CaseName{});

TEST(MeshTest, FlatShapesFaceTheirSide) {
    // The quad faces a camera that looks along +z; the plane faces up.
    const auto quad = Mesh::Quad({2, 1});
    const auto plane = Mesh::Plane({4, 4}, 3);
    EXPECT_EQ(WindingFaults(*quad), 0);
    EXPECT_EQ(WindingFaults(*plane), 0);
    EXPECT_EQ(quad->normals().front(), Vector3(0, 0, -1));
    EXPECT_EQ(plane->normals().front(), Vector3(0, 1, 0));
    // 3 by 3 cells with two triangles each make 18.
    EXPECT_EQ(plane->triangleCount(), 18u);
}

TEST(MeshTest, ExtrusionStandsOnItsOutlineAndRoundsTheTop) {
    std::string error;
    // The outline's second coordinate becomes z and the depth becomes y, hence a maximum of (4, 1,
    // 1).
    const auto mesh = Mesh::Extrusion({{0, 0}, {4, 0}, {4, 1}, {0, 1}}, 1.0f, 0.25f, 3, error);
    ASSERT_NE(mesh, nullptr) << error;
    EXPECT_EQ(mesh->bounds().min(), Vector3(0, 0, 0));
    EXPECT_EQ(mesh->bounds().max(), Vector3(4, 1, 1));
    // The flat top is inset by the bevel; no vertex at full height reaches the outline.
    for (std::size_t i = 0; i < mesh->vertexCount(); ++i) {
        const Vector3& p = mesh->positions()[i];
        if (p.y > 1.0f - 1e-5f) {
            EXPECT_GE(p.x, 0.25f - 1e-4f);
            EXPECT_LE(p.x, 3.75f + 1e-4f);
        }
    }
}

TEST(MeshTest, ExtrusionRejectsBadOutlines) {
    struct Case {
        const char* what;
        std::vector<Vector2> outline;
        float depth;
    };
    // The second case has four points but two distinct ones. The crossing outline's halves wind
    // opposite ways, so its signed area is zero as well. The last outline is a valid triangle,
    // which leaves the depth as the sole reason to refuse it.
    const Case cases[] = {
        {"two points", {{0, 0}, {1, 0}}, 1.0f},
        {"repeated points", {{0, 0}, {0, 0}, {1, 0}, {1, 0}}, 1.0f},
        {"no area", {{0, 0}, {1, 0}, {2, 0}}, 1.0f},
        {"crossing", {{0, 0}, {1, 1}, {1, 0}, {0, 1}}, 1.0f},
        {"no depth", {{0, 0}, {1, 0}, {0, 1}}, 0.0f},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_EQ(Mesh::Extrusion(c.outline, c.depth, 0.0f, 0, error), nullptr) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
    }
}

TEST(MeshTest, EqualShapesShareOneMesh) {
    MeshShape a;
    a.primitive = MeshPrimitive::Box;
    a.size = {1, 2, 3};
    MeshShape b = a;
    MeshShape c = a;
    c.size.z = 4;
    std::string error;
    // These compare addresses. Both results stay alive until the comparison ends, so two separate
    // meshes cannot share an address by reuse.
    EXPECT_EQ(a.Build(error), b.Build(error));
    EXPECT_NE(a.Build(error), c.Build(error));
    EXPECT_TRUE(error.empty());
    EXPECT_EQ(MeshShape{}.Build(error), nullptr);
}

TEST(MeshTest, MissingNormalsAreComputedAndBadIndicesDropped) {
    // The second triangle names vertex 7 of three and must go as a whole. For the first, the edges
    // (0,1,0) and (1,1,0) cross to (0,0,-1), the normal expected below.
    Mesh mesh({{0, 0, 0}, {0, 1, 0}, {1, 1, 0}}, {}, {}, {0, 1, 2, 0, 1, 7});
    EXPECT_EQ(mesh.triangleCount(), 1u);
    EXPECT_EQ(WindingFaults(mesh), 0);
    EXPECT_NEAR(mesh.normals()[0].z, -1.0f, 1e-6f);
}

}  // namespace
}  // namespace platform

/*
 * Builds triangle meshes for simple shapes and keeps the buffers, bounds and revision of each
 * mesh. The shape functions add vertices and faces to a MeshBuilder, which corrects the winding
 * and passes its arrays to Mesh. There Set makes the arrays agree with one another and ends in
 * Refresh, directly or by way of RecalculateNormals. MeshShape is the data-driven entrance: Build
 * checks the limits, forms a key from the parameters and returns a cached mesh or makes a new one.
 * Extrusion is the one shape that can reject its input, and it does so with a null result and an
 * error text.
 */
#include "platform/render/Mesh.h"

#include <cmath>
#include <map>
#include <sstream>

#include "platform/core/TypeInfo.h"

namespace platform {
namespace {

constexpr float kPi = 3.14159265358979f;

// Collects vertices and triangles; each triangle is turned so its winding agrees with the
// normals of its corners, which keeps every builder below free of winding bookkeeping.
class MeshBuilder {
public:
    // Returns the index to use in Triangle and Quad. Vertices are never merged, so a corner that
    // needs two normals or two texture coordinates is added twice.
    std::uint32_t Vertex(const Vector3& p, const Vector3& n, const Vector2& uv) {
        positions.push_back(p);
        normals.push_back(n);
        uvs.push_back(uv);
        return static_cast<std::uint32_t>(positions.size() - 1);
    }
    // All three vertices must have been added already, since their positions and normals decide
    // the winding.
    void Triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        const Vector3 face = glm::cross(positions[b] - positions[a], positions[c] - positions[a]);
        // The cross product is twice the triangle's area in length, so this drops triangles with
        // an area under about 5e-9. Such slivers have no dependable direction to compare with the
        // normals.
        if (glm::dot(face, face) < 1e-16f) return;
        const Vector3 n = normals[a] + normals[b] + normals[c];
        // Swapping two corners reverses the face direction, so afterwards it points to the same
        // side as the summed normals.
        if (glm::dot(face, n) < 0.0f) std::swap(b, c);
        indices.insert(indices.end(), {a, b, c});
    }
    // a-b-c-d going round the quad.
    void Quad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
        Triangle(a, b, c);
        Triangle(a, c, d);
    }
    // Moves the arrays out, so the builder is spent after this call.
    std::shared_ptr<Mesh> Make() {
        return std::make_shared<Mesh>(std::move(positions), std::move(normals), std::move(uvs),
                                      std::move(indices));
    }

    std::vector<Vector3> positions;
    std::vector<Vector3> normals;
    std::vector<Vector2> uvs;
    std::vector<std::uint32_t> indices;
};

// Rows of a sphere-like surface: `rows` rings from the bottom pole to the top pole;
// `ring(i)` gives the latitude in radians and the vertical shift of ring i.
template <class RingFn>
void LatheRows(MeshBuilder& mb, float radius, int segments, int rows, float totalHeight,
               RingFn ring) {
    // Index of the first vertex added here, so rows can also be appended to a builder that already
    // holds vertices.
    const auto first = static_cast<std::uint32_t>(mb.positions.size());
    for (int i = 0; i <= rows; ++i) {
        const auto [lat, shift] = ring(i);
        // One column more than there are segments: the last lies on the first but has u = 1 and
        // not 0. With a shared column, the final segment would run the whole texture backwards.
        for (int s = 0; s <= segments; ++s) {
            const float lon = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(segments);
            const Vector3 n(std::cos(lat) * std::cos(lon), std::sin(lat),
                            std::cos(lat) * std::sin(lon));
            // The shift moves the ring but not its normal, so a cap moved up or down is still
            // shaded as part of a sphere.
            const Vector3 p = n * radius + Vector3(0.0f, shift, 0.0f);
            // v goes from 0 at the bottom to 1 at the top of a shape centred on the origin. With
            // radius 0.5 and total height 2, the lower pole at y = -1 gets 0 and an equator at y =
            // -0.5 gets 0.25.
            mb.Vertex(p, n,
                      {static_cast<float>(s) / static_cast<float>(segments),
                       totalHeight > 0.0f ? p.y / totalHeight + 0.5f : 0.5f});
        }
    }
    const auto stride = static_cast<std::uint32_t>(segments + 1);
    for (int i = 0; i < rows; ++i) {
        for (int s = 0; s < segments; ++s) {
            const std::uint32_t a =
                first + static_cast<std::uint32_t>(i) * stride + static_cast<std::uint32_t>(s);
            // At a pole two corners of the quad meet, so one of its two triangles shrinks to
            // practically nothing.
            mb.Quad(a, a + 1, a + stride + 1, a + stride);
        }
    }
}

// Twice the signed area of an x-z polygon (positive when counter-clockwise in x-z).
float SignedArea2(const std::vector<Vector2>& poly) {
    // Shoelace sum over the edges, with the modulo closing the outline. The unit square (0,0),
    // (1,0), (1,1), (0,1) adds 0 + 1 + 1 + 0 = 2, twice its area and positive.
    float area = 0.0f;
    for (std::size_t i = 0; i < poly.size(); ++i) {
        const Vector2& a = poly[i];
        const Vector2& b = poly[(i + 1) % poly.size()];
        area += a.x * b.y - b.x * a.y;
    }
    return area;
}

// Twice the signed area of triangle o, a, b: positive when the path turns left at a, zero when the
// three points are in line.
float Cross2(const Vector2& o, const Vector2& a, const Vector2& b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Works only for a counter-clockwise a, b, c. Points on an edge or a corner count as inside.
bool InTriangle(const Vector2& p, const Vector2& a, const Vector2& b, const Vector2& c) {
    return Cross2(a, b, p) >= 0.0f && Cross2(b, c, p) >= 0.0f && Cross2(c, a, p) >= 0.0f;
}

// Ear clipping of a counter-clockwise polygon; false when it is self-crossing.
bool Triangulate(const std::vector<Vector2>& poly, std::vector<std::uint32_t>& out) {
    // Holds the indices of the corners not yet cut off, in outline order. `out` refers to
    // positions in `poly`, so the caller must not reorder the outline afterwards.
    std::vector<std::uint32_t> left(poly.size());
    for (std::size_t i = 0; i < left.size(); ++i) left[i] = static_cast<std::uint32_t>(i);
    while (left.size() > 3) {
        bool clipped = false;
        const std::size_t n = left.size();
        // Each pass removes one corner and then starts over, because the removal changes the
        // neighbours. For the unit square the first pass cuts corner 0 as (3, 0, 1), and the
        // remaining (1, 2, 3) is added after the loop.
        for (std::size_t i = 0; i < n; ++i) {
            const std::uint32_t ia = left[(i + n - 1) % n], ib = left[i], ic = left[(i + 1) % n];
            const Vector2 &a = poly[ia], &b = poly[ib], &c = poly[ic];
            const float turn = Cross2(a, b, c);
            // A right turn is an inward corner, whose triangle would lie outside the polygon.
            if (turn < 0.0f) continue;
            if (turn == 0.0f) {
                // A straight corner adds no area: drop it.
                left.erase(left.begin() + static_cast<std::ptrdiff_t>(i));
                clipped = true;
                break;
            }
            bool empty = true;
            // A corner can be cut off only if no other remaining point lies in its triangle;
            // otherwise the triangle would cover ground outside the outline.
            for (std::uint32_t other : left) {
                if (other == ia || other == ib || other == ic) continue;
                if (InTriangle(poly[other], a, b, c)) {
                    empty = false;
                    break;
                }
            }
            if (!empty) continue;
            out.insert(out.end(), {ia, ib, ic});
            left.erase(left.begin() + static_cast<std::ptrdiff_t>(i));
            clipped = true;
            break;
        }
        // A pass without a removal would repeat forever, so the search gives up here and the
        // caller reports the outline.
        if (!clipped) return false;
    }
    // Three remaining points in line enclose nothing and are left out, which still counts as
    // success.
    if (Cross2(poly[left[0]], poly[left[1]], poly[left[2]]) > 0.0f) {
        out.insert(out.end(), {left[0], left[1], left[2]});
    }
    return true;
}

}  // namespace

Mesh::Mesh(std::vector<Vector3> positions, std::vector<Vector3> normals, std::vector<Vector2> uvs,
           std::vector<std::uint32_t> indices) {
    Set(std::move(positions), std::move(normals), std::move(uvs), std::move(indices));
}

// Positions set the vertex count and the other arrays are fitted to it. The indices have to be
// filtered before normals are recalculated, because RecalculateNormals looks up positions without
// checking the range.
void Mesh::Set(std::vector<Vector3> positions, std::vector<Vector3> normals,
               std::vector<Vector2> uvs, std::vector<std::uint32_t> indices) {
    positions_ = std::move(positions);
    normals_ = std::move(normals);
    uvs_ = std::move(uvs);
    indices_ = std::move(indices);
    // Missing texture coordinates become (0, 0) and surplus ones are cut off.
    uvs_.resize(positions_.size(), Vector2(0.0f));
    // Indices past the vertices would read outside the buffers on the GPU.
    std::vector<std::uint32_t> kept;
    kept.reserve(indices_.size());
    // Steps by whole triangles, so one or two indices left at the end are dropped.
    for (std::size_t i = 0; i + 2 < indices_.size(); i += 3) {
        if (indices_[i] < positions_.size() && indices_[i + 1] < positions_.size() &&
            indices_[i + 2] < positions_.size()) {
            kept.insert(kept.end(), {indices_[i], indices_[i + 1], indices_[i + 2]});
        }
    }
    indices_ = std::move(kept);
    // Normals that don't match the vertex count are all replaced. RecalculateNormals ends in
    // Refresh itself, so returning here keeps the revision from rising twice.
    if (normals_.size() != positions_.size()) {
        RecalculateNormals();
        return;
    }
    Refresh();
}

// Sums the face normals at each vertex. The cross products aren't normalised first, so large
// triangles weigh more than small ones. Vertices with equal positions but separate indices are not
// averaged together, and edges between them stay hard.
void Mesh::RecalculateNormals() {
    normals_.assign(positions_.size(), Vector3(0.0f));
    for (std::size_t i = 0; i + 2 < indices_.size(); i += 3) {
        const Vector3& a = positions_[indices_[i]];
        const Vector3 face =
            glm::cross(positions_[indices_[i + 1]] - a, positions_[indices_[i + 2]] - a);
        for (int k = 0; k < 3; ++k) normals_[indices_[i + static_cast<std::size_t>(k)]] += face;
    }
    for (Vector3& n : normals_) {
        const float length = glm::length(n);
        // A vertex that no triangle uses, or whose faces cancel out, has a zero sum; dividing by
        // its length would give NaN, so it gets the up direction.
        n = length > 0.0f ? n / length : axis::kUp;
    }
    Refresh();
}

// Has to run after each change to the positions. Without it the bounds would be stale and the
// revision would show no change.
void Mesh::Refresh() {
    if (positions_.empty()) {
        bounds_ = Bounds();
    } else {
        Vector3 lo = positions_[0], hi = positions_[0];
        for (const Vector3& p : positions_) {
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
        }
        bounds_ = Bounds::MinMax(lo, hi);
    }
    ++revision_;
}

std::shared_ptr<Mesh> Mesh::Box(const Vector3& size) {
    MeshBuilder mb;
    const Vector3 h = size * 0.5f;
    // Makes six faces of four vertices each, so every face has its own flat normal: 24 vertices
    // and 12 triangles in all.
    for (int axisIndex = 0; axisIndex < 3; ++axisIndex) {
        for (float sign : {-1.0f, 1.0f}) {
            Vector3 n(0.0f);
            n[axisIndex] = sign;
            // Two axes spanning the face.
            Vector3 u(0.0f), v(0.0f);
            // The modulo picks the other two axes in turn: for y (1) the face is spanned by z (2)
            // and x (0).
            u[(axisIndex + 1) % 3] = 1.0f;
            v[(axisIndex + 2) % 3] = 1.0f;
            const Vector3 c = n * h;
            const Vector3 du = u * h, dv = v * h;
            const std::uint32_t a = mb.Vertex(c - du - dv, n, {0, 0});
            const std::uint32_t b = mb.Vertex(c + du - dv, n, {1, 0});
            const std::uint32_t d = mb.Vertex(c + du + dv, n, {1, 1});
            const std::uint32_t e = mb.Vertex(c - du + dv, n, {0, 1});
            // The corner order is the same for both signs, so one of each opposing pair starts out
            // wound the wrong way and MeshBuilder::Triangle turns it.
            mb.Quad(a, b, d, e);
        }
    }
    return mb.Make();
}

// Has half as many rows as segments, with minimums of 3 segments and 2 rows. 16 segments give 8
// rows, hence 9 rings of 17 vertices, or 153 vertices.
std::shared_ptr<Mesh> Mesh::Sphere(float radius, int segments) {
    segments = std::max(segments, 3);
    const int rows = std::max(segments / 2, 2);
    MeshBuilder mb;
    LatheRows(mb, radius, segments, rows, radius * 2.0f, [rows](int i) {
        // Spreads the rings evenly from -90 to 90 degrees of latitude, with no shift.
        return std::pair(-kPi / 2 + kPi * static_cast<float>(i) / static_cast<float>(rows), 0.0f);
    });
    return mb.Make();
}

// `height` is the full height including both caps. If it is less than twice the radius the shift
// becomes 0 and the result is a sphere of that radius, taller than asked.
std::shared_ptr<Mesh> Mesh::Capsule(float radius, float height, int segments) {
    segments = std::max(segments, 3);
    const int half = std::max(segments / 4, 2);
    const float shift = std::max(height * 0.5f - radius, 0.0f);
    MeshBuilder mb;
    // Rings 0..half are the lower cap, half+1..2*half+1 the upper one; the band between the two
    // equator rings is the straight part.
    LatheRows(
        mb, radius, segments, 2 * half + 1, std::max(height, radius * 2.0f), [half, shift](int i) {
            if (i <= half) {
                return std::pair(
                    -kPi / 2 + kPi / 2 * static_cast<float>(i) / static_cast<float>(half), -shift);
            }
            // Restarts the count at the upper equator, so the first ring of the upper cap has
            // latitude 0.
            const int j = i - half - 1;
            return std::pair(kPi / 2 * static_cast<float>(j) / static_cast<float>(half), shift);
        });
    return mb.Make();
}

std::shared_ptr<Mesh> Mesh::Cylinder(float radius, float height, int segments) {
    segments = std::max(segments, 3);
    MeshBuilder mb;
    const float h = height * 0.5f;
    std::vector<std::uint32_t> bottom, top;
    for (int s = 0; s <= segments; ++s) {
        const float t = static_cast<float>(s) / static_cast<float>(segments);
        const float lon = 2.0f * kPi * t;
        const Vector3 n(std::cos(lon), 0.0f, std::sin(lon));
        // Side vertices have horizontal normals and the caps below add their own, which keeps the
        // rim a sharp edge.
        bottom.push_back(mb.Vertex(n * radius - Vector3(0, h, 0), n, {t, 0}));
        top.push_back(mb.Vertex(n * radius + Vector3(0, h, 0), n, {t, 1}));
    }
    for (int s = 0; s < segments; ++s) mb.Quad(bottom[s], bottom[s + 1], top[s + 1], top[s]);
    for (float sign : {-1.0f, 1.0f}) {
        const Vector3 n(0.0f, sign, 0.0f);
        const std::uint32_t centre = mb.Vertex(n * h, n, {0.5f, 0.5f});
        std::vector<std::uint32_t> rim;
        for (int s = 0; s < segments; ++s) {
            const float lon = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(segments);
            const Vector2 c(std::cos(lon), std::sin(lon));
            // Maps the cap to a disc inside the texture: cosine and sine run from -1 to 1, and
            // half of that plus 0.5 runs from 0 to 1.
            rim.push_back(mb.Vertex(Vector3(c.x * radius, sign * h, c.y * radius), n,
                                    c * 0.5f + Vector2(0.5f)));
        }
        // The caps have no texture seam, so the last triangle wraps round to the first rim vertex.
        for (int s = 0; s < segments; ++s) mb.Triangle(centre, rim[s], rim[(s + 1) % segments]);
    }
    return mb.Make();
}

// A flat grid centred on the origin that faces up. Two divisions give 3 by 3 = 9 vertices and 8
// triangles.
std::shared_ptr<Mesh> Mesh::Plane(const Vector2& size, int divisions) {
    divisions = std::max(divisions, 1);
    MeshBuilder mb;
    const auto stride = static_cast<std::uint32_t>(divisions + 1);
    for (int j = 0; j <= divisions; ++j) {
        for (int i = 0; i <= divisions; ++i) {
            const Vector2 t(static_cast<float>(i) / static_cast<float>(divisions),
                            static_cast<float>(j) / static_cast<float>(divisions));
            mb.Vertex({(t.x - 0.5f) * size.x, 0.0f, (t.y - 0.5f) * size.y}, axis::kUp, t);
        }
    }
    for (std::uint32_t j = 0; j < static_cast<std::uint32_t>(divisions); ++j) {
        for (std::uint32_t i = 0; i < static_cast<std::uint32_t>(divisions); ++i) {
            // Vertices lie row by row, so adding `stride` moves to the same column in the next
            // row.
            const std::uint32_t a = j * stride + i;
            mb.Quad(a, a + 1, a + stride + 1, a + stride);
        }
    }
    return mb.Make();
}

std::shared_ptr<Mesh> Mesh::Quad(const Vector2& size) {
    MeshBuilder mb;
    // The quad stands in the x-y plane and faces -z, with u growing along +x.
    const Vector3 n(0.0f, 0.0f, -1.0f);
    const Vector2 h = size * 0.5f;
    const std::uint32_t a = mb.Vertex({-h.x, -h.y, 0}, n, {0, 0});
    const std::uint32_t b = mb.Vertex({h.x, -h.y, 0}, n, {1, 0});
    const std::uint32_t c = mb.Vertex({h.x, h.y, 0}, n, {1, 1});
    const std::uint32_t d = mb.Vertex({-h.x, h.y, 0}, n, {0, 1});
    mb.Quad(a, b, c, d);
    return mb.Make();
}

// Cleans the outline, cuts it into cap triangles, then builds bevelled side walls and two caps
// from the foot at y = 0 up to `depth`. The outline's second coordinate becomes z. `error` is
// written only on failure.
std::shared_ptr<Mesh> Mesh::Extrusion(const std::vector<Vector2>& outlineIn, float depth,
                                      float bevel, int bevelSegments, std::string& error) {
    std::vector<Vector2> outline;
    for (const Vector2& p : outlineIn) {
        // A repeated point would make an edge of no length, whose normal can't be normalised
        // below.
        if (outline.empty() || glm::distance(outline.back(), p) > 1e-6f) outline.push_back(p);
    }
    // Also removes a last point that repeats the first, since the outline closes by itself.
    while (outline.size() > 1 && glm::distance(outline.front(), outline.back()) <= 1e-6f) {
        outline.pop_back();
    }
    if (outline.size() < 3) {
        error = "an extrusion outline needs at least 3 distinct points";
        return nullptr;
    }
    const float area2 = SignedArea2(outline);
    if (std::fabs(area2) < 1e-10f) {
        error = "the extrusion outline encloses no area";
        return nullptr;
    }
    // From here on the outline is counter-clockwise, which Triangulate and the outward edge
    // normals both rely on.
    if (area2 < 0.0f) std::reverse(outline.begin(), outline.end());
    if (depth <= 0.0f) {
        error = "an extrusion needs a depth above 0";
        return nullptr;
    }
    std::vector<std::uint32_t> capTriangles;
    if (!Triangulate(outline, capTriangles)) {
        error = "the extrusion outline crosses itself";
        return nullptr;
    }
    // The rounding can't be higher than the body. No bevel means no rounding steps, and a bevel
    // gets at least one.
    bevel = std::clamp(bevel, 0.0f, depth);
    const int steps = bevel > 0.0f ? std::max(bevelSegments, 1) : 0;
    const std::size_t n = outline.size();

    // Outward normal of edge i (from point i to point i+1), in x-z.
    std::vector<Vector2> edgeNormal(n);
    for (std::size_t i = 0; i < n; ++i) {
        const Vector2 d = outline[(i + 1) % n] - outline[i];
        // Turns the edge a quarter to the right, which is outward for a counter-clockwise outline:
        // the edge from (0,0) to (1,0) gets (0,-1).
        edgeNormal[i] = glm::normalize(Vector2(d.y, -d.x));
    }
    // Per corner: inward shift direction (scaled so edges move by one unit) and smoothness.
    std::vector<Vector2> miter(n);
    std::vector<Vector2> smoothNormal(n);
    std::vector<bool> smooth(n);
    for (std::size_t i = 0; i < n; ++i) {
        const Vector2 a = edgeNormal[(i + n - 1) % n], b = edgeNormal[i];
        const Vector2 sum = a + b;
        // Two edges that fold back on each other have opposite normals that add up to nearly
        // nothing, so one edge's normal is used alone.
        const Vector2 m = glm::length(sum) > 1e-6f ? glm::normalize(sum) : b;
        // Lengthens the shift so that the edges, not the corner, move by the inset. At corner
        // (0,0) of a unit square the result is (-1,-1), so an inset of 0.1 puts the corner at
        // (0.1,0.1). The floor of 0.25 limits the stretch to 4 on very sharp corners.
        miter[i] = m / std::max(glm::dot(m, b), 0.25f);
        smoothNormal[i] = m;
        // Corners turning by less than 40 degrees are shaded as a curve: a regular 12-sided
        // outline turns 30 and looks round, while a square turns 90 and keeps its edges.
        smooth[i] = glm::dot(a, b) > std::cos(40.0f * kPi / 180.0f);
    }

    // Levels up the side: the foot, the start of the rounding, then the rounding steps.
    struct Level {
        float y, inset, lift;  // lift: how far the normal tilts up (sin of the angle)
    };
    // Without a bevel these two levels are the foot and the top. With a bevel equal to the depth
    // both are at 0, and the empty band between them is dropped by Triangle.
    std::vector<Level> levels{{0.0f, 0.0f, 0.0f}, {depth - bevel, 0.0f, 0.0f}};
    for (int k = 1; k <= steps; ++k) {
        const float theta = kPi / 2 * static_cast<float>(k) / static_cast<float>(steps);
        // Follows a quarter circle. With depth 1, bevel 0.2 and 2 steps, the first step is at y
        // 0.941 with inset 0.059, and the second at y 1 with inset 0.2 and a normal pointing
        // straight up.
        levels.push_back({depth - bevel + bevel * std::sin(theta), bevel * (1.0f - std::cos(theta)),
                          std::sin(theta)});
    }
    MeshBuilder mb;
    auto at = [&](std::size_t corner, const Level& level) {
        // miter points outward, so subtracting it moves the corner into the shape.
        const Vector2 p = outline[corner] - miter[corner] * level.inset;
        return Vector3(p.x, level.y, p.y);
    };
    float along = 0.0f;
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t j = (i + 1) % n;
        const float length = glm::distance(outline[i], outline[j]);
        const Vector2 ni = smooth[i] ? smoothNormal[i] : edgeNormal[i];
        // At a hard corner both ends use this edge's own normal. Each edge adds its own vertices,
        // so the next edge can have a different normal at the same point.
        const Vector2 nj = smooth[j] ? smoothNormal[j] : edgeNormal[i];
        std::vector<std::uint32_t> column;
        for (const Level& level : levels) {
            // The horizontal part that goes with `lift` in a unit normal. The max keeps rounding
            // from putting a negative number under the root.
            const float flat = std::sqrt(std::max(0.0f, 1.0f - level.lift * level.lift));
            const Vector3 normalI = glm::normalize(Vector3(ni.x * flat, level.lift, ni.y * flat));
            const Vector3 normalJ = glm::normalize(Vector3(nj.x * flat, level.lift, nj.y * flat));
            // Each level adds its two ends one after the other, so level k is at 2k and 2k + 1 in
            // `column`. u is the distance along the outline and v the height, both in mesh units
            // and not scaled to 0 to 1.
            column.push_back(mb.Vertex(at(i, level), normalI, {along, level.y}));
            column.push_back(mb.Vertex(at(j, level), normalJ, {along + length, level.y}));
        }
        for (std::size_t k = 0; k + 1 < levels.size(); ++k) {
            mb.Quad(column[2 * k], column[2 * k + 1], column[2 * k + 3], column[2 * k + 2]);
        }
        along += length;
    }
    for (bool topCap : {false, true}) {
        // The top cap uses the last level and so shrinks with the bevel, meeting the upper edge of
        // the walls.
        const Level& level = topCap ? levels.back() : levels.front();
        const Vector3 normal = topCap ? axis::kUp : -axis::kUp;
        const auto first = static_cast<std::uint32_t>(mb.positions.size());
        for (std::size_t i = 0; i < n; ++i) {
            const Vector3 p = at(i, level);
            mb.Vertex(p, normal, {p.x, p.z});
        }
        for (std::size_t t = 0; t + 2 < capTriangles.size(); t += 3) {
            // Both caps reuse one triangle list; Triangle turns the winding to suit each cap's
            // normal.
            mb.Triangle(first + capTriangles[t], first + capTriangles[t + 1],
                        first + capTriangles[t + 2]);
        }
    }
    return mb.Make();
}

const std::vector<std::pair<std::string_view, MeshPrimitive>>& EnumNames<MeshPrimitive>::Get() {
    // Built on the first call and kept for the life of the program, so the returned reference
    // stays valid.
    static const std::vector<std::pair<std::string_view, MeshPrimitive>> names{
        {"none", MeshPrimitive::None},       {"box", MeshPrimitive::Box},
        {"sphere", MeshPrimitive::Sphere},   {"cylinder", MeshPrimitive::Cylinder},
        {"capsule", MeshPrimitive::Capsule}, {"plane", MeshPrimitive::Plane},
        {"quad", MeshPrimitive::Quad},       {"extrusion", MeshPrimitive::Extrusion}};
    return names;
}

// A new field that changes the geometry also has to go into Key, or Build would return a cached
// mesh made with another value.
void MeshShape::Reflect(TypeBuilder<MeshShape>& t) {
    t.Field("primitive", &MeshShape::primitive)
        .Field("size", &MeshShape::size)
        .Field("radius", &MeshShape::radius)
        .Field("height", &MeshShape::height)
        .Field("segments", &MeshShape::segments)
        .Field("outline", &MeshShape::outline)
        .Field("depth", &MeshShape::depth)
        .Field("bevel", &MeshShape::bevel)
        .Field("bevelSegments", &MeshShape::bevelSegments);
}

// Writes the primitive's number and then its parameters, so equal shapes get equal text. A sphere
// with radius 0.5, height 2 and 16 segments gives its number followed by ",0.5,2,16".
std::string MeshShape::Key() const {
    std::ostringstream key;
    // Nine significant digits are enough to tell any two different floats apart; the stream's
    // default of six would let close sizes share one mesh.
    key.precision(9);
    key << static_cast<int>(primitive);
    // The comma keeps neighbouring values apart; without it 1 and 23 would read the same as 12 and
    // 3.
    auto put = [&key](float v) { key << ',' << v; };
    switch (primitive) {
        case MeshPrimitive::None:
            break;
        case MeshPrimitive::Box:
        case MeshPrimitive::Plane:
        case MeshPrimitive::Quad:
            put(size.x);
            put(size.y);
            put(size.z);
            key << ',' << segments;
            break;
        case MeshPrimitive::Sphere:
        case MeshPrimitive::Cylinder:
        case MeshPrimitive::Capsule:
            put(radius);
            put(height);
            key << ',' << segments;
            break;
        case MeshPrimitive::Extrusion:
            put(depth);
            put(bevel);
            key << ',' << bevelSegments;
            // The points come last because their number varies, so the fixed values before them
            // keep their places.
            for (const Vector2& p : outline) {
                put(p.x);
                put(p.y);
            }
            break;
    }
    return key.str();
}

// Returns the first limit that is exceeded, or an empty text when all are kept. Only upper limits
// are checked, since the mesh builders raise counts that are too low themselves.
std::string MeshShape::ValidateData() const {
    if (segments > kMaxSegments) {
        return "segments " + std::to_string(segments) + " is above the limit of " +
               std::to_string(kMaxSegments);
    }
    if (bevelSegments > kMaxBevelSegments) {
        return "bevelSegments " + std::to_string(bevelSegments) + " is above the limit of " +
               std::to_string(kMaxBevelSegments);
    }
    if (outline.size() > kMaxOutlinePoints) {
        return "the outline has " + std::to_string(outline.size()) +
               " points, above the limit of " + std::to_string(kMaxOutlinePoints);
    }
    return "";
}

std::shared_ptr<Mesh> MeshShape::Build(std::string& error) const {
    // Shapes with equal keys share one mesh, so changing a returned mesh changes it for all its
    // holders. The map keeps its meshes until the program ends and has no lock, so calls must not
    // overlap on several threads.
    static std::map<std::string, std::shared_ptr<Mesh>> cache;
    // Having no primitive isn't a failure: the result is null and `error` is left as the caller
    // passed it.
    if (primitive == MeshPrimitive::None) return nullptr;
    // Also clears an old message when the data is valid. The limits are checked before the key is
    // made, so an oversized outline is never written out as text.
    error = ValidateData();
    if (!error.empty()) return nullptr;
    const std::string key = Key();
    if (auto found = cache.find(key); found != cache.end()) return found->second;
    std::shared_ptr<Mesh> mesh;
    switch (primitive) {
        case MeshPrimitive::None:
            break;
        case MeshPrimitive::Box:
            mesh = Mesh::Box(size);
            break;
        case MeshPrimitive::Sphere:
            mesh = Mesh::Sphere(radius, segments);
            break;
        case MeshPrimitive::Cylinder:
            mesh = Mesh::Cylinder(radius, height, segments);
            break;
        case MeshPrimitive::Capsule:
            mesh = Mesh::Capsule(radius, height, segments);
            break;
        case MeshPrimitive::Plane:
            // The plane lies flat and takes x and z of the size, whereas the quad below stands
            // upright and takes x and y.
            mesh = Mesh::Plane({size.x, size.z}, segments);
            break;
        case MeshPrimitive::Quad:
            mesh = Mesh::Quad({size.x, size.y});
            break;
        case MeshPrimitive::Extrusion:
            mesh = Mesh::Extrusion(outline, depth, bevel, bevelSegments, error);
            break;
    }
    // Failures aren't stored, so building the same bad outline again reports its error again.
    if (mesh) cache[key] = mesh;
    return mesh;
}

}  // namespace platform

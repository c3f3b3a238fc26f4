// Procedural primitives. Each builder only lays out vertices and triangles; Finish then
// orients every triangle by its vertex normals so no builder has to get winding right.
#include "engine/render/MeshData.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"

namespace engine {

namespace {

// Builds each primitive from pieces appended to one MeshData, so a shape such as a capsule can be
// joined from several helpers. Every helper numbers its triangles from the vertex count it finds
// on entry, which lets the pieces follow one another in any order. Build picks the pieces, then
// has the triangles turned to agree with the vertex normals, and last measures the bounding radius
// over the finished vertices. Pieces that meet at a hard edge keep separate vertices, because a
// vertex holds only one normal.
constexpr float kPi = 3.14159265358979f;

// The corners must go round the outline, since the quad is split along the diagonal a-c; a crossed
// order would give overlapping triangles.
void AddQuad(MeshData& m, std::uint16_t a, std::uint16_t b, std::uint16_t c, std::uint16_t d) {
    m.indices.insert(m.indices.end(), {a, b, c, a, c, d});
}

// Returns the new vertex's index. Indices are 16 bits wide, so a mesh must stay within 65536
// vertices or the cast wraps.
std::uint16_t AddVertex(MeshData& m, Vector3 p, Vector3 n, Vector2 uv) {
    m.vertices.push_back({p, n, uv});
    return static_cast<std::uint16_t>(m.vertices.size() - 1);
}

void BuildCube(MeshData& m) {
    const Vector3 normals[6] = {{1, 0, 0},  {-1, 0, 0}, {0, 1, 0},
                                {0, -1, 0}, {0, 0, 1},  {0, 0, -1}};
    // Each face gets its own four vertices, 24 in all, so normals stay flat and the texture covers
    // every face in full.
    for (const Vector3& n : normals) {
        // Two axes spanning the face.
        const Vector3 u = std::abs(n.y) > 0.5f ? Vector3{1, 0, 0} : Vector3{0, 1, 0};
        // u is X for the top and bottom faces because Y would be parallel to n there and the
        // product zero. For n = (0, 1, 0), u = (1, 0, 0) gives v = (0, 0, -1).
        const Vector3 v = Vector3::Cross(n, u);
        const Vector3 c = n * 0.5f;
        const auto i0 = AddVertex(m, c - u * 0.5f - v * 0.5f, n, {0, 0});
        const auto i1 = AddVertex(m, c + u * 0.5f - v * 0.5f, n, {1, 0});
        const auto i2 = AddVertex(m, c + u * 0.5f + v * 0.5f, n, {1, 1});
        const auto i3 = AddVertex(m, c - u * 0.5f + v * 0.5f, n, {0, 1});
        AddQuad(m, i0, i1, i2, i3);
    }
}

// A latitude-longitude band between polar angles; `centreY` shifts it (capsule halves).
void AddSphereBand(MeshData& m, float radius, float thetaFrom, float thetaTo, int rings,
                   int segments, float centreY) {
    const auto base = static_cast<std::uint16_t>(m.vertices.size());
    for (int r = 0; r <= rings; ++r) {
        const float theta = thetaFrom + (thetaTo - thetaFrom) * static_cast<float>(r) / rings;
        // The last column repeats the position of the first, so that the texture coordinate can
        // end at 1 there instead of running back to 0.
        for (int s = 0; s <= segments; ++s) {
            const float phi = 2.0f * kPi * static_cast<float>(s) / segments;
            const Vector3 n{std::sin(theta) * std::cos(phi), std::cos(theta),
                            std::sin(theta) * std::sin(phi)};
            // The normal is taken before the shift by centreY, so it still points away from the
            // band's own centre. The second texture coordinate runs from 1 at theta = 0 to 0 at
            // theta = pi.
            AddVertex(m, n * radius + Vector3{0, centreY, 0}, n,
                      {static_cast<float>(s) / segments, 1.0f - theta / kPi});
        }
    }
    const int stride = segments + 1;
    for (int r = 0; r < rings; ++r) {
        for (int s = 0; s < segments; ++s) {
            // With 20 segments a row holds 21 vertices: r = 1, s = 2 gives a = base + 23, and the
            // quad uses offsets 23, 24, 45 and 44.
            const auto a = static_cast<std::uint16_t>(base + r * stride + s);
            AddQuad(m, a, static_cast<std::uint16_t>(a + 1),
                    static_cast<std::uint16_t>(a + stride + 1),
                    static_cast<std::uint16_t>(a + stride));
        }
    }
}

// Makes only the side wall, from two rings with horizontal normals; the ends stay open for a disc
// or a sphere band to close.
void AddTube(MeshData& m, float radius, float yFrom, float yTo, int segments) {
    const auto base = static_cast<std::uint16_t>(m.vertices.size());
    for (int end = 0; end < 2; ++end) {
        const float y = end == 0 ? yFrom : yTo;
        for (int s = 0; s <= segments; ++s) {
            const float phi = 2.0f * kPi * static_cast<float>(s) / segments;
            const Vector3 n{std::cos(phi), 0, std::sin(phi)};
            AddVertex(m, Vector3{n.x * radius, y, n.z * radius}, n,
                      {static_cast<float>(s) / segments, static_cast<float>(end)});
        }
    }
    const int stride = segments + 1;
    for (int s = 0; s < segments; ++s) {
        const auto a = static_cast<std::uint16_t>(base + s);
        AddQuad(m, a, static_cast<std::uint16_t>(a + 1), static_cast<std::uint16_t>(a + stride + 1),
                static_cast<std::uint16_t>(a + stride));
    }
}

// A triangle fan whose rim vertices must directly follow the centre, as the indices are counted
// from it. ny is 1 for a disc facing up and -1 for one facing down, and it alone decides the
// facing.
void AddDisc(MeshData& m, float radius, float y, float ny, int segments) {
    const auto centre = AddVertex(m, {0, y, 0}, {0, ny, 0}, {0.5f, 0.5f});
    for (int s = 0; s <= segments; ++s) {
        const float phi = 2.0f * kPi * static_cast<float>(s) / segments;
        AddVertex(m, {std::cos(phi) * radius, y, std::sin(phi) * radius}, {0, ny, 0},
                  {0.5f + 0.5f * std::cos(phi), 0.5f + 0.5f * std::sin(phi)});
    }
    for (int s = 0; s < segments; ++s) {
        // The last triangle ends at centre + 1 + segments, the repeated rim point, so no index has
        // to wrap round.
        m.indices.insert(m.indices.end(), {centre, static_cast<std::uint16_t>(centre + 1 + s),
                                           static_cast<std::uint16_t>(centre + 2 + s)});
    }
}

// Lays a grid of cells by cells quads centred on the origin; cells must be at least 1, as it is a
// divisor. Size 10 with one cell gives four vertices at x and z of -5 and 5.
void BuildPlane(MeshData& m, float size, int cells) {
    const auto base = static_cast<std::uint16_t>(m.vertices.size());
    for (int z = 0; z <= cells; ++z) {
        for (int x = 0; x <= cells; ++x) {
            const float u = static_cast<float>(x) / cells;
            const float v = static_cast<float>(z) / cells;
            AddVertex(m, {(u - 0.5f) * size, 0, (v - 0.5f) * size}, {0, 1, 0}, {u, v});
        }
    }
    for (int z = 0; z < cells; ++z) {
        for (int x = 0; x < cells; ++x) {
            const auto a = static_cast<std::uint16_t>(base + z * (cells + 1) + x);
            // With one cell and base 0 the quad is 0, 1, 3, 2: the next row starts cells + 1
            // further on.
            AddQuad(m, a, static_cast<std::uint16_t>(a + 1),
                    static_cast<std::uint16_t>(a + cells + 2),
                    static_cast<std::uint16_t>(a + cells + 1));
        }
    }
}

// Flat-shaded facets would show the segments; the slant normal of each rim point smooths it.
void BuildCone(MeshData& m, int segments) {
    // A side that moves out by 0.5 while dropping by 1 has a normal that rises 0.5 for each unit
    // outwards, so this ratio serves directly as the normal's y.
    const float slope = 0.5f;  // radius over height
    for (int s = 0; s < segments; ++s) {
        const float phi0 = 2.0f * kPi * static_cast<float>(s) / segments;
        const float phi1 = 2.0f * kPi * static_cast<float>(s + 1) / segments;
        const float mid = (phi0 + phi1) * 0.5f;
        auto normal = [slope](float phi) {
            return Vector3{std::cos(phi), slope, std::sin(phi)}.normalized();
        };
        // The tip is repeated for each segment with the normal of that segment's middle, since no
        // single normal suits all sides.
        const auto tip = AddVertex(m, {0, 0.5f, 0}, normal(mid), {0.5f, 1});
        const auto a = AddVertex(m, {std::cos(phi0) * 0.5f, -0.5f, std::sin(phi0) * 0.5f},
                                 normal(phi0), {0, 0});
        const auto b = AddVertex(m, {std::cos(phi1) * 0.5f, -0.5f, std::sin(phi1) * 0.5f},
                                 normal(phi1), {1, 0});
        m.indices.insert(m.indices.end(), {tip, a, b});
    }
    // The base has its own rim vertices facing down, which keeps the edge with the slanted side
    // sharp.
    AddDisc(m, 0.5f, -0.5f, -1.0f, segments);
}

void BuildQuad(MeshData& m) {
    const Vector3 n{0, 0, -1};
    const auto a = AddVertex(m, {-0.5f, -0.5f, 0}, n, {0, 0});
    const auto b = AddVertex(m, {0.5f, -0.5f, 0}, n, {1, 0});
    const auto c = AddVertex(m, {0.5f, 0.5f, 0}, n, {1, 1});
    const auto d = AddVertex(m, {-0.5f, 0.5f, 0}, n, {0, 1});
    AddQuad(m, a, b, c, d);
}

// Clockwise seen from the front in a left-handed world means the plain cross product
// (b - a) × (c - a) points out of the face, along the vertex normals.
void OrientTriangles(MeshData& m) {
    // Needs every vertex normal to be set already, and steps through whole triangles only.
    for (std::size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        const MeshVertex& a = m.vertices[m.indices[i]];
        const MeshVertex& b = m.vertices[m.indices[i + 1]];
        const MeshVertex& c = m.vertices[m.indices[i + 2]];
        const Vector3 face = Vector3::Cross(b.position - a.position, c.position - a.position);
        // Summing the three normals gives the side the triangle should face. The quad's first
        // triangle has face (0, 0, 1) against normals summing to (0, 0, -3), so the dot product is
        // -3 and two corners are swapped.
        if (Vector3::Dot(face, a.normal + b.normal + c.normal) < 0.0f) {
            std::swap(m.indices[i + 1], m.indices[i + 2]);
        }
    }
}

}  // namespace

// Count is no shape and returns an empty mesh with radius 0.
MeshData MeshData::Build(PrimitiveMesh shape) {
    MeshData m;
    constexpr int kSegments = 20;
    switch (shape) {
        case PrimitiveMesh::Cube:
            BuildCube(m);
            break;
        case PrimitiveMesh::Sphere:
            AddSphereBand(m, 0.5f, 0.0f, kPi, 12, kSegments, 0.0f);
            break;
        case PrimitiveMesh::Capsule:
            // The half spheres are moved up and down by 0.5 to meet the tube's ends, so the
            // capsule reaches y = 1 and y = -1. Normals are horizontal on both sides of each
            // joint, which keeps the shading smooth.
            AddSphereBand(m, 0.5f, 0.0f, kPi / 2, 6, kSegments, 0.5f);
            AddTube(m, 0.5f, -0.5f, 0.5f, kSegments);
            AddSphereBand(m, 0.5f, kPi / 2, kPi, 6, kSegments, -0.5f);
            break;
        case PrimitiveMesh::Cylinder:
            AddTube(m, 0.5f, -1.0f, 1.0f, kSegments);
            AddDisc(m, 0.5f, 1.0f, 1.0f, kSegments);
            AddDisc(m, 0.5f, -1.0f, -1.0f, kSegments);
            break;
        case PrimitiveMesh::Plane:
            BuildPlane(m, 10.0f, 1);
            break;
        case PrimitiveMesh::Quad:
            BuildQuad(m);
            break;
        case PrimitiveMesh::Cone:
            BuildCone(m, kSegments);
            break;
        case PrimitiveMesh::Count:
            break;
    }
    // Degenerate pole triangles have zero area; OrientTriangles leaves them as they are.
    OrientTriangles(m);
    // Measured from the origin, not from the mesh's centre: the cylinder's rim at radius 0.5 and
    // height 1 gives about 1.118.
    for (const MeshVertex& v : m.vertices) {
        m.boundingRadius = std::max(m.boundingRadius, v.position.magnitude());
    }
    return m;
}

}  // namespace engine

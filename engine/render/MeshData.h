// Vertex and index data of the built-in primitives, made on the CPU once at start-up.
// Sizes follow the engine's conventions: a unit cube, a sphere of diameter 1, a capsule
// and a cylinder 2 tall and 1 wide, a 10×10 plane facing up, a unit quad facing -Z and a cone
// 1 tall and 1 wide (tip up).
#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

enum class PrimitiveMesh : std::uint8_t { Cube, Sphere, Capsule, Cylinder, Plane, Quad, Cone, Count };

struct MeshVertex {
    Vector3 position;
    Vector3 normal;
    Vector2 uv;
};

struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<std::uint16_t> indices;
    /// Radius of a sphere around the origin holding every vertex (for culling).
    float boundingRadius = 0.0f;

    /// Builds one of the primitives. Triangles wind clockwise seen from outside, the
    /// front-face convention of a left-handed world.
    static MeshData Build(PrimitiveMesh shape);
};

}  // namespace engine

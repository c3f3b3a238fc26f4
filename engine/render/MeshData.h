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

/// How finely the round primitives are divided (the others have one form). Low has 8 sides
/// instead of 20: for shapes that are small in view, where the extra triangles would each
/// cover a few pixels and cost the rasteriser more than they show.
enum class MeshDetail : std::uint8_t { Full, Low, Count };

/// A round shape is drawn at Low detail when its bounding radius is below this fraction of
/// its distance from the eye (a ball of 0.3 m from 10 m on, a candle of 3 cm from 1 m): then
/// it is at most ~20 pixels across at 720 lines and 60°, and eight sides stay within a pixel
/// of a circle.
inline constexpr float kLowDetailRatio = 0.03f;

/// The shapes that have a Low form.
constexpr bool IsRound(PrimitiveMesh mesh) {
    return mesh == PrimitiveMesh::Sphere || mesh == PrimitiveMesh::Capsule ||
           mesh == PrimitiveMesh::Cylinder || mesh == PrimitiveMesh::Cone;
}

/// The detail a shape of this world radius is drawn with from `distance`.
constexpr MeshDetail DetailFor(PrimitiveMesh mesh, float radius, float distance) {
    return IsRound(mesh) && radius < kLowDetailRatio * distance ? MeshDetail::Low
                                                                : MeshDetail::Full;
}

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
    static MeshData Build(PrimitiveMesh shape, MeshDetail detail = MeshDetail::Full);
};

}  // namespace engine

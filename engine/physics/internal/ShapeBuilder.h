// Internal to engine/physics: Bullet shapes from collider parameters. Pure construction:
// nothing here touches a physics world, so shapes can be checked on their own.
#pragma once

#include "engine/math/Vector3.h"

#include <btBulletCollisionCommon.h>

#include <memory>
#include <vector>

namespace engine {
class Collider;
}

namespace engine::detail {

/// A collider's shape in Bullet, with what the shape points into.
struct ColliderShape {
    std::unique_ptr<btCollisionShape> shape;  // null: the collider collides with nothing
    std::unique_ptr<btTriangleIndexVertexArray> meshArray;
    std::vector<btVector3> meshVertices;  // scaled copy the mesh shape points into
    std::vector<int> meshIndices;
    /// The shape's centre offset from the collider's transform, scaled (not rotated).
    Vector3 localCenter{0, 0, 0};
};

/// Builds `out` for the collider at its transform's current lossy scale (the scale is baked
/// in; a change of scale needs a rebuild). Reuses `out`'s mesh buffers.
void BuildShape(const Collider& c, ColliderShape& out);

/// The child shape moved by `offset` as one convex shape with the same surface (same core and
/// margin), or nullptr for shapes that have no such form (meshes).
std::unique_ptr<btConvexInternalShape> MakeOffsetShape(const btCollisionShape& child,
                                                       const Vector3& offset);

}  // namespace engine::detail

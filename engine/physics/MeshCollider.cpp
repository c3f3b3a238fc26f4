// Static triangle mesh parameters.
#include "engine/physics/MeshCollider.h"

namespace engine {

// Swaps in shared triangle data and marks the shape changed, and computes the local box around the
// vertices, falling back to a default box without any.
void MeshCollider::SetSharedMesh(std::shared_ptr<const CollisionMesh> mesh) {
    mesh_ = std::move(mesh);
    MarkShapeChanged();
}

Bounds MeshCollider::LocalBounds() const {
    if (!mesh_ || mesh_->vertices.empty()) return Bounds();
    // Starting at the first vertex keeps the origin out of the box of an off-centre mesh.
    Bounds b(mesh_->vertices.front(), Vector3::zero);
    for (const Vector3& v : mesh_->vertices) b.Encapsulate(v);
    return b;
}

}  // namespace engine

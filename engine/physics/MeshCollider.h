// A static triangle mesh for level geometry (floors, walls, stairs). It never moves with
// a dynamic body: on an object with a non-kinematic Rigidbody it is ignored with an error.
#pragma once

#include "engine/physics/Collider.h"

#include <memory>
#include <vector>

namespace engine {

/// Triangles in the object's local space; `indices` holds three entries per triangle.
struct CollisionMesh {
    std::vector<Vector3> vertices;
    std::vector<int> indices;
};

class MeshCollider : public Collider {
public:
    MeshCollider() = default;
    explicit MeshCollider(std::shared_ptr<const CollisionMesh> mesh) : mesh_(std::move(mesh)) {}

    /// Shared so that copies made by Instantiate reuse the same triangles.
    const std::shared_ptr<const CollisionMesh>& sharedMesh() const { return mesh_; }
    void SetSharedMesh(std::shared_ptr<const CollisionMesh> mesh);

    std::string TypeName() const override { return "MeshCollider"; }

protected:
    Bounds LocalBounds() const override;

private:
    std::shared_ptr<const CollisionMesh> mesh_;
};

}  // namespace engine

// Bullet shapes for each collider kind, sized by the transform's lossy scale.
#include "engine/physics/internal/ShapeBuilder.h"

#include "engine/objects/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/internal/BulletMath.h"
#include "engine/system/Log.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <typeinfo>
#include <utility>

namespace engine::detail {
namespace {

// Floor for box half extents and for sphere and capsule radii, so a size or scale of zero still
// gives a shape with some thickness.
constexpr float kMinExtent = 0.001f;

Vector3 Abs(const Vector3& v) {
    return Vector3(std::fabs(v.x), std::fabs(v.y), std::fabs(v.z));
}

// Builds the shape in the slot's own storage when it already holds one of the same class: a
// pooled bullet switched on again gets its shape back without the heap.
template <class Shape, class... Args>
Shape& Emplace(std::unique_ptr<btCollisionShape>& slot, Args&&... args) {
    // The exact class is compared, not the Bullet shape type, because the X, Y and Z capsules
    // share one type number. An equal class also means the old storage has the right size and
    // alignment.
    if (slot && typeid(*slot) == typeid(Shape)) {
        btCollisionShape* storage = slot.release();
        storage->~btCollisionShape();
        auto* shape = new (storage) Shape(std::forward<Args>(args)...);
        slot.reset(shape);
        return *shape;
    }
    // A different class needs new storage. The old shape is deleted when the slot is assigned, so
    // a raw pointer to it dangles after this path, while the path above keeps the address.
    auto shape = std::make_unique<Shape>(std::forward<Args>(args)...);
    Shape& built = *shape;
    slot = std::move(shape);
    return built;
}

}  // namespace

void BuildShape(const Collider& c, ColliderShape& out) {
    // A mesh shape points into the mesh buffers: it goes first.
    if (out.shape && out.shape->getShapeType() == TRIANGLE_MESH_SHAPE_PROXYTYPE) out.shape.reset();
    out.meshArray.reset();
    out.localCenter = Vector3::zero;
    const Transform& t = c.transform();
    // Sizes use the magnitude of the scale, offsets the signed scale. With scale (-2, 1, 1), a box
    // of size 1 centred at (1, 0, 0) gets a half extent of 1 in x and an offset of -2.
    const Vector3 scale = Abs(t.lossyScale());
    if (const auto* box = dynamic_cast<const BoxCollider*>(&c)) {
        Vector3 half = Vector3::Scale(Abs(box->size()), scale) * 0.5f;
        half = Vector3::Max(half, Vector3(kMinExtent, kMinExtent, kMinExtent));
        // These half extents are the outer ones. btBoxShape keeps its core as extent minus margin
        // and corrects it when the margin changes: a half extent of 0.5 gives margin 0.04 and core
        // 0.46, and one of 0.01 gives margin 0.005 and core 0.005.
        auto& shape = Emplace<btBoxShape>(out.shape, ToBt(half));
        // Keep the margin inside thin boxes so their outer size stays exact.
        shape.setMargin(std::min<btScalar>(0.04f, std::min({half.x, half.y, half.z}) * 0.5f));
        out.localCenter = Vector3::Scale(box->center(), t.lossyScale());
    } else if (const auto* sphere = dynamic_cast<const SphereCollider*>(&c)) {
        // A sphere can't stretch into an ellipsoid, so the largest axis scale wins: radius 0.5 at
        // scale (1, 3, 2) becomes 1.5.
        const float s = std::max({scale.x, scale.y, scale.z});
        Emplace<btSphereShape>(out.shape, std::max(kMinExtent, std::fabs(sphere->radius()) * s));
        out.localCenter = Vector3::Scale(sphere->center(), t.lossyScale());
    } else if (const auto* cap = dynamic_cast<const CapsuleCollider*>(&c)) {
        // Indexes the scale below, so it has to be 0, 1 or 2 for x, y or z.
        const int axis = cap->direction();
        // The radius follows the larger scale of the two axes across the capsule. For axis 1 these
        // are z and x, so radius 0.5 at scale (2, 1, 3) becomes 1.5.
        const float r =
            std::max(kMinExtent, std::fabs(cap->radius()) *
                                     std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]));
        // Bullet's capsule height runs between the cap centres, without the caps. Height 4 with
        // radius 1.5 leaves 1; height 2 would leave -1 and is clamped to 0, which makes the
        // capsule a sphere.
        const float cyl = std::max(0.0f, std::fabs(cap->height()) * scale[axis] - 2.0f * r);
        if (axis == 0)
            Emplace<btCapsuleShapeX>(out.shape, r, cyl);
        else if (axis == 2)
            Emplace<btCapsuleShapeZ>(out.shape, r, cyl);
        else
            Emplace<btCapsuleShape>(out.shape, r, cyl);
        out.localCenter = Vector3::Scale(cap->center(), t.lossyScale());
    } else if (const auto* cc = dynamic_cast<const CharacterController*>(&c)) {
        Vector3 center;
        float r = 0, h = 0;
        // The world centre filled in here is not used: localCenter is relative to the transform,
        // so it comes from the controller's own centre below.
        cc->WorldCapsule(center, r, h);
        Emplace<btCapsuleShape>(out.shape, r, std::max(0.0f, h - 2.0f * r));
        out.localCenter = Vector3::Scale(cc->center(), t.lossyScale());
    } else if (const auto* mesh = dynamic_cast<const MeshCollider*>(&c)) {
        // Drops a shape of another kind left from an earlier build, so that the early return below
        // leaves the shape null.
        out.shape.reset();
        const auto& data = mesh->sharedMesh();
        if (!data || data->indices.size() < 3 || data->vertices.empty()) {
            Log::Warning("MeshCollider on {} has no triangles; it collides with nothing",
                         c.gameObject().ScenePath());
            return;
        }
        // Clearing keeps the capacity, so a rebuild with no more vertices than before does not
        // allocate here.
        out.meshVertices.clear();
        const Vector3 signedScale = t.lossyScale();
        for (const Vector3& v : data->vertices)
            out.meshVertices.push_back(ToBt(Vector3::Scale(v, signedScale)));
        // Cuts an incomplete last triangle: 8 indices become 6.
        out.meshIndices.assign(data->indices.begin(),
                               data->indices.end() - data->indices.size() % 3);
        const int vertexCount = static_cast<int>(out.meshVertices.size());
        for (int& i : out.meshIndices) {
            // Vertex 0 exists, since a mesh without vertices was turned away above.
            if (i < 0 || i >= vertexCount) i = 0;  // bad data must not read out of bounds
        }
        // The array stores raw pointers into the two vectors and copies nothing, so neither vector
        // may be resized or reallocated while the mesh shape lives. The vertex stride is a whole
        // btVector3, which steps over its fourth component.
        out.meshArray = std::make_unique<btTriangleIndexVertexArray>(
            static_cast<int>(out.meshIndices.size() / 3), out.meshIndices.data(),
            3 * static_cast<int>(sizeof(int)), vertexCount,
            reinterpret_cast<btScalar*>(out.meshVertices.data()),
            static_cast<int>(sizeof(btVector3)));
        // The constructor builds the tree from the triangles at once, so the buffers must be
        // complete by now.
        out.shape = std::make_unique<btBvhTriangleMeshShape>(out.meshArray.get(), true);
    } else {
        out.shape.reset();
    }
}

std::unique_ptr<btConvexInternalShape> MakeOffsetShape(const btCollisionShape& child,
                                                       const Vector3& offset) {
    const btVector3 at = ToBt(offset);
    switch (child.getShapeType()) {
        case SPHERE_SHAPE_PROXYTYPE: {
            btScalar radius = static_cast<const btSphereShape&>(child).getRadius();
            // A margin equal to the radius shrinks the core to the bare centre point, as in
            // btSphereShape. The cached bounds depend on the margin, and setMargin does not
            // refresh them, hence the recalculation.
            auto shape = std::make_unique<btMultiSphereShape>(&at, &radius, 1);
            shape->setMargin(radius);
            shape->recalcLocalAabb();
            return shape;
        }
        case CAPSULE_SHAPE_PROXYTYPE: {
            const auto& capsule = static_cast<const btCapsuleShape&>(child);
            btVector3 axis(0, 0, 0);
            // The half height leaves out the caps, so the two ends are the cap centres.
            axis[capsule.getUpAxis()] = capsule.getHalfHeight();
            const btVector3 ends[2] = {at - axis, at + axis};
            btScalar radii[2] = {capsule.getRadius(), capsule.getRadius()};
            auto shape = std::make_unique<btMultiSphereShape>(ends, radii, 2);
            shape->setMargin(capsule.getRadius());
            shape->recalcLocalAabb();
            return shape;
        }
        case BOX_SHAPE_PROXYTYPE: {
            const auto& box = static_cast<const btBoxShape&>(child);
            // The hull adds its margin outside its points, so the corners come from the core. A
            // core of 0.46 with margin 0.04 reaches 0.5 again.
            const btVector3 half = box.getHalfExtentsWithoutMargin();
            auto shape = std::make_unique<btConvexHullShape>();
            shape->setMargin(box.getMargin());
            // The low three bits of i pick the signs, so 5 is (+x, -y, +z). The bounds are
            // recalculated once, with the last corner.
            for (int i = 0; i < 8; ++i) {
                const btVector3 corner((i & 1) ? half.x() : -half.x(),
                                       (i & 2) ? half.y() : -half.y(),
                                       (i & 4) ? half.z() : -half.z());
                shape->addPoint(at + corner, i == 7);
            }
            return shape;
        }
        default:
            return nullptr;
    }
}

}  // namespace engine::detail

#include "engine/physics/internal/SphereContactAlgorithm.h"

#include <BulletCollision/BroadphaseCollision/btDispatcher.h>
#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>
#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>

#include <cmath>

namespace engine::detail {
namespace {

// The point of a shape's surface nearest a point, the surface's outward normal there and the
// point's signed distance from the surface (negative inside), all in world space.
struct SurfacePoint {
    btVector3 point;
    btVector3 normal;
    btScalar distance;
};

SurfacePoint NearestOnCapsule(const btCapsuleShape& capsule, const btTransform& pose,
                              const btVector3& p) {
    const btVector3 axis = pose.getBasis().getColumn(capsule.getUpAxis()) * capsule.getHalfHeight();
    const btVector3 a = pose.getOrigin() - axis;
    const btVector3 ab = axis * btScalar(2);
    const btScalar lengthSq = ab.length2();
    const btScalar t =
        lengthSq < SIMD_EPSILON ? btScalar(0)
                                : btClamped((p - a).dot(ab) / lengthSq, btScalar(0), btScalar(1));
    const btVector3 onAxis = a + ab * t;
    const btVector3 offset = p - onAxis;
    const btScalar length = offset.length();
    const btVector3 normal = length > SIMD_EPSILON ? offset / length : btVector3(1, 0, 0);
    return {onAxis + normal * capsule.getRadius(), normal, length - capsule.getRadius()};
}

SurfacePoint NearestOnBox(const btBoxShape& box, const btTransform& pose, const btVector3& p) {
    const btVector3 half = box.getHalfExtentsWithMargin();
    const btVector3 local = pose.invXform(p);
    btVector3 clamped = local;
    for (int i = 0; i < 3; ++i) clamped[i] = btClamped(local[i], -half[i], half[i]);
    const btVector3 offset = local - clamped;
    const btScalar length = offset.length();
    if (length > SIMD_EPSILON) {
        return {pose(clamped), pose.getBasis() * (offset / length), length};
    }
    // Inside: out through the nearest face.
    int face = 0;
    btScalar depth = BT_LARGE_FLOAT;
    for (int i = 0; i < 3; ++i) {
        const btScalar d = half[i] - std::fabs(local[i]);
        if (d < depth) {
            depth = d;
            face = i;
        }
    }
    const btScalar side = local[face] < 0 ? btScalar(-1) : btScalar(1);
    btVector3 onFace = local;
    onFace[face] = side * half[face];
    btVector3 normal(0, 0, 0);
    normal[face] = side;
    return {pose(onFace), pose.getBasis() * normal, -depth};
}

}  // namespace

SphereContactAlgorithm::SphereContactAlgorithm(const btCollisionAlgorithmConstructionInfo& info,
                                               const btCollisionObjectWrapper* body0,
                                               const btCollisionObjectWrapper* body1)
    : btActivatingCollisionAlgorithm(info, body0, body1),
      manifold_(m_dispatcher->getNewManifold(body0->getCollisionObject(),
                                             body1->getCollisionObject())) {}

SphereContactAlgorithm::~SphereContactAlgorithm() {
    if (manifold_ != nullptr) m_dispatcher->releaseManifold(manifold_);
}

void SphereContactAlgorithm::processCollision(const btCollisionObjectWrapper* body0,
                                              const btCollisionObjectWrapper* body1,
                                              const btDispatcherInfo&, btManifoldResult* result) {
    if (manifold_ == nullptr) return;
    result->setPersistentManifold(manifold_);
    const bool sphereFirst = body0->getCollisionShape()->getShapeType() == SPHERE_SHAPE_PROXYTYPE;
    const btCollisionObjectWrapper* sphereSide = sphereFirst ? body0 : body1;
    const btCollisionObjectWrapper* otherSide = sphereFirst ? body1 : body0;
    const auto* sphere = static_cast<const btSphereShape*>(sphereSide->getCollisionShape());
    const btCollisionShape* other = otherSide->getCollisionShape();
    const btVector3 centre = sphereSide->getWorldTransform().getOrigin();
    const SurfacePoint nearest =
        other->getShapeType() == BOX_SHAPE_PROXYTYPE
            ? NearestOnBox(*static_cast<const btBoxShape*>(other), otherSide->getWorldTransform(),
                           centre)
            : NearestOnCapsule(*static_cast<const btCapsuleShape*>(other),
                               otherSide->getWorldTransform(), centre);
    const btScalar radius = sphere->getRadius();
    const btScalar distance = nearest.distance - radius;
    // Like Bullet's convex test, report points up to the manifold's breaking distance apart:
    // solid pairs start a collision within a centimetre, triggers look for overlap themselves.
    if (distance > manifold_->getContactBreakingThreshold() + result->m_closestPointDistanceThreshold) {
        result->refreshContactPoints();
        return;
    }
    // Bullet wants the normal on the second body and the point on its surface.
    if (sphereFirst) {
        result->addContactPoint(nearest.normal, nearest.point, distance);
    } else {
        result->addContactPoint(-nearest.normal, centre - nearest.normal * radius, distance);
    }
    result->refreshContactPoints();
}

void SphereContactAlgorithm::getAllContactManifolds(btManifoldArray& manifolds) {
    if (manifold_ != nullptr) manifolds.push_back(manifold_);
}

btCollisionAlgorithm* SphereContactAlgorithm::CreateFunc::CreateCollisionAlgorithm(
    btCollisionAlgorithmConstructionInfo& info, const btCollisionObjectWrapper* body0,
    const btCollisionObjectWrapper* body1) {
    void* memory = info.m_dispatcher1->allocateCollisionAlgorithm(sizeof(SphereContactAlgorithm));
    return new (memory) SphereContactAlgorithm(info, body0, body1);
}

}  // namespace engine::detail

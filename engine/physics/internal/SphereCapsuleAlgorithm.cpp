/*
 * Finds the contact between a sphere and a capsule in closed form for Bullet's narrow phase. The
 * creator builds an algorithm for a pair, which takes a manifold from the dispatcher, updates it
 * on each processCollision and gives it back when destroyed. The bodies may come in either order,
 * but the shapes are cast unchecked, so it must be registered for sphere and capsule pairs alone.
 */
#include "engine/physics/internal/SphereCapsuleAlgorithm.h"

#include <BulletCollision/BroadphaseCollision/btDispatcher.h>
#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>
#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>

namespace engine::detail {
namespace {

btVector3 ClosestOnSegment(const btVector3& p, const btVector3& a, const btVector3& b) {
    const btVector3 ab = b - a;
    const btScalar lengthSq = ab.length2();
    // Guards the division for a capsule without height, whose ends coincide.
    if (lengthSq < SIMD_EPSILON) return a;
    const btScalar t = btClamped((p - a).dot(ab) / lengthSq, btScalar(0), btScalar(1));
    return a + ab * t;
}

}  // namespace

SphereCapsuleAlgorithm::SphereCapsuleAlgorithm(const btCollisionAlgorithmConstructionInfo& info,
                                               const btCollisionObjectWrapper* body0,
                                               const btCollisionObjectWrapper* body1)
    : btActivatingCollisionAlgorithm(info, body0, body1),
      manifold_(m_dispatcher->getNewManifold(body0->getCollisionObject(),
                                             body1->getCollisionObject())) {}

SphereCapsuleAlgorithm::~SphereCapsuleAlgorithm() {
    // The manifold belongs to the dispatcher's storage, so it is released there, not deleted.
    if (manifold_ != nullptr) m_dispatcher->releaseManifold(manifold_);
}

void SphereCapsuleAlgorithm::processCollision(const btCollisionObjectWrapper* body0,
                                              const btCollisionObjectWrapper* body1,
                                              const btDispatcherInfo&, btManifoldResult* result) {
    if (manifold_ == nullptr) return;
    result->setPersistentManifold(manifold_);
    const bool sphereFirst = body0->getCollisionShape()->getShapeType() == SPHERE_SHAPE_PROXYTYPE;
    const btCollisionObjectWrapper* sphereSide = sphereFirst ? body0 : body1;
    const btCollisionObjectWrapper* capsuleSide = sphereFirst ? body1 : body0;
    const auto* sphere = static_cast<const btSphereShape*>(sphereSide->getCollisionShape());
    const auto* capsule = static_cast<const btCapsuleShape*>(capsuleSide->getCollisionShape());

    const btTransform& capsulePose = capsuleSide->getWorldTransform();
    const btVector3 axis =
        capsulePose.getBasis().getColumn(capsule->getUpAxis()) * capsule->getHalfHeight();
    const btVector3 centre = sphereSide->getWorldTransform().getOrigin();
    const btVector3 onAxis =
        ClosestOnSegment(centre, capsulePose.getOrigin() - axis, capsulePose.getOrigin() + axis);
    const btScalar sphereRadius = sphere->getRadius();
    const btScalar capsuleRadius = capsule->getRadius();

    // From the capsule's axis towards the sphere's centre.
    btVector3 offset = centre - onAxis;
    const btScalar length = offset.length();
    // The threshold lets a contact be reported slightly before touching. Beyond it no point is
    // added, but the refresh still runs, so that points kept from earlier steps are dropped once
    // they have separated.
    if (length > sphereRadius + capsuleRadius + result->m_closestPointDistanceThreshold) {
        result->refreshContactPoints();
        return;
    }
    const btVector3 towardsSphere = length > SIMD_EPSILON ? offset / length : btVector3(1, 0, 0);
    // Negative when the shapes overlap: length 0.9 with two radii of 0.5 gives -0.1.
    const btScalar distance = length - sphereRadius - capsuleRadius;
    // Bullet wants the normal on the second body and the point on its surface.
    if (sphereFirst) {
        // The capsule is second, so the normal runs from it to the sphere.
        result->addContactPoint(towardsSphere, onAxis + towardsSphere * capsuleRadius, distance);
    } else {
        // The sphere is second, so the normal flips and the point is on the sphere's side facing
        // the capsule.
        result->addContactPoint(-towardsSphere, centre - towardsSphere * sphereRadius, distance);
    }
    result->refreshContactPoints();
}

void SphereCapsuleAlgorithm::getAllContactManifolds(btManifoldArray& manifolds) {
    if (manifold_ != nullptr) manifolds.push_back(manifold_);
}

btCollisionAlgorithm* SphereCapsuleAlgorithm::CreateFunc::CreateCollisionAlgorithm(
    btCollisionAlgorithmConstructionInfo& info, const btCollisionObjectWrapper* body0,
    const btCollisionObjectWrapper* body1) {
    // The memory comes from the dispatcher and has to return to it, so the algorithm must not be
    // freed with delete.
    void* memory = info.m_dispatcher1->allocateCollisionAlgorithm(sizeof(SphereCapsuleAlgorithm));
    return new (memory) SphereCapsuleAlgorithm(info, body0, body1);
}

}  // namespace engine::detail

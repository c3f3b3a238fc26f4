/*
 * Answers a sphere against a box or capsule with one nearest-point query and turns the result into
 * at most one contact point a call. CreateFunc builds the object in memory from the dispatcher,
 * the constructor takes a manifold from that dispatcher, processCollision feeds it, and the
 * destructor hands it back. The sphere may be either body, so the query always runs from the
 * sphere's side and the result is turned to suit the order Bullet passed in.
 */
#include "engine/physics/internal/SphereContactAlgorithm.h"

#include "engine/physics/internal/ShapeDistance.h"

#include <BulletCollision/BroadphaseCollision/btDispatcher.h>
#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>
#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>

#include <cmath>

namespace engine::detail {

SphereContactAlgorithm::SphereContactAlgorithm(const btCollisionAlgorithmConstructionInfo& info,
                                               const btCollisionObjectWrapper* body0,
                                               const btCollisionObjectWrapper* body1)
    : btActivatingCollisionAlgorithm(info, body0, body1),
      manifold_(
          m_dispatcher->getNewManifold(body0->getCollisionObject(), body1->getCollisionObject())) {}

// Releases only the manifold; the object's own memory came from the dispatcher and goes back
// through it.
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
    // Whatever is not a box is cast to a capsule unchecked, so the create function must be
    // registered for these two shapes only.
    const SurfacePoint nearest = other->getShapeType() == BOX_SHAPE_PROXYTYPE
                                     ? NearestOnBox(*static_cast<const btBoxShape*>(other),
                                                    otherSide->getWorldTransform(), centre)
                                     : NearestOnCapsule(*static_cast<const btCapsuleShape*>(other),
                                                        otherSide->getWorldTransform(), centre);
    const btScalar radius = sphere->getRadius();
    // Negative means overlap: with a radius of 0.5, a centre 0.8 from the surface gives a gap of
    // 0.3, and one 0.3 away gives -0.2.
    const btScalar distance = nearest.distance - radius;
    // Like Bullet's convex test, report points up to the manifold's breaking distance apart:
    // solid pairs start a collision within a centimetre, triggers look for overlap themselves.
    if (distance >
        manifold_->getContactBreakingThreshold() + result->m_closestPointDistanceThreshold) {
        // Adds nothing, but points kept from earlier steps still have to be updated and dropped
        // once the bodies have moved apart.
        result->refreshContactPoints();
        return;
    }
    // Bullet wants the normal on the second body and the point on its surface.
    if (sphereFirst) {
        result->addContactPoint(nearest.normal, nearest.point, distance);
    } else {
        // The sphere is the second body here, so the normal flips and the point moves to the
        // sphere's own surface: centre at height 2, normal straight up and radius 0.5 give a point
        // at 1.5.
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

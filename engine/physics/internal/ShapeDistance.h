// Internal to engine/physics: exact distances between the simple shapes, for the narrow-phase
// tests Bullet answers only through its general convex code (GJK, then EPA once shapes overlap).
#pragma once

#include <BulletCollision/CollisionDispatch/btCollisionObject.h>
#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <LinearMath/btTransform.h>

namespace engine::detail {

/// The point of a shape's surface nearest a point, the surface's outward normal there and the
/// point's signed distance from the surface (negative inside), all in world space.
struct SurfacePoint {
    btVector3 point;
    btVector3 normal;
    btScalar distance;
};

SurfacePoint NearestOnCapsule(const btCapsuleShape& capsule, const btTransform& pose,
                              const btVector3& p);
/// Against the box's full extent (its margin included), corners sharp.
SurfacePoint NearestOnBox(const btBoxShape& box, const btTransform& pose, const btVector3& p);

/// Whether TriggerShapesOverlap answers for this pair of shapes: a sphere with a sphere,
/// capsule or box, and a capsule with a box.
bool HasExactOverlapTest(const btCollisionShape& a, const btCollisionShape& b);

/// Whether the objects' shapes overlap (touching counts); the pair must have an exact test.
/// The answers are the ones Bullet's tests give for the pair, without their contact manifold:
/// a sphere meets a box by the box's full extent (as the sphere contact algorithm does), a
/// capsule meets a box by Bullet's convex surfaces (the box's core rounded by its margin).
bool TriggerShapesOverlap(const btCollisionObject& a, const btCollisionObject& b);

/// True when the segment from→to passes further than `tolerance` from the object's sphere,
/// capsule or box, so no ray test of it can report a hit; false for a segment that may hit
/// it, and for every other shape.
bool SegmentSurelyMisses(const btVector3& from, const btVector3& to, const btCollisionObject& o,
                         btScalar tolerance);

/// True when `from` lies deeper than `depth` inside the object's sphere, capsule or box: a ray
/// starting there leaves the shape, and Bullet's ray test reports no hit for it. False for
/// every other shape.
bool StartsSurelyInside(const btVector3& from, const btCollisionObject& o, btScalar depth);

}  // namespace engine::detail

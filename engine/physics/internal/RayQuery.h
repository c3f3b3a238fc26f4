// Internal to engine/physics: ray queries over the Bullet world. Bullet tests a ray against any
// convex shape with a convex cast (a GJK iteration per candidate); boxes and spheres, most of
// a level, are tested exactly here instead, and every other shape still goes through Bullet.
#pragma once

#include <btBulletCollisionCommon.h>

namespace engine::detail {

enum class PrimitiveRay { Miss, Hit, OtherShape };

/// How RayTest tests a shape the segment reaches: boxes and spheres exactly, or every shape
/// with Bullet's own ray test (a convex cast), as btCollisionWorld::rayTest does.
enum class ShapeRayTest { Exact, Bullet };

/// The first point where the segment from→to enters a box or sphere shape posed at `pose`:
/// its fraction along the segment and the world normal there. A segment that starts inside the
/// shape misses it. OtherShape for any other kind of shape (and for scaled spheres).
PrimitiveRay RayAgainstPrimitive(const btVector3& from, const btVector3& to,
                                 const btCollisionShape& shape, const btTransform& pose,
                                 btScalar& fraction, btVector3& normal);

/// Whether Bullet's ray test of the object surely reports no hit for the segment: it passes more
/// than a centimetre from the object's sphere, capsule or box, or starts more than a centimetre
/// inside one (a sight ray from the feet of an enemy standing in a crowd starts inside the bodies
/// around it; the crosshair and the loot scanner look from inside the player's capsule).
bool BulletRaySurelyMisses(const btVector3& from, const btVector3& to,
                           const btCollisionObject& object);

/// What btCollisionWorld::rayTest does for a closest-hit query: every object in `world` whose
/// bounds the segment crosses before `result.m_closestHitFraction` and that
/// `result.needsCollision` accepts is tested and its hit handed to `result.addSingleResult`
/// (world normal) when nearer. Objects are visited nearest bounds first, so the closest hit is
/// found without testing what lies behind it. `world` has a btDbvtBroadphase.
void RayTest(btCollisionWorld& world, const btVector3& from, const btVector3& to,
             btCollisionWorld::RayResultCallback& result,
             ShapeRayTest test = ShapeRayTest::Exact);

}  // namespace engine::detail

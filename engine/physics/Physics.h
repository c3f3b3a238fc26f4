// Queries against the physics world and its global settings: gravity, the layer
// collision table (the project's one table, kept here) and collider pairs to ignore.
#pragma once

#include "engine/math/Mathf.h"
#include "engine/math/Ray.h"
#include "engine/math/Vector3.h"
#include "engine/objects/LayerMask.h"
#include "engine/physics/RaycastHit.h"

#include <vector>

namespace engine {

class Collider;
class GameObject;
class PhysicsDebugDraw;
class Transform;
struct Color;

enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };

class Physics {
public:
    /// Acceleration of bodies with useGravity, in units/s²; read at every step.
    static Vector3 gravity;
    /// What QueryTriggerInteraction::UseGlobal means: whether queries hit triggers.
    static bool queriesHitTriggers;

    static constexpr LayerMask AllLayers = LayerMask::Everything();
    /// Every layer but "Ignore Raycast".
    static constexpr LayerMask DefaultRaycastLayers = ~LayerMask::Of(Layers::IgnoreRaycast);

    /// The closest hit along the ray within maxDistance on a layer in layerMask. The
    /// direction need not be unit length (zero gives no hit). A ray that starts inside a
    /// shape does not hit that shape. Objects moved since the last step are seen where
    /// the last step left them unless SyncTransforms is called first.
    static bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                        float maxDistance = Mathf::Infinity,
                        LayerMask layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                        float maxDistance, LayerMask layerMask, bool hitTriggers);
    static bool Raycast(const Vector3& origin, const Vector3& direction,
                        float maxDistance = Mathf::Infinity,
                        LayerMask layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = Mathf::Infinity,
                        LayerMask layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    /// Every hit along the ray, nearest first, into `results` (cleared first; reuse it to
    /// avoid allocating). Returns the count.
    static int RaycastAll(const Vector3& origin, const Vector3& direction,
                          std::vector<RaycastHit>& results, float maxDistance = Mathf::Infinity,
                          LayerMask layerMask = DefaultRaycastLayers,
                          QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    /// RaycastAll's nearest hit that is not a collider on `skipped` or below it in the hierarchy
    /// (a body looking out of its own colliders), found without testing anything beyond it.
    /// Shapes are tested as RaycastAll tests them. Returns false when there is no such hit.
    static bool RaycastSkipping(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                                float maxDistance, LayerMask layerMask, const Transform& skipped,
                                QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    /// Colliders touching or inside the sphere, into `results` (cleared first). Returns the count.
    static int OverlapSphere(const Vector3& center, float radius, std::vector<Collider*>& results,
                             LayerMask layerMask = AllLayers,
                             QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    /// Stops (or resumes) collisions and trigger messages between two colliders, from the
    /// next step on. Forgotten when either collider is destroyed.
    static void IgnoreCollision(const Collider& a, const Collider& b, bool ignore = true);
    static bool GetIgnoreCollision(const Collider& a, const Collider& b);

    /// The layer collision table: pairs of layers whose colliders neither collide nor
    /// report triggers. Symmetric; all pairs collide at start-up and after a reset.
    static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layer1, int layer2);
    /// The layers that collide with `layer`.
    static LayerMask GetLayerCollisionMask(int layer);

    /// Pushes moved transforms into the physics world now, so queries see them at once.
    static void SyncTransforms();
    /// Makes ready the physics storage of the colliders and bodies under `root` that are not
    /// on yet (a pool's inactive objects), so switching them on first takes nothing from the
    /// heap. Nothing enters the simulation and no component is woken.
    static void PrepareInactive(GameObject& root);

    /// Where DrawRay lines go (none by default). Not owned.
    static void SetDebugDraw(PhysicsDebugDraw* sink);
    static PhysicsDebugDraw* debugDraw();
    /// Forwards a ray to the installed sink, if any (a development aid; no effect on play).
    static void DrawRay(const Vector3& origin, const Vector3& direction, const Color& color);
    /// Outlines every collider in the world into `sink`.
    static void DrawColliders(PhysicsDebugDraw& sink);
};

}  // namespace engine

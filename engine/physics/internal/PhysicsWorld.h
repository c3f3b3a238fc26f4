// Internal to engine/physics: the Bullet world behind the component API. It keeps the
// simulation objects in step with colliders and bodies; which objects pair is the
// CollisionFilter's, their shapes the ShapeBuilder's, and the messages after a step the
// ContactTracker's. Includes Bullet headers, so nothing outside engine/physics may include it.
#pragma once

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/objects/Object.h"
#include "engine/physics/internal/BulletMath.h"
#include "engine/physics/internal/CollisionFilter.h"
#include "engine/physics/internal/ContactTracker.h"
#include "engine/physics/internal/ShapeBuilder.h"
#include "engine/physics/internal/SphereContactAlgorithm.h"

#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {
class Collider;
class CharacterController;
class Rigidbody;
class PhysicsDebugDraw;
}  // namespace engine

namespace engine::detail {

struct ColliderProxy;
struct BodyProxy;

/// Keeps room for a character controller's move to meet this many objects at once (a crowd
/// pressing on the player). Lives with the controller's mover.
void ReserveControllerObstacles(std::size_t obstacles);

/// Hung on every btCollisionObject as its user pointer.
struct ObjectTag : PairTraits {
    ColliderProxy* collider = nullptr;  // standalone collider object
    BodyProxy* body = nullptr;          // a rigid body's compound object
};

struct ColliderProxy {
    Collider* collider = nullptr;
    std::uint32_t serial = 0;  // unique per registration; pair keys use it
    std::size_t index = 0;     // slot in PhysicsWorld::colliders_
    ColliderShape geometry;
    std::unique_ptr<btCollisionObject> object;  // when not part of a body's compound
    std::unique_ptr<btCollisionObject> spareObject;  // out of the world, kept for reuse
    BodyProxy* member = nullptr;                // body whose compound holds the shape
    Rigidbody* attached = nullptr;              // nearest registered body up the hierarchy
    ObjectTag tag;
    bool dirty = true;
    bool isController = false;
    bool cachedTrigger = false;
    int cachedLayer = 0;
    std::uint32_t cachedShapeVersion = 0;
    std::uint64_t syncedVersion = ~std::uint64_t{0};
    Vector3 bakedScale{1, 1, 1};
};

struct BodyProxy {
    Rigidbody* rb = nullptr;
    std::uint32_t serial = 0;
    std::size_t index = 0;
    std::unique_ptr<btCompoundShape> compound;
    /// A dynamic body's lone off-centre child with its offset built in (see RebuildBody).
    std::unique_ptr<btConvexInternalShape> offsetShape;
    /// A kinematic body's lone off-centre child goes in as its own shape, with Bullet's pose
    /// of the body at the child's centre: this offset, in the body's frame. Bullet never
    /// moves a kinematic body itself, so the transform-side pose is kept beside it, exact.
    Vector3 shapeOffset{0, 0, 0};
    Vector3 position{0, 0, 0};
    Quaternion rotation;
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btRigidBody> spareBody;  // out of the world, kept for reuse
    std::vector<ColliderProxy*> children;  // compound child i is children[i]
    ObjectTag tag;
    bool dirty = true;
    std::uint64_t syncedVersion = ~std::uint64_t{0};
    Vector3 lastPosition{0, 0, 0};
    Vector3 preStepVelocity{0, 0, 0};
    Vector3 earlierVelocity{0, 0, 0};  // preStepVelocity of the step before
    bool moved = false;  // a MovePosition/MoveRotation was applied: write the pose back
};

class PhysicsWorld {
public:
    /// The world, created (and the physics system registered) on first use.
    static PhysicsWorld& Get();
    /// The world if it exists, else nullptr (unregistering during teardown must not create one).
    static PhysicsWorld* Existing();
    static void Destroy();

    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    /// Makes the proxy, Bullet object and shape storage of a component that is not on yet,
    /// kept for it alone until it registers; nothing enters the simulation.
    void Prepare(Collider& c);
    void Prepare(Rigidbody& rb);
    /// Sizes the island finder for every object registered, prepared or spare (and some more),
    /// so a step that first sees a new peak of objects allocates nothing.
    void ReserveIslands();
    void Register(Collider& c);
    /// Ends the collider's pairs with exits to both sides, unless `notify` is false (the
    /// collider is being destroyed without OnDisable: nothing may be called on it then).
    void Unregister(Collider& c, bool notify = true);
    void Register(Rigidbody& rb);
    void Unregister(Rigidbody& rb);
    void MarkDirty(Collider& c);
    void MarkDirty(Rigidbody& rb);
    /// Marks every registered collider for a rebuild (layer table changes).
    void MarkAllDirty();

    /// Rebuilds what changed and, when `poses`, pushes moved transforms into Bullet.
    void Sync(bool poses);
    /// Structural changes only, and only when there are any: cheap before every query.
    void SyncIfDirty() {
        if (dirtyCount_ > 0) Sync(false);
    }
    void Step(float dt);
    /// Forgets ignore-collision entries that name this collider (it is being destroyed).
    void ForgetCollider(const Collider& c) { filter_.Forget(CollisionFilter::IgnoreIdOf(c)); }
    /// Where the body's transform is in the simulation.
    static Vector3 PosePosition(const BodyProxy& b);
    static Quaternion PoseRotation(const BodyProxy& b);
    /// The collider's registration serial, or 0 when it is not in the world.
    static std::uint32_t SerialOf(const Collider& c);
    /// The pre-step velocity of whatever moves the collider.
    static Vector3 VelocityOf(const Collider& c);

    btDiscreteDynamicsWorld& world() { return *world_; }
    /// The collider behind a hit on `object` (child index for compounds), or nullptr.
    static Collider* ResolveCollider(const btCollisionObject* object, int childIndex);
    static const ObjectTag* TagOf(const btCollisionObject* object) {
        return static_cast<const ObjectTag*>(object->getUserPointer());
    }
    const CollisionFilter& filter() const { return filter_; }
    /// Both take effect from the next step: the objects concerned are rebuilt.
    void SetIgnoredPair(const Collider& a, const Collider& b, bool ignore);
    void SetLayerCollision(int a, int b, bool collide);

    /// The standalone object of a collider (its own, or the body's), for sweeps to skip.
    static const btCollisionObject* ObjectOf(const Collider& c);
    /// Places a controller's capsule at once so later queries this frame see it.
    void PlaceController(CharacterController& cc, const Vector3& worldCenter);
    /// Sends every message queued so far (re-entrant calls only append).
    void FlushMessages() { contacts_.Flush(); }

    void DrawColliders(PhysicsDebugDraw& sink);

    btSphereShape& querySphere() { return *querySphere_; }
    btCollisionObject& queryObject() { return *queryObject_; }

private:
    void RebuildCollider(ColliderProxy& p);
    void RebuildBody(BodyProxy& b);
    void RemoveColliderObject(ColliderProxy& p);
    void RemoveBodyObject(BodyProxy& b);
    void DetachFromBody(ColliderProxy& p);
    void SyncColliderPose(ColliderProxy& p, bool force);
    void SyncBodyPose(BodyProxy& b);
    /// Bullet's pose of the body for this transform pose (remembered as the body's pose).
    static btTransform BulletPose(BodyProxy& b, const Vector3& position,
                                  const Quaternion& rotation);
    Rigidbody* FindAttachedBody(const Collider& c) const;
    void KeepSleepersInDynamicSet();
    void RebuildStillTreeWhenItGrew();

    std::unique_ptr<btDefaultCollisionConfiguration> config_;
    std::unique_ptr<SphereContactAlgorithm::CreateFunc> sphereContact_;  // outlives the dispatcher
    std::unique_ptr<btCollisionDispatcher> dispatcher_;  // a ReservedDispatcher
    std::unique_ptr<btDbvtBroadphase> broadphase_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> world_;
    std::unique_ptr<btOverlapFilterCallback> pairCallback_;
    std::unique_ptr<btSphereShape> emptyShape_;
    std::unique_ptr<btSphereShape> querySphere_;
    std::unique_ptr<btCollisionObject> queryObject_;

    std::vector<std::unique_ptr<ColliderProxy>> colliders_;
    std::vector<std::unique_ptr<BodyProxy>> bodies_;
    std::vector<std::unique_ptr<ColliderProxy>> spareColliders_;
    std::vector<std::unique_ptr<BodyProxy>> spareBodies_;
    std::vector<std::unique_ptr<ColliderProxy>> preparedColliders_;  // keyed by `collider`
    std::vector<std::unique_ptr<BodyProxy>> preparedBodies_;         // keyed by `rb`
    std::uint32_t nextSerial_ = 1;
    int dirtyCount_ = 0;
    int stillTreeLeaves_ = 0;  // leaves of the broadphase's still tree when it was last rebuilt
    Vector3 appliedGravity_;

    CollisionFilter filter_;
    ContactTracker contacts_;
};

}  // namespace engine::detail

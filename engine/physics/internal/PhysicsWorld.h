// Internal to engine/physics: the Bullet world behind the component API. Includes
// Bullet headers, so nothing outside engine/physics may include it.
#pragma once

#include "engine/objects/LayerMask.h"
#include "engine/objects/Object.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Collision.h"

#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <array>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace engine {
class Collider;
class CharacterController;
class Rigidbody;
class PhysicsDebugDraw;
}  // namespace engine

namespace engine::detail {

inline btVector3 ToBt(const Vector3& v) {
    return btVector3(v.x, v.y, v.z);
}
inline Vector3 FromBt(const btVector3& v) {
    return Vector3(static_cast<float>(v.x()), static_cast<float>(v.y()), static_cast<float>(v.z()));
}
// Both sides use the standard quaternion-to-matrix formula, so the components carry over.
inline btQuaternion ToBt(const Quaternion& q) {
    return btQuaternion(q.x, q.y, q.z, q.w);
}
inline Quaternion FromBt(const btQuaternion& q) {
    return Quaternion(static_cast<float>(q.x()), static_cast<float>(q.y()),
                      static_cast<float>(q.z()), static_cast<float>(q.w()));
}

/// How a simulation object moves, for the pairing rule.
enum class Motion : std::uint8_t { Static, Kinematic, Dynamic };

struct ColliderProxy;
struct BodyProxy;

/// Hung on every btCollisionObject as its user pointer.
struct ObjectTag {
    ColliderProxy* collider = nullptr;  // standalone collider object
    BodyProxy* body = nullptr;          // a rigid body's compound object
    Motion motion = Motion::Static;
    bool trigger = false;
    int layer = 0;
    /// Serial of the rigid body that carries the object (0 = none): one body's parts never pair.
    std::uint32_t bodySerial = 0;
};

struct ColliderProxy {
    Collider* collider = nullptr;
    std::uint32_t serial = 0;  // unique per registration; pair keys use it
    std::size_t index = 0;     // slot in PhysicsWorld::colliders_
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btTriangleIndexVertexArray> meshArray;
    std::vector<btVector3> meshVertices;  // scaled copy the mesh shape points into
    std::vector<int> meshIndices;
    std::unique_ptr<btCollisionObject> object;  // when not part of a body's compound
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
    Vector3 localCenter{0, 0, 0};  // scaled centre offset from the transform
};

struct BodyProxy {
    Rigidbody* rb = nullptr;
    std::uint32_t serial = 0;
    std::size_t index = 0;
    std::unique_ptr<btCompoundShape> compound;
    /// A lone off-centre child with its offset built in (see RebuildBody), instead of a compound.
    std::unique_ptr<btConvexInternalShape> offsetShape;
    std::unique_ptr<btRigidBody> body;
    std::vector<ColliderProxy*> children;  // compound child i is children[i]
    ObjectTag tag;
    bool dirty = true;
    std::uint64_t syncedVersion = ~std::uint64_t{0};
    Vector3 lastPosition{0, 0, 0};
    Vector3 preStepVelocity{0, 0, 0};
    Vector3 earlierVelocity{0, 0, 0};  // preStepVelocity of the step before
    bool moved = false;  // a MovePosition/MoveRotation was applied: write the pose back
};

/// A pair of colliders touching at the end of a step, keyed by their serials.
struct PairRecord {
    std::uint64_t key = 0;  // (low serial << 32) | high serial
    bool trigger = false;
    Handle<Collider> a, b;  // a has the lower serial
    int contactCount = 0;
    std::array<ContactPoint, Collision::kMaxContacts> contacts{};  // normals point towards a
    Vector3 relativeVelocity;                                      // b's velocity minus a's
    bool operator<(const PairRecord& o) const {
        return key != o.key ? key < o.key : trigger < o.trigger;
    }
    bool SameAs(const PairRecord& o) const { return key == o.key && trigger == o.trigger; }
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
    void ForgetCollider(const Collider& c);
    /// The pre-step velocity of whatever moves the collider.
    Vector3 VelocityOf(const Collider& c) const;

    btDiscreteDynamicsWorld& world() { return *world_; }
    /// The collider behind a hit on `object` (child index for compounds), or nullptr.
    static Collider* ResolveCollider(const btCollisionObject* object, int childIndex);
    static const ObjectTag* TagOf(const btCollisionObject* object) {
        return static_cast<const ObjectTag*>(object->getUserPointer());
    }
    /// The pairing rule; see the "Physics pairing rule" design note.
    bool ShouldPair(const ObjectTag& a, const ObjectTag& b) const;
    bool LayersCollide(int a, int b) const { return (layerMasks_[Clamp(a)] >> Clamp(b) & 1u) != 0; }
    bool IsIgnoredPair(const Collider* a, const Collider* b) const;

    void SetIgnoredPair(const Collider& a, const Collider& b, bool ignore);
    void SetLayerCollision(int a, int b, bool collide);
    std::uint32_t LayerMaskOf(int layer) const { return layerMasks_[Clamp(layer)]; }

    /// The standalone object of a collider (its own, or the body's), for sweeps to skip.
    static const btCollisionObject* ObjectOf(const Collider& c);
    /// Places a controller's capsule at once so later queries this frame see it.
    void PlaceController(CharacterController& cc, const Vector3& worldCenter);
    /// Sends every message queued so far (re-entrant calls only append).
    void FlushMessages();

    void DrawColliders(PhysicsDebugDraw& sink);

    btSphereShape& querySphere() { return *querySphere_; }
    btCollisionObject& queryObject() { return *queryObject_; }

private:
    struct Message {
        enum Kind : std::uint8_t { TriggerEnter, TriggerExit, CollisionEnter, CollisionExit } kind;
        PairRecord pair;
    };

    static int Clamp(int layer) { return layer < 0 ? 0 : (layer > 31 ? 31 : layer); }
    void RebuildCollider(ColliderProxy& p);
    void RebuildBody(BodyProxy& b);
    void RemoveColliderObject(ColliderProxy& p);
    void RemoveBodyObject(BodyProxy& b);
    void DetachFromBody(ColliderProxy& p);
    void EndPairsOf(std::uint32_t serial, bool notify);
    void SyncColliderPose(ColliderProxy& p, bool force);
    void SyncBodyPose(BodyProxy& b);
    void CollectPairs();
    void QueueDiff();
    void Deliver(const Message& m);
    Rigidbody* FindAttachedBody(const Collider& c) const;
    void KeepSleepersInDynamicSet();

    std::unique_ptr<btDefaultCollisionConfiguration> config_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;  // a ReservedDispatcher
    std::unique_ptr<btDbvtBroadphase> broadphase_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> world_;
    std::unique_ptr<btOverlapFilterCallback> filter_;
    std::unique_ptr<btSphereShape> emptyShape_;
    std::unique_ptr<btSphereShape> querySphere_;
    std::unique_ptr<btCollisionObject> queryObject_;

    std::vector<std::unique_ptr<ColliderProxy>> colliders_;
    std::vector<std::unique_ptr<BodyProxy>> bodies_;
    std::uint32_t nextSerial_ = 1;
    int dirtyCount_ = 0;
    Vector3 appliedGravity_;

    std::vector<PairRecord> previous_, current_;
    std::vector<Message> messages_;
    bool flushing_ = false;

    std::uint32_t layerMasks_[32];
    std::vector<std::pair<std::uint64_t, std::uint64_t>>
        ignoredPairs_;  // sorted (lower, higher) packed ids
};

}  // namespace engine::detail

// Ray, overlap and settings calls of the static Physics API, over the Bullet world.
#include "engine/physics/Physics.h"

#include "engine/math/Color.h"
#include "engine/objects/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsBenchHooks.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/PhysicsDebugDraw.h"
#include "engine/physics/internal/BulletAllocator.h"
#include "engine/physics/internal/PhysicsWorld.h"
#include "engine/physics/internal/RayQuery.h"

#include <algorithm>
#include <cmath>

namespace engine {

using detail::FromBt;
using detail::PhysicsWorld;
using detail::ToBt;

// Turns the engine's ray, sphere and settings calls into Bullet queries and maps the answers back
// to colliders. A public ray call builds its segment with PrepareRay, calls SyncIfDirty, then runs
// a callback whose needsCollision drops objects by layer and trigger before their shapes are
// tested. ResolveCollider then turns the Bullet object and child index of a hit into an engine
// collider. Collision setters go through PhysicsWorld::Get, while the matching getters use
// Existing and answer with defaults when there is no world. Gravity, the trigger default and the
// debug sink are state shared by the whole process.
Vector3 Physics::gravity{0.0f, -9.81f, 0.0f};
// PhysicsSystem::Reset repeats this default and the gravity above, so a new default has to be
// entered in both places.
bool Physics::queriesHitTriggers = true;

namespace {

// Bullet's ray test loses precision far away; nothing in a level is this distant.
constexpr float kMaxRayLength = 100000.0f;
PhysicsDebugDraw* g_debugDraw = nullptr;

// Ignore gives false whatever the global flag says. The flag is read at each query, so a change
// counts from the next call.
bool HitsTriggers(QueryTriggerInteraction q) {
    return q == QueryTriggerInteraction::Collide ||
           (q == QueryTriggerInteraction::UseGlobal && Physics::queriesHitTriggers);
}

// Shared by the ray and overlap callbacks so that they agree on what a query may see; an object
// without a tag is passed over. A mask of 0b101 admits layers 0 and 2: shifted by 2 it leaves 1,
// shifted by 1 it leaves 0b10, whose low bit is 0. The layer must be below 32, the width of the
// mask.
bool PassesQueryFilter(const btBroadphaseProxy* proxy, std::uint32_t mask, bool triggers) {
    const auto* obj = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    const detail::ObjectTag* tag = PhysicsWorld::TagOf(obj);
    if (!tag) return false;
    if (((mask >> tag->layer) & 1u) == 0) return false;
    if (tag->trigger && !triggers) return false;
    if (tag->hollow) return false;
    return true;
}

class ClosestFiltered : public btCollisionWorld::ClosestRayResultCallback {
public:
    ClosestFiltered(const btVector3& from, const btVector3& to, std::uint32_t mask, bool triggers)
        : ClosestRayResultCallback(from, to), mask_(mask), triggers_(triggers) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return PassesQueryFilter(proxy, mask_, triggers_);
    }
    // Bullet reports a hit here only if it is no farther than the one already kept, so the child
    // index stored here and the object stored by the base class describe the same, nearest hit.
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r,
                             bool normalInWorldSpace) override {
        // For compounds Bullet puts the child index in the triangle slot.
        childIndex = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        return ClosestRayResultCallback::addSingleResult(r, normalInWorldSpace);
    }
    int childIndex = -1;

private:
    std::uint32_t mask_;
    bool triggers_;
};

// Appends to the caller's vector, which must outlive the callback; clearing and sorting it are
// left to RaycastAll.
class AllFiltered final : public btCollisionWorld::RayResultCallback {
public:
    AllFiltered(const btVector3& from, const btVector3& to, float length, std::uint32_t mask,
                bool triggers, std::vector<RaycastHit>& out)
        : from_(from), to_(to), length_(length), mask_(mask), triggers_(triggers), out_(out) {}
    // A sight ray through a crowd crosses the bounds of every body in it; Bullet's convex cast
    // of each is a GJK iteration. Shapes the segment surely misses are left out before it.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (!PassesQueryFilter(proxy, mask_, triggers_)) return false;
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return !detail::BulletRaySurelyMisses(from_, to_, *object);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r,
                             bool normalInWorldSpace) override {
        m_collisionObject = r.m_collisionObject;
        const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        Collider* collider = PhysicsWorld::ResolveCollider(r.m_collisionObject, child);
        if (!collider) return m_closestHitFraction;
        RaycastHit hit;
        hit.collider = collider;
        hit.point = FromBt(from_.lerp(to_, r.m_hitFraction));
        // A normal in the object's local space is rotated but not translated, since it is a
        // direction.
        const btVector3 n =
            normalInWorldSpace
                ? r.m_hitNormalLocal
                : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        hit.normal = FromBt(n.normalized());
        // The fraction is 0 at the origin and 1 at the segment's end: 0.25 on a 40 unit ray is 10
        // units.
        hit.distance = static_cast<float>(r.m_hitFraction) * length_;
        out_.push_back(hit);
        // Returning this hit's own fraction would clip the ray: with hits at 0.2 and 0.7, the
        // farther one could be lost.
        return m_closestHitFraction;  // keep collecting
    }

private:
    btVector3 from_, to_;
    float length_;
    std::uint32_t mask_;
    bool triggers_;
    std::vector<RaycastHit>& out_;
};

// The closest hit among the shapes an AllFiltered ray would report, leaving out the colliders
// on `skipped` and below it. A body's compound holds only colliders of the body's own object,
// so the object's first collider tells where the whole object is.
class ClosestSkipping final : public ClosestFiltered {
public:
    ClosestSkipping(const btVector3& from, const btVector3& to, std::uint32_t mask, bool triggers,
                    const Transform& skipped)
        : ClosestFiltered(from, to, mask, triggers), skipped_(skipped) {}
    // Skipped colliders are refused before their shapes are tested. Dropping them after the search
    // would be too late, as the nearest hit could be one of them and hide what lies behind it.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (!ClosestFiltered::needsCollision(proxy)) return false;
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (detail::BulletRaySurelyMisses(m_rayFromWorld, m_rayToWorld, *object)) return false;
        const Collider* collider = PhysicsWorld::ResolveCollider(object, 0);
        return collider && !collider->transform().IsChildOf(skipped_);
    }

private:
    const Transform& skipped_;
};

class OverlapCollector final : public btCollisionWorld::ContactResultCallback {
public:
    OverlapCollector(const btCollisionObject* query, std::uint32_t mask, bool triggers,
                     std::vector<Collider*>& out)
        : query_(query), mask_(mask), triggers_(triggers), out_(out) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return PassesQueryFilter(proxy, mask_, triggers_);
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int,
                             int index0, const btCollisionObjectWrapper* w1, int,
                             int index1) override {
        // Bullet can also report points of shapes that are close but still apart, with a positive
        // distance. Zero, an exact touch, counts as overlap.
        if (cp.getDistance() > 0) return 0;
        // The query sphere can arrive as either of the two objects, so the other object and its
        // own child index are picked by the same test; mixing them could name the wrong collider
        // of a compound.
        const bool queryIsFirst = w0->getCollisionObject() == query_;
        const btCollisionObject* other =
            queryIsFirst ? w1->getCollisionObject() : w0->getCollisionObject();
        Collider* collider = PhysicsWorld::ResolveCollider(other, queryIsFirst ? index1 : index0);
        // Two shapes can yield several contact points; the search keeps a collider from being
        // listed twice.
        if (collider && std::find(out_.begin(), out_.end(), collider) == out_.end())
            out_.push_back(collider);
        return 0;
    }

private:
    const btCollisionObject* query_;
    std::uint32_t mask_;
    bool triggers_;
    std::vector<Collider*>& out_;
};

// Scales the direction to the wanted length: (0, 0, 2) with maxDistance 10 gives length 10 and an
// end point 10 units along z, as 2 * (10 / 2) = 10. An infinite distance is cut to kMaxRayLength,
// which keeps the end point finite. When it returns false the outputs are not set.
bool PrepareRay(const Vector3& origin, const Vector3& direction, float maxDistance, btVector3& from,
                btVector3& to, float& length) {
    const float mag = direction.magnitude();
    // The negated comparisons also refuse NaN, which would slip through a plain "less than or
    // equal" test.
    if (!(mag > 1e-12f) || !(maxDistance > 0)) return false;
    length = std::min(maxDistance, kMaxRayLength);
    from = ToBt(origin);
    to = ToBt(origin + direction * (length / mag));
    return true;
}

}  // namespace

// Writes to hit only once a collider has been found, so on false the caller's old values are still
// in it.
bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                      float maxDistance, LayerMask layerMask, QueryTriggerInteraction triggers) {
    btVector3 from, to;
    float length = 0;
    if (!PrepareRay(origin, direction, maxDistance, from, to, length)) return false;
    PhysicsWorld& world = PhysicsWorld::Get();
    world.SyncIfDirty();
    ClosestFiltered cb(from, to, layerMask.value, HitsTriggers(triggers));
    detail::RayTest(world.world(), from, to, cb);
    if (!cb.hasHit()) return false;
    Collider* collider = PhysicsWorld::ResolveCollider(cb.m_collisionObject, cb.childIndex);
    if (!collider) return false;
    hit.collider = collider;
    hit.point = FromBt(cb.m_hitPointWorld);
    hit.normal = FromBt(cb.m_hitNormalWorld.normalized());
    hit.distance = static_cast<float>(cb.m_closestHitFraction) * length;
    return true;
}

// The flag becomes an explicit Collide or Ignore, so queriesHitTriggers has no say in this
// overload.
bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                      float maxDistance, LayerMask layerMask, bool hitTriggers) {
    return Raycast(
        origin, direction, hit, maxDistance, layerMask,
        hitTriggers ? QueryTriggerInteraction::Collide : QueryTriggerInteraction::Ignore);
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance,
                      LayerMask layerMask, QueryTriggerInteraction triggers) {
    RaycastHit ignored;
    return Raycast(origin, direction, ignored, maxDistance, layerMask, triggers);
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, LayerMask layerMask,
                      QueryTriggerInteraction triggers) {
    return Raycast(ray.origin, ray.direction, hit, maxDistance, layerMask, triggers);
}

int Physics::RaycastAll(const Vector3& origin, const Vector3& direction,
                        std::vector<RaycastHit>& results, float maxDistance, LayerMask layerMask,
                        QueryTriggerInteraction triggers) {
    // Cleared before the ray is checked, so a zero direction gives an empty list and not the last
    // call's hits.
    results.clear();
    btVector3 from, to;
    float length = 0;
    if (!PrepareRay(origin, direction, maxDistance, from, to, length)) return 0;
    PhysicsWorld& world = PhysicsWorld::Get();
    world.SyncIfDirty();
    AllFiltered cb(from, to, length, layerMask.value, HitsTriggers(triggers), results);
    // Bullet's own test: enemies look from their feet along the floor, and what they see
    // depends on how its convex cast treats a ray that starts on a surface.
    world.world().rayTest(from, to, cb);
    // Bullet reports hits in the order it meets the objects, not by distance. Hits at equal
    // distance come out in no fixed order.
    std::sort(results.begin(), results.end(),
              [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return static_cast<int>(results.size());
}

bool Physics::RaycastSkipping(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                              float maxDistance, LayerMask layerMask, const Transform& skipped,
                              QueryTriggerInteraction triggers) {
    btVector3 from, to;
    float length = 0;
    if (!PrepareRay(origin, direction, maxDistance, from, to, length)) return false;
    PhysicsWorld& world = PhysicsWorld::Get();
    world.SyncIfDirty();
    ClosestSkipping cb(from, to, layerMask.value, HitsTriggers(triggers), skipped);
    // Asks for the same shape test that RaycastAll gets from rayTest. The default used by Raycast
    // need not agree with it, for instance on a ray that starts on a surface.
    detail::RayTest(world.world(), from, to, cb, detail::ShapeRayTest::Bullet);
    if (!cb.hasHit()) return false;
    Collider* collider = PhysicsWorld::ResolveCollider(cb.m_collisionObject, cb.childIndex);
    if (!collider) return false;
    const btScalar fraction = cb.m_closestHitFraction;
    hit.collider = collider;
    hit.point = FromBt(from.lerp(to, fraction));
    hit.normal = FromBt(cb.m_hitNormalWorld.normalized());
    hit.distance = static_cast<float>(fraction) * length;
    return true;
}

int Physics::OverlapSphere(const Vector3& center, float radius, std::vector<Collider*>& results,
                           LayerMask layerMask, QueryTriggerInteraction triggers) {
    results.clear();
    if (!(radius > 0)) return 0;
    PhysicsWorld& world = PhysicsWorld::Get();
    world.SyncIfDirty();
    // The sphere and the query object belong to the world and are reused, so radius and pose are
    // set for each call and two overlap queries must not run at the same time.
    world.querySphere().setUnscaledRadius(radius);
    btCollisionObject& query = world.queryObject();
    btTransform pose;
    // A default btTransform is uninitialised, and setIdentity also zeroes the origin, so it has to
    // come before setOrigin.
    pose.setIdentity();
    pose.setOrigin(ToBt(center));
    query.setWorldTransform(pose);
    OverlapCollector cb(&query, layerMask.value, HitsTriggers(triggers), results);
    world.world().contactTest(&query, cb);
    return static_cast<int>(results.size());
}

void Physics::IgnoreCollision(const Collider& a, const Collider& b, bool ignore) {
    if (&a == &b) return;
    PhysicsWorld::Get().SetIgnoredPair(a, b, ignore);
}

bool Physics::GetIgnoreCollision(const Collider& a, const Collider& b) {
    auto* world = PhysicsWorld::Existing();
    return world && world->filter().IsIgnoredPair(&a, &b);
}

void Physics::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
    // The table records whether two layers collide, the opposite of this call's flag; hence the
    // negation here and in GetIgnoreLayerCollision.
    PhysicsWorld::Get().SetLayerCollision(layer1, layer2, !ignore);
}

bool Physics::GetIgnoreLayerCollision(int layer1, int layer2) {
    auto* world = PhysicsWorld::Existing();
    return world && !world->filter().LayersCollide(layer1, layer2);
}

LayerMask Physics::GetLayerCollisionMask(int layer) {
    auto* world = PhysicsWorld::Existing();
    // Without a world the table counts as untouched, with every layer colliding.
    return world ? LayerMask(world->filter().LayerMaskOf(layer)) : LayerMask::Everything();
}

void Physics::SyncTransforms() {
    if (auto* world = PhysicsWorld::Existing()) world->Sync(true);
}

void Physics::PrepareInactive(GameObject& root) {
    std::vector<Collider*> colliders;
    std::vector<Rigidbody*> bodies;
    root.GetComponentsInChildren(colliders, true);
    root.GetComponentsInChildren(bodies, true);
    PhysicsWorld& world = PhysicsWorld::Get();
    for (Collider* c : colliders) world.Prepare(*c);
    for (Rigidbody* rb : bodies) world.Prepare(*rb);
    world.ReserveIslands();
}

// The pointer is used until it is replaced. Pass null before destroying the sink, or the next
// DrawRay goes through a dangling pointer.
void Physics::SetDebugDraw(PhysicsDebugDraw* sink) {
    g_debugDraw = sink;
}
PhysicsDebugDraw* Physics::debugDraw() {
    return g_debugDraw;
}

// The direction is used at its full length: from (0, 1, 0) along (0, -2, 0) the line ends at (0,
// -1, 0).
void Physics::DrawRay(const Vector3& origin, const Vector3& direction, const Color& color) {
    if (g_debugDraw) g_debugDraw->DrawLine(origin, origin + direction, color);
}

void Physics::DrawColliders(PhysicsDebugDraw& sink) {
    if (auto* world = PhysicsWorld::Existing()) world->DrawColliders(sink);
}

namespace physics::detail {
// Shares PrepareRay with Physics::Raycast so that both cast the same segment, but does not call
// SyncIfDirty: pending changes must be synced beforehand for the two to see the same world.
bool RawRaycastForBenchmark(const Vector3& origin, const Vector3& direction, float maxDistance,
                            Vector3& hitPoint) {
    btVector3 from, to;
    float length = 0;
    if (!PrepareRay(origin, direction, maxDistance, from, to, length)) return false;
    btCollisionWorld::ClosestRayResultCallback cb(from, to);
    PhysicsWorld::Get().world().rayTest(from, to, cb);
    if (!cb.hasHit()) return false;
    hitPoint = FromBt(cb.m_hitPointWorld);
    return true;
}

std::uint64_t BulletAllocationsForBenchmark() {
    // Spelled out from engine because a plain detail would name engine::physics::detail here.
    return engine::detail::BulletHeapAllocations();
}
}  // namespace physics::detail

}  // namespace engine

// The capsule mover: recover from overlaps, lift by the step height, slide along what
// the horizontal motion meets, then move down (or up) and settle onto the ground.
#include "engine/physics/CharacterController.h"

#include "engine/math/Mathf.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Time.h"
#include "engine/physics/internal/PhysicsWorld.h"
#include "engine/system/Log.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine {

using detail::FromBt;
using detail::PhysicsWorld;
using detail::ToBt;

namespace {

constexpr int kSlideIterations = 4;
// A surface whose normal is this close to up is a floor, this close to down a ceiling.
constexpr float kFloorNormalY = 0.3f;
// Queries also take what lies this close to the capsule or its path: the narrow phase counts
// a gap under a millimetre as touching, and the mover keeps a skin (2 cm by default) from what
// it touches, so the floor underfoot stays out of every query but the settling one.
constexpr float kObstacleTolerance = 0.005f;

// Skips the mover itself, its own hierarchy, triggers, filtered layers and ignored pairs.
bool Blocks(const PhysicsWorld& world, const CharacterController& self,
            const btCollisionObject* selfObject, const btCollisionObject* obj) {
    if (obj == selfObject) return false;
    const detail::ObjectTag* tag = PhysicsWorld::TagOf(obj);
    if (!tag || tag->trigger) return false;
    if (tag->body && tag->body->children.empty()) return false;
    if (!world.filter().LayersCollide(self.gameObject().layer(), tag->layer)) return false;
    const Collider* other = PhysicsWorld::ResolveCollider(obj, 0);
    if (!other) return false;
    if (other->transform().IsChildOf(self.transform())) return false;
    if (world.filter().IsIgnoredPair(&self, other)) return false;
    return true;
}

// The closest hit of one sweep, ignoring surfaces the motion leaves or runs along.
class SweepCallback final : public btCollisionWorld::ClosestConvexResultCallback {
public:
    SweepCallback(const btVector3& from, const btVector3& to)
        : ClosestConvexResultCallback(from, to), direction_((to - from).normalized()) {}
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r,
                             bool normalInWorldSpace) override {
        const btVector3 n =
            normalInWorldSpace
                ? r.m_hitNormalLocal
                : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        // Surfaces we are moving away from (or along) do not stop us.
        if (n.dot(direction_) > -1e-3f) return m_closestHitFraction;
        return ClosestConvexResultCallback::addSingleResult(r, normalInWorldSpace);
    }

private:
    btVector3 direction_;
};

// What one Move may run into, found by a single broadphase query around everything the move
// can reach: each sweep then tests only these, and only those whose box its path crosses, so
// the floor underfoot costs nothing to a sideways or upward sweep, and the broadphase is walked
// once a move instead of once a sweep.
struct Obstacle {
    btCollisionObject* object = nullptr;
    btVector3 min;  // the shape's own box, without the broadphase's contact margin
    btVector3 max;
};

class ObstacleGatherer final : public btBroadphaseAabbCallback {
public:
    ObstacleGatherer(const PhysicsWorld& world, const CharacterController& self,
                     const btCollisionObject* selfObject, std::vector<Obstacle>& out)
        : world_(world), self_(self), selfObject_(selfObject), out_(out) {}
    bool process(const btBroadphaseProxy* proxy) override {
        auto* obj = static_cast<btCollisionObject*>(proxy->m_clientObject);
        if (!Blocks(world_, self_, selfObject_, obj)) return true;
        Obstacle o;
        o.object = obj;
        obj->getCollisionShape()->getAabb(obj->getWorldTransform(), o.min, o.max);
        out_.push_back(o);
        return true;
    }

private:
    const PhysicsWorld& world_;
    const CharacterController& self_;
    const btCollisionObject* selfObject_;
    std::vector<Obstacle>& out_;
};

// Reused by every Move (the game is single-threaded), so moving allocates nothing: a move meets
// a handful of obstacles, a crowd a few dozen, and a level keeps room for all of its objects
// (detail::ReserveControllerObstacles).
std::vector<Obstacle>& ObstacleScratch() {
    static std::vector<Obstacle> obstacles = [] {
        std::vector<Obstacle> reserved;
        reserved.reserve(64);
        return reserved;
    }();
    return obstacles;
}

// Level geometry has no body; enemies, doors and other controllers move and may be
// squeezed against it, so the world's pushes outrank theirs.
bool IsWorldGeometry(const btCollisionObject* obj) {
    const detail::ObjectTag* tag = PhysicsWorld::TagOf(obj);
    return tag && !tag->body && !(tag->collider && tag->collider->isController);
}

// The deepest overlap with level geometry and with anything that moves, kept apart.
class PenetrationCallback final : public btCollisionWorld::ContactResultCallback {
public:
    struct Deepest {
        float depth = 0;
        Vector3 push;
    };

    PenetrationCallback(const PhysicsWorld& world, const CharacterController& self,
                        const btCollisionObject* selfObject)
        : world_(world), self_(self), selfObject_(selfObject) {
        selfObject->getCollisionShape()->getAabb(selfObject->getWorldTransform(), selfMin_,
                                                 selfMax_);
        const btVector3 tolerance(kObstacleTolerance, kObstacleTolerance, kObstacleTolerance);
        selfMin_ -= tolerance;
        selfMax_ += tolerance;
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* obj = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (!Blocks(world_, self_, selfObject_, obj)) return false;
        // The broadphase's boxes carry a contact margin, so the floor a skin below is offered
        // every move; only what the capsule's own box meets can overlap it.
        btVector3 min, max;
        obj->getCollisionShape()->getAabb(obj->getWorldTransform(), min, max);
        return TestAabbAgainstAabb2(selfMin_, selfMax_, min, max);
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper* w1, int, int) override {
        const float depth = static_cast<float>(cp.getDistance());
        const bool selfFirst = w0->getCollisionObject() == selfObject_;
        const btCollisionObject* other = (selfFirst ? w1 : w0)->getCollisionObject();
        Deepest& slot = IsWorldGeometry(other) ? world : movers;
        if (depth >= -1e-4f || depth >= slot.depth) return 0;
        // The normal points from the second object to the first.
        const btVector3 n = selfFirst ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB;
        slot.depth = depth;
        slot.push = FromBt(n) * -depth;
        return 0;
    }
    Deepest world;
    Deepest movers;

private:
    const PhysicsWorld& world_;
    const CharacterController& self_;
    const btCollisionObject* selfObject_;
    btVector3 selfMin_;
    btVector3 selfMax_;
};

struct Mover {
    PhysicsWorld& world;
    const CharacterController& self;
    btCollisionObject* object;
    btConvexShape* shape;
    float skin;
    float minFloorY;  // cos(slopeLimit)
    // The capsule's half extents, widened by the tolerance: an obstacle's box grown by these
    // is where the capsule's centre would touch it.
    btVector3 reach{0, 0, 0};
    btVector3 halfExtents{0, 0, 0};  // the capsule's, exactly
    const std::vector<Obstacle>* obstacles = nullptr;

    // Finds what a move of up to `distance` in any direction from `center` could touch.
    void GatherObstacles(const Vector3& center, float distance, std::vector<Obstacle>& out) {
        out.clear();
        btTransform pose;
        pose.setIdentity();
        btVector3 min, max;
        shape->getAabb(pose, min, max);
        halfExtents = (max - min) * btScalar(0.5);
        reach = halfExtents + btVector3(kObstacleTolerance, kObstacleTolerance, kObstacleTolerance);
        const btVector3 around = reach + btVector3(distance, distance, distance);
        ObstacleGatherer gatherer(world, self, object, out);
        world.world().getBroadphase()->aabbTest(ToBt(center) - around, ToBt(center) + around,
                                                gatherer);
        obstacles = &out;
    }

    // Sweeps from `from` along `motion`; returns the travelled fraction (1 = free). Tests what
    // Bullet's own sweep would (btCollisionWorld::convexSweepTest's brute-force form: each
    // obstacle's box grown by the capsule's, crossed by the path of the centre), from the
    // obstacles gathered for this move.
    float Sweep(const Vector3& from, const Vector3& motion, Vector3& normal) const {
        btTransform a, b;
        a.setIdentity();
        b.setIdentity();
        a.setOrigin(ToBt(from));
        b.setOrigin(ToBt(from + motion));
        SweepCallback cb(a.getOrigin(), b.getOrigin());
        for (const Obstacle& o : *obstacles) {
            if (cb.m_closestHitFraction <= 0) break;
            btScalar enter = 1;
            btVector3 side;
            if (!btRayAabb(a.getOrigin(), b.getOrigin(), o.min - reach, o.max + reach, enter,
                           side)) {
                continue;
            }
            if (SettleOntoFlatTop(o, a.getOrigin(), motion, cb)) continue;
            btCollisionWorld::objectQuerySingle(shape, a, b, o.object,
                                                o.object->getCollisionShape(),
                                                o.object->getWorldTransform(), cb, 0.0f);
        }
        if (!cb.hasHit()) return 1.0f;
        normal = FromBt(cb.m_hitNormalWorld.normalized());
        return static_cast<float>(cb.m_closestHitFraction);
    }

    // A sweep straight down onto an upright box, the capsule's lowest point above its top
    // face: that point meets the face first, so the hit needs no narrow phase. This is the
    // settling sweep of every move over a floor. False when the case is another one.
    bool SettleOntoFlatTop(const Obstacle& o, const btVector3& from, const Vector3& motion,
                           SweepCallback& cb) const {
        if (motion.x != 0.0f || motion.z != 0.0f || motion.y >= 0.0f) return false;
        const btCollisionShape* hitShape = o.object->getCollisionShape();
        if (hitShape->getShapeType() != BOX_SHAPE_PROXYTYPE) return false;
        const btTransform& pose = o.object->getWorldTransform();
        const btMatrix3x3& basis = pose.getBasis();
        const btVector3 up = basis.getColumn(1);
        if (up.y() < btScalar(1) - btScalar(1e-6)) return false;
        const btVector3 half = static_cast<const btBoxShape*>(hitShape)->getHalfExtentsWithMargin();
        const btVector3 lowest = from - btVector3(0, halfExtents.y(), 0);
        const btVector3 local = lowest - pose.getOrigin();
        if (btFabs(local.dot(basis.getColumn(0))) > half.x() ||
            btFabs(local.dot(basis.getColumn(2))) > half.z()) {
            return false;
        }
        const btScalar gap = local.y() - half.y();
        if (gap < 0) return false;  // already in it: the narrow phase tells how
        const btScalar fraction = gap / btScalar(-motion.y);
        if (fraction > 1 || fraction >= cb.m_closestHitFraction) return true;
        btCollisionWorld::LocalConvexResult hit(o.object, nullptr, btVector3(0, 1, 0),
                                                lowest - btVector3(0, gap, 0), fraction);
        cb.addSingleResult(hit, true);
        return true;
    }

    // Moves as far as possible, keeping `skin` from what it hits. The sweep reaches a
    // skin further than the motion, so a move never ends touching a surface (sweeps
    // that start in contact give unreliable normals) and ground within a skin counts.
    bool Advance(Vector3& pos, const Vector3& motion, Vector3& normal) const {
        const float length = motion.magnitude();
        if (length < 1e-6f) return false;
        const Vector3 dir = motion / length;
        const float probe = length + skin;
        const float f = Sweep(pos, dir * probe, normal);
        if (f >= 1.0f) {
            pos += motion;
            return false;
        }
        pos += dir * std::clamp(f * probe - skin, 0.0f, length);
        return true;
    }

    void Flag(const Vector3& normal, CollisionFlags& flags) const {
        if (normal.y >= kFloorNormalY)
            flags = flags | CollisionFlags::Below;
        else if (normal.y <= -kFloorNormalY)
            flags = flags | CollisionFlags::Above;
        else
            flags = flags | CollisionFlags::Sides;
    }

    void Slide(Vector3& pos, Vector3 motion, CollisionFlags& flags, bool horizontal) const {
        const Vector3 intent = motion;
        for (int i = 0; i < kSlideIterations; ++i) {
            const float length = motion.magnitude();
            if (length < 1e-5f) return;
            const Vector3 start = pos;
            Vector3 n;
            if (!Advance(pos, motion, n)) return;
            Flag(n, flags);
            Vector3 remaining = motion - (pos - start);
            // Too steep to walk: treat it as a wall so the slide does not climb it.
            if (horizontal && n.y < minFloorY) {
                n.y = 0;
                if (n.sqrMagnitude() < 1e-8f) return;
                n = n.normalized();
            }
            remaining -= n * Vector3::Dot(remaining, n);
            if (Vector3::Dot(remaining, intent) <= 0) return;
            motion = remaining;
        }
    }

    // Out of walls first, then out of moving bodies; the last passes heed walls only, so
    // a crowd pressing the capsule into a corner leaves it overlapping the crowd, never
    // inside the corner. A body's shove goes less than the capsule's radius a pass: a deep
    // overlap (an enemy walking through the player against a wall) pushed out in one jump
    // would carry the centre past a thin wall's middle, and the wall would then push it out
    // on the far side.
    void Depenetrate(Vector3& pos, float radius) const {
        const float maxShove = 0.9f * radius;
        constexpr int kPasses = 4;
        constexpr int kWorldOnlyPasses = 4;
        for (int i = 0; i < kPasses + kWorldOnlyPasses; ++i) {
            world.PlaceController(const_cast<CharacterController&>(self), pos);
            PenetrationCallback cb(world, self, object);
            world.world().contactTest(object, cb);
            if (cb.world.depth < 0) {
                pos += cb.world.push;
            } else if (cb.movers.depth < 0 && i < kPasses) {
                pos += Vector3::ClampMagnitude(cb.movers.push, maxShove);
            } else {
                return;
            }
        }
    }
};

// One attempt: lift, slide horizontally, then settle down by the lift plus the fall.
Vector3 MoveOnce(const Mover& mover, Vector3 pos, const Vector3& horizontal, float vertical,
                 float stepOffset, CollisionFlags& flags) {
    float lifted = 0;
    if (stepOffset > 0 && horizontal.sqrMagnitude() > 1e-10f && vertical <= 0) {
        const float before = pos.y;
        Vector3 n;
        mover.Advance(pos, Vector3(0, stepOffset, 0), n);
        lifted = pos.y - before;
    }
    mover.Slide(pos, horizontal, flags, true);
    if (vertical > 0) {
        mover.Slide(pos, Vector3(0, vertical, 0), flags, false);
    } else {
        Vector3 n;
        if (mover.Advance(pos, Vector3(0, vertical - lifted, 0), n)) {
            flags = flags | (n.y >= kFloorNormalY ? CollisionFlags::Below : CollisionFlags::Sides);
        }
    }
    return pos;
}

}  // namespace

void CharacterController::WorldCapsule(Vector3& centerOut, float& radiusOut,
                                       float& heightOut) const {
    const Transform& t = transform();
    const Vector3 s = t.lossyScale();
    centerOut = t.TransformPoint(center_);
    radiusOut = std::max(0.001f, radius_ * std::max(std::fabs(s.x), std::fabs(s.z)));
    heightOut = std::max(radiusOut * 2.0f, height_ * std::fabs(s.y));
}

CollisionFlags CharacterController::Move(const Vector3& motion) {
    if (!isActiveAndEnabled()) {
        Log::Warning("CharacterController.Move called on an inactive controller on {}",
                     gameObject().ScenePath());
        return CollisionFlags::None;
    }
    PhysicsWorld& world = PhysicsWorld::Get();
    world.SyncIfDirty();
    auto* object = const_cast<btCollisionObject*>(PhysicsWorld::ObjectOf(*this));
    if (!object) return CollisionFlags::None;
    const float dt = Time::deltaTime();
    if (motion.magnitude() < minMoveDistance) {
        velocity_ = Vector3::zero;
        return flags_;
    }

    Vector3 start;
    float r = 0, h = 0;
    WorldCapsule(start, r, h);
    Mover mover{world,
                *this,
                object,
                static_cast<btConvexShape*>(object->getCollisionShape()),
                std::max(0.0f, skinWidth_),
                std::cos(slopeLimit_ * Mathf::Deg2Rad)};

    Vector3 pos = start;
    mover.Depenetrate(pos, r);
    CollisionFlags flags = CollisionFlags::None;
    const Vector3 horizontal(motion.x, 0, motion.z);
    const float vertical = motion.y;
    // Every sweep below stays within this of `pos`: the slides together travel no further
    // than the motion, the lift and the settle no further than the step and the fall, and
    // each probes a skin beyond its end.
    const float distance =
        horizontal.magnitude() + std::fabs(vertical) + stepOffset_ + 2.0f * mover.skin;
    mover.GatherObstacles(pos, distance, ObstacleScratch());

    // Lift by the step height so low ledges are walked onto rather than into; if the
    // lifted capsule gets less far (a low beam over the path), walk without the lift.
    const Vector3 lifted = MoveOnce(mover, pos, horizontal, vertical, stepOffset_, flags);
    if (HasFlag(flags, CollisionFlags::Sides | CollisionFlags::Above) && stepOffset_ > 0 &&
        horizontal.sqrMagnitude() > 1e-10f) {
        CollisionFlags flat = CollisionFlags::None;
        const Vector3 unlifted = MoveOnce(mover, pos, horizontal, vertical, 0.0f, flat);
        if (Vector3::Dot(unlifted - pos, horizontal) >
            Vector3::Dot(lifted - pos, horizontal) + 1e-5f) {
            pos = unlifted;
            flags = flat;
        } else {
            pos = lifted;
        }
    } else {
        pos = lifted;
    }

    world.PlaceController(*this, pos);
    const Vector3 moved = pos - start;
    transform().SetPosition(transform().position() + moved);
    flags_ = flags;
    velocity_ = dt > 0 ? moved / dt : Vector3::zero;
    return flags;
}

void CharacterController::SetRadius(float r) {
    r = std::fabs(r);
    if (r == radius_) return;
    radius_ = r;
    MarkShapeChanged();
}

void CharacterController::SetHeight(float h) {
    h = std::fabs(h);
    if (h == height_) return;
    height_ = h;
    MarkShapeChanged();
}

void CharacterController::SetCenter(const Vector3& c) {
    if (c == center_) return;
    center_ = c;
    MarkShapeChanged();
}

void CharacterController::SetStepOffset(float s) {
    stepOffset_ = std::max(0.0f, s);
}
void CharacterController::SetSlopeLimit(float degrees) {
    slopeLimit_ = Mathf::Clamp(degrees, 0.0f, 180.0f);
}
void CharacterController::SetSkinWidth(float w) {
    skinWidth_ = std::max(0.0f, w);
}

Bounds CharacterController::LocalBounds() const {
    return Bounds(center_, Vector3(radius_ * 2, std::max(height_, radius_ * 2), radius_ * 2));
}

namespace detail {
void ReserveControllerObstacles(std::size_t obstacles) { ObstacleScratch().reserve(obstacles); }
}  // namespace detail

}  // namespace engine

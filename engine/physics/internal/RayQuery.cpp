#include "engine/physics/internal/RayQuery.h"

#include "engine/physics/internal/ShapeDistance.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <utility>
#include <vector>

namespace engine::detail {
namespace {

// Entry into the axis-aligned box lo..hi of the segment a + t·d, t in [0, 1]: false when the
// segment misses it or starts inside it. `axis` is the face's axis, `entering` its side (-1 for
// the low face).
bool SegmentEntersBox(const btVector3& a, const btVector3& d, const btVector3& lo,
                      const btVector3& hi, btScalar& tEnter, int& axis, btScalar& side) {
    tEnter = -BT_LARGE_FLOAT;
    btScalar tExit = BT_LARGE_FLOAT;
    axis = -1;
    for (int i = 0; i < 3; ++i) {
        if (std::fabs(d[i]) < SIMD_EPSILON) {
            if (a[i] < lo[i] || a[i] > hi[i]) return false;
            continue;
        }
        const btScalar inv = btScalar(1) / d[i];
        btScalar tNear = (lo[i] - a[i]) * inv;
        btScalar tFar = (hi[i] - a[i]) * inv;
        btScalar nearSide = -1;
        if (tNear > tFar) {
            std::swap(tNear, tFar);
            nearSide = 1;
        }
        if (tNear > tEnter) {
            tEnter = tNear;
            axis = i;
            side = nearSide;
        }
        tExit = std::min(tExit, tFar);
        if (tEnter > tExit) return false;
    }
    return axis >= 0 && tEnter >= 0 && tEnter <= 1;
}

PrimitiveRay RayAgainstBox(const btVector3& from, const btVector3& to, const btBoxShape& box,
                           const btTransform& pose, btScalar& fraction, btVector3& normal) {
    const btTransform toLocal = pose.inverse();
    const btVector3 a = toLocal(from);
    const btVector3 d = toLocal(to) - a;
    const btVector3 half = box.getHalfExtentsWithMargin();
    int axis = 0;
    btScalar side = 1;
    if (!SegmentEntersBox(a, d, -half, half, fraction, axis, side)) return PrimitiveRay::Miss;
    btVector3 local(0, 0, 0);
    local[axis] = side;
    normal = pose.getBasis() * local;
    return PrimitiveRay::Hit;
}

PrimitiveRay RayAgainstSphere(const btVector3& from, const btVector3& to,
                              const btSphereShape& sphere, const btTransform& pose,
                              btScalar& fraction, btVector3& normal) {
    const btVector3 centre = pose.getOrigin();
    const btScalar r = sphere.getRadius();
    const btVector3 m = from - centre;
    const btVector3 d = to - from;
    const btScalar c = m.length2() - r * r;
    if (c <= 0) return PrimitiveRay::Miss;  // starts inside
    const btScalar dd = d.length2();
    const btScalar b = m.dot(d);
    if (b >= 0 || dd < SIMD_EPSILON) return PrimitiveRay::Miss;  // heading away
    const btScalar discriminant = b * b - dd * c;
    if (discriminant < 0) return PrimitiveRay::Miss;
    const btScalar t = (-b - std::sqrt(discriminant)) / dd;
    if (t < 0 || t > 1) return PrimitiveRay::Miss;
    fraction = t;
    normal = (m + d * t) / r;
    return PrimitiveRay::Hit;
}

// Where the segment a + t·d (d given by its inverse per axis) enters the box lo..hi, false when
// it is never inside it for t in [0, 1]. Every axis is worked out before the answer, with no
// branch on the way: a walk tests a few dozen nodes a ray, and which axis rules them out is
// unpredictable. (An inverse is finite, so no product is NaN and min and max order as compares.)
bool SegmentSpanInBox(const btVector3& a, const btVector3& inverse, const btVector3& lo,
                      const btVector3& hi, btScalar& tEnter) {
    btScalar tNear = 0, tFar = 1;
    for (int i = 0; i < 3; ++i) {
        const btScalar t0 = (lo[i] - a[i]) * inverse[i];
        const btScalar t1 = (hi[i] - a[i]) * inverse[i];
        tNear = std::max(tNear, std::min(t0, t1));
        tFar = std::min(tFar, std::max(t0, t1));
    }
    tEnter = tNear;
    return tNear <= tFar;
}

// Bullet's convex cast advances towards a shape in steps and reports where it stopped, up to a
// few centimetres short of the surface (further on rays that graze it): a node is walked unless
// it starts this much beyond the closest hit, so no shape that might report a nearer hit is left
// out.
constexpr btScalar kBulletShortfall = 0.5f;

// The nodes a walk has still to visit, each with the fraction where the segment enters it. Kept
// as two arrays, so each value is read back with a load of the size it was stored with: a node
// and its fraction stored as one pair and copied back whole made every pop wait for the store.
struct WalkStack {
    std::vector<const btDbvtNode*> nodes;
    std::vector<btScalar> enters;

    void Push(std::size_t& top, const btDbvtNode* node, btScalar enter) {
        if (top == nodes.size()) Grow();
        nodes[top] = node;
        enters[top] = enter;
        ++top;
    }

private:
    // Out of line, so the push stays small enough to inline into the walk.
    [[gnu::noinline]] void Grow() {
        nodes.resize(2 * nodes.size() + 64);
        enters.resize(nodes.size());
    }
};

// Walks the broadphase's trees nearest node first and tests each leaf the segment reaches
// before the closest hit found so far: behind a wall, nothing further along is visited.
// Bullet's own walk tests every node along the full segment, then each leaf against the hit.
class RayWalk {
public:
    RayWalk(const btVector3& from, const btVector3& to,
            btCollisionWorld::RayResultCallback& result, ShapeRayTest test)
        : from_(from), to_(to), result_(result), test_(test) {
        fromPose_.setIdentity();
        fromPose_.setOrigin(from);
        toPose_.setIdentity();
        toPose_.setOrigin(to);
        const btVector3 d = to - from;
        for (int i = 0; i < 3; ++i)
            inverse_[i] = d[i] == btScalar(0) ? BT_LARGE_FLOAT : btScalar(1) / d[i];
        const btScalar length = d.length();
        if (test == ShapeRayTest::Bullet && length > SIMD_EPSILON) slack_ = kBulletShortfall / length;
    }

    void Walk(const btDbvtNode* root, WalkStack& stack) {
        btScalar rootEnter = 0;
        if (!root || !Reaches(*root, rootEnter)) return;
        std::size_t top = 0;
        stack.Push(top, root, rootEnter);
        while (top > 0) {
            --top;
            const btDbvtNode* node = stack.nodes[top];
            const btScalar enter = stack.enters[top];
            if (enter > 0 && enter >= result_.m_closestHitFraction + slack_) continue;
            if (node->isleaf()) {
                Process(*static_cast<btBroadphaseProxy*>(node->data));
                if (result_.m_closestHitFraction == btScalar(0)) return;
                continue;
            }
            btScalar e0 = 0, e1 = 0;
            const bool in0 = Reaches(*node->childs[0], e0);
            const bool in1 = Reaches(*node->childs[1], e1);
            // The nearer child goes on top, so it is walked first.
            if (in0 && in1) {
                const bool firstNearer = e0 <= e1;
                stack.Push(top, firstNearer ? node->childs[1] : node->childs[0],
                           firstNearer ? e1 : e0);
                stack.Push(top, firstNearer ? node->childs[0] : node->childs[1],
                           firstNearer ? e0 : e1);
            } else if (in0) {
                stack.Push(top, node->childs[0], e0);
            } else if (in1) {
                stack.Push(top, node->childs[1], e1);
            }
        }
    }

private:
    bool Reaches(const btDbvtNode& node, btScalar& enter) const {
        if (!SegmentSpanInBox(from_, inverse_, node.volume.Mins(), node.volume.Maxs(), enter))
            return false;
        return enter <= 0 || enter < result_.m_closestHitFraction + slack_;
    }

    void Process(btBroadphaseProxy& proxy) {
        auto* object = static_cast<btCollisionObject*>(proxy.m_clientObject);
        if (!result_.needsCollision(&proxy)) return;
        const btCollisionShape& shape = *object->getCollisionShape();
        if (test_ == ShapeRayTest::Bullet) {
            btCollisionWorld::rayTestSingle(fromPose_, toPose_, object, &shape,
                                            object->getWorldTransform(), result_);
            return;
        }
        btScalar fraction = 1;
        btVector3 normal;
        switch (RayAgainstPrimitive(from_, to_, shape, object->getWorldTransform(), fraction,
                                    normal)) {
            case PrimitiveRay::Hit:
                if (fraction < result_.m_closestHitFraction) {
                    btCollisionWorld::LocalRayResult hit(object, nullptr, normal, fraction);
                    result_.addSingleResult(hit, true);
                }
                break;
            case PrimitiveRay::Miss:
                break;
            case PrimitiveRay::OtherShape:
                if (BulletRaySurelyMisses(from_, to_, *object)) break;
                btCollisionWorld::rayTestSingle(fromPose_, toPose_, object, &shape,
                                                object->getWorldTransform(), result_);
                break;
        }
    }

    btVector3 from_, to_;
    btVector3 inverse_;
    btTransform fromPose_, toPose_;
    btCollisionWorld::RayResultCallback& result_;
    ShapeRayTest test_;
    // How far short of a node's bounds a hit may be reported, as a fraction of the segment.
    btScalar slack_ = 0;
};

// Further than this from a shape, Bullet's ray test of it cannot report a hit; nor can it for a
// ray that starts this deep inside one.
constexpr btScalar kSureMiss = 0.01f;

}  // namespace

bool BulletRaySurelyMisses(const btVector3& from, const btVector3& to,
                           const btCollisionObject& object) {
    return SegmentSurelyMisses(from, to, object, kSureMiss) ||
           StartsSurelyInside(from, object, kSureMiss);
}

PrimitiveRay RayAgainstPrimitive(const btVector3& from, const btVector3& to,
                                 const btCollisionShape& shape, const btTransform& pose,
                                 btScalar& fraction, btVector3& normal) {
    switch (shape.getShapeType()) {
        case BOX_SHAPE_PROXYTYPE:
            return RayAgainstBox(from, to, static_cast<const btBoxShape&>(shape), pose, fraction,
                                 normal);
        case SPHERE_SHAPE_PROXYTYPE:
            if (shape.getLocalScaling() != btVector3(1, 1, 1)) return PrimitiveRay::OtherShape;
            return RayAgainstSphere(from, to, static_cast<const btSphereShape&>(shape), pose,
                                    fraction, normal);
        default:
            return PrimitiveRay::OtherShape;
    }
}

void RayTest(btCollisionWorld& world, const btVector3& from, const btVector3& to,
             btCollisionWorld::RayResultCallback& result, ShapeRayTest test) {
    // Every world of the engine (and of its tests) has Bullet's tree broadphase.
    auto& broadphase = static_cast<btDbvtBroadphase&>(*world.getBroadphase());
    // Kept between queries, so a walk takes nothing from the heap once the trees' depth is seen.
    static WalkStack stack = [] {
        WalkStack room;
        room.nodes.resize(256);
        room.enters.resize(256);
        return room;
    }();
    RayWalk walk(from, to, result, test);
    // The still tree first: walls and floors are what usually stops a ray early.
    walk.Walk(broadphase.m_sets[1].m_root, stack);
    if (result.m_closestHitFraction > btScalar(0)) walk.Walk(broadphase.m_sets[0].m_root, stack);
}

}  // namespace engine::detail

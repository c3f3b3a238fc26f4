#include "engine/physics/internal/RayQuery.h"

#include <algorithm>
#include <cmath>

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

class RayVisitor final : public btBroadphaseRayCallback {
public:
    RayVisitor(const btVector3& from, const btVector3& to,
               btCollisionWorld::RayResultCallback& result)
        : from_(from), to_(to), result_(result) {
        fromPose_.setIdentity();
        fromPose_.setOrigin(from);
        toPose_.setIdentity();
        toPose_.setOrigin(to);
        // The tree walk's inputs, set as btCollisionWorld::rayTest sets them.
        btVector3 direction = to - from;
        direction.normalize();
        for (int i = 0; i < 3; ++i) {
            m_rayDirectionInverse[i] =
                direction[i] == btScalar(0) ? BT_LARGE_FLOAT : btScalar(1) / direction[i];
            m_signs[i] = m_rayDirectionInverse[i] < 0.0 ? 1u : 0u;
        }
        m_lambda_max = direction.dot(to - from);
    }

    bool process(const btBroadphaseProxy* proxy) override {
        if (result_.m_closestHitFraction == btScalar(0)) return false;
        auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
        if (!result_.needsCollision(object->getBroadphaseHandle())) return true;
        if (!CanBeatClosest(*proxy)) return true;
        const btCollisionShape& shape = *object->getCollisionShape();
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
                btCollisionWorld::rayTestSingle(fromPose_, toPose_,
                                                object, &shape,
                                                object->getWorldTransform(), result_);
                break;
        }
        return true;
    }

private:
    // A closest-hit query needs nothing whose bounds start beyond the nearest hit so far.
    bool CanBeatClosest(const btBroadphaseProxy& proxy) const {
        const btScalar closest = result_.m_closestHitFraction;
        if (closest >= btScalar(1)) return true;
        btScalar tEnter = 0, side = 0;
        int axis = 0;
        const btVector3 d = to_ - from_;
        if (!SegmentEntersBox(from_, d, proxy.m_aabbMin, proxy.m_aabbMax, tEnter, axis, side))
            return true;  // starts inside the bounds, or grazes them: let the shape decide
        return tEnter < closest;
    }

    btVector3 from_, to_;
    btTransform fromPose_, toPose_;
    btCollisionWorld::RayResultCallback& result_;
};

}  // namespace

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
             btCollisionWorld::RayResultCallback& result) {
    RayVisitor visitor(from, to, result);
    world.getBroadphase()->rayTest(from, to, visitor);
}

}  // namespace engine::detail

// Exact distances between spheres, capsules and boxes, and the trigger overlap built on them.
#include "engine/physics/internal/ShapeDistance.h"

#include <BulletCollision/BroadphaseCollision/btBroadphaseProxy.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine::detail {

// Projects the point onto the capsule's axis, clamps to its ends and steps out by the radius. For
// an upright capsule at the origin with half height 1 and radius 0.5, the point (2, 0, 0) gives t
// = 0.5, surface point (0.5, 0, 0) and distance 1.5.
SurfacePoint NearestOnCapsule(const btCapsuleShape& capsule, const btTransform& pose,
                              const btVector3& p) {
    const btVector3 axis = pose.getBasis().getColumn(capsule.getUpAxis()) * capsule.getHalfHeight();
    const btVector3 a = pose.getOrigin() - axis;
    const btVector3 ab = axis * btScalar(2);
    const btScalar lengthSq = ab.length2();
    // A capsule with no height has a zero-length axis; t = 0 avoids dividing by zero.
    const btScalar t = lengthSq < SIMD_EPSILON
                           ? btScalar(0)
                           : btClamped((p - a).dot(ab) / lengthSq, btScalar(0), btScalar(1));
    const btVector3 onAxis = a + ab * t;
    const btVector3 offset = p - onAxis;
    const btScalar length = offset.length();
    // A point on the axis has no direction of its own, so world x stands in for the normal.
    const btVector3 normal = length > SIMD_EPSILON ? offset / length : btVector3(1, 0, 0);
    return {onAxis + normal * capsule.getRadius(), normal, length - capsule.getRadius()};
}

// Works in the box's frame, where the nearest point is a clamp per axis, and turns the results
// back to world space at the end.
SurfacePoint NearestOnBox(const btBoxShape& box, const btTransform& pose, const btVector3& p) {
    const btVector3 half = box.getHalfExtentsWithMargin();
    const btVector3 local = pose.invXform(p);
    btVector3 clamped = local;
    for (int i = 0; i < 3; ++i) clamped[i] = btClamped(local[i], -half[i], half[i]);
    const btVector3 offset = local - clamped;
    const btScalar length = offset.length();
    // Clamping moved the point, so it was outside. Points inside or on the surface fall through to
    // the face search.
    if (length > SIMD_EPSILON) {
        return {pose(clamped), pose.getBasis() * (offset / length), length};
    }
    // Inside: out through the nearest face.
    int face = 0;
    // With half extents (1, 2, 3), the local point (0.5, -1.8, 0) has depths 0.5, 0.2 and 3. The y
    // face wins with side -1, giving the point (0.5, -2, 0) and distance -0.2. On a tie the
    // earlier axis is kept.
    btScalar depth = BT_LARGE_FLOAT;
    for (int i = 0; i < 3; ++i) {
        const btScalar d = half[i] - std::fabs(local[i]);
        if (d < depth) {
            depth = d;
            face = i;
        }
    }
    const btScalar side = local[face] < 0 ? btScalar(-1) : btScalar(1);
    btVector3 onFace = local;
    onFace[face] = side * half[face];
    btVector3 normal(0, 0, 0);
    normal[face] = side;
    return {pose(onFace), pose.getBasis() * normal, -depth};
}

namespace {

// A capsule as Bullet's convex tests measure it: its axis grown by its radius (the capsule's
// margin), as a box is its core grown by its margin.
struct Segment {
    // The axis ends, which are the cap centres, in world space.
    btVector3 a, b;
    btScalar radius;
};

// The cast is unchecked: the object's shape must be a capsule.
Segment CapsuleCore(const btCollisionObject& o) {
    const btTransform& pose = o.getWorldTransform();
    const auto* capsule = static_cast<const btCapsuleShape*>(o.getCollisionShape());
    const btVector3 axis =
        pose.getBasis().getColumn(capsule->getUpAxis()) * capsule->getHalfHeight();
    return {pose.getOrigin() - axis, pose.getOrigin() + axis, capsule->getRadius()};
}

// Axes on which the point lies within the core add nothing, so the result is 0 inside. For half
// extents of 1, the point (4, 0, 5) gives 9 + 16 = 25.
btScalar SquaredDistanceToCore(const btVector3& local, const btVector3& half) {
    btScalar sum = 0;
    for (int i = 0; i < 3; ++i) {
        const btScalar outside = std::fabs(local[i]) - half[i];
        if (outside > 0) sum += outside * outside;
    }
    return sum;
}

// The distance from a segment to a box's core is convex along the segment, so a golden-section
// search finds its least value; 40 steps narrow a few metres of segment to well under a micron.
bool SegmentMeetsRoundedBox(const Segment& s, const btBoxShape& box, const btTransform& pose) {
    const btVector3 half = box.getHalfExtentsWithoutMargin();
    // Growing the core by both radii turns the overlap into one comparison, made on squares to
    // avoid the root.
    const btScalar reach = s.radius + box.getMargin();
    const btScalar reachSq = reach * reach;
    const btVector3 a = pose.invXform(s.a);
    const btVector3 b = pose.invXform(s.b);
    const auto at = [&](btScalar t) { return SquaredDistanceToCore(a + (b - a) * t, half); };
    // The search samples just the interior of the segment, so the ends are tested first.
    if (at(0) <= reachSq || at(1) <= reachSq) return true;
    // With this ratio one of the two inner samples can be reused after each cut, so a step costs
    // one new evaluation. The first samples lie at about 0.382 and 0.618.
    constexpr btScalar kRatio = btScalar(0.6180339887);
    btScalar lo = 0, hi = 1;
    btScalar x1 = hi - kRatio * (hi - lo), x2 = lo + kRatio * (hi - lo);
    btScalar f1 = at(x1), f2 = at(x2);
    for (int i = 0; i < 40; ++i) {
        // One sample within reach proves the overlap, so the minimum itself need not be found.
        if (f1 <= reachSq || f2 <= reachSq) return true;
        // On a convex curve with f1 below f2 the minimum cannot lie past x2, so that end is cut
        // off. The old x1 is the new x2: 0.618 * 0.618 is 0.382.
        if (f1 < f2) {
            hi = x2;
            x2 = x1;
            f2 = f1;
            x1 = hi - kRatio * (hi - lo);
            f1 = at(x1);
        } else {
            lo = x1;
            x1 = x2;
            f1 = f2;
            x2 = lo + kRatio * (hi - lo);
            f2 = at(x2);
        }
    }
    // The last step computed a sample that the loop has not tested yet.
    return f1 <= reachSq || f2 <= reachSq;
}

// The squared distance between segments p0-p1 and q0-q1 (the closest points of two segments,
// clamped to both).
btScalar SegmentSegmentDistanceSq(const btVector3& p0, const btVector3& p1, const btVector3& q0,
                                  const btVector3& q1) {
    const btVector3 d1 = p1 - p0;
    const btVector3 d2 = q1 - q0;
    const btVector3 r = p0 - q0;
    const btScalar a = d1.length2();
    const btScalar e = d2.length2();
    const btScalar f = d2.dot(r);
    btScalar s = 0, t = 0;
    // Segments of zero length are handled apart, because a and e are divisors below. Callers rely
    // on this: spheres and ray starts are passed as a segment with equal ends.
    if (a <= SIMD_EPSILON && e <= SIMD_EPSILON) return r.length2();
    if (a <= SIMD_EPSILON) {
        t = btClamped(f / e, btScalar(0), btScalar(1));
    } else {
        const btScalar c = d1.dot(r);
        if (e <= SIMD_EPSILON) {
            s = btClamped(-c / a, btScalar(0), btScalar(1));
        } else {
            const btScalar b = d1.dot(d2);
            const btScalar denom = a * e - b * b;
            // Starts from the closest points of the infinite lines. For parallel lines the
            // denominator vanishes and many pairs are equally near, so s starts at 0 and t follows
            // from it.
            s = denom > SIMD_EPSILON ? btClamped((b * f - c * e) / denom, btScalar(0), btScalar(1))
                                     : btScalar(0);
            t = (b * s + f) / e;
            // When t leaves its segment it is pinned to that end and s is solved again for that
            // point. For p from (0, 0, 0) to (1, 0, 0) and q from (3, 1, 0) to (3, 2, 0), t = -1
            // becomes 0, s stays 1 and the result is 4 + 1 = 5.
            if (t < 0) {
                t = 0;
                s = btClamped(-c / a, btScalar(0), btScalar(1));
            } else if (t > 1) {
                t = 1;
                s = btClamped((b - c) / a, btScalar(0), btScalar(1));
            }
        }
    }
    return ((p0 + d1 * s) - (q0 + d2 * t)).length2();
}

// Whether the segment a-b (in the box's frame) stays outside the box grown by `grow` on every
// side: the slab test.
bool SegmentMissesBox(const btVector3& a, const btVector3& b, const btVector3& half,
                      btScalar grow) {
    // The stretch of the segment inside all slabs seen so far, at first the whole segment.
    btScalar enter = 0, leave = 1;
    const btVector3 d = b - a;
    for (int i = 0; i < 3; ++i) {
        const btScalar h = half[i] + grow;
        // Running parallel to this slab, the segment is either outside it for its whole length or
        // not limited by it; dividing would be meaningless.
        if (std::fabs(d[i]) < SIMD_EPSILON) {
            if (std::fabs(a[i]) > h) return true;
            continue;
        }
        btScalar t0 = (-h - a[i]) / d[i];
        btScalar t1 = (h - a[i]) / d[i];
        // A segment heading in the negative direction meets the far plane first.
        if (t0 > t1) std::swap(t0, t1);
        enter = std::max(enter, t0);
        leave = std::min(leave, t1);
        // From (-3, 0, 0) to (3, 6, 0) against half extents of 1, x allows 0.33 to 0.67 and y
        // allows up to 0.17. The stretches don't meet, so the box is missed.
        if (enter > leave) return true;
    }
    return false;
}

}  // namespace

// An early-out that leans one way: true is a firm miss, while false means the caller still has to
// run the real ray test. A segment exactly at the reach counts as a possible hit.
bool SegmentSurelyMisses(const btVector3& from, const btVector3& to, const btCollisionObject& o,
                         btScalar tolerance) {
    const btCollisionShape* shape = o.getCollisionShape();
    const btTransform& pose = o.getWorldTransform();
    switch (shape->getShapeType()) {
        case SPHERE_SHAPE_PROXYTYPE: {
            const btScalar reach =
                static_cast<const btSphereShape*>(shape)->getRadius() + tolerance;
            return SegmentSegmentDistanceSq(from, to, pose.getOrigin(), pose.getOrigin()) >
                   reach * reach;
        }
        case CAPSULE_SHAPE_PROXYTYPE: {
            const Segment core = CapsuleCore(o);
            const btScalar reach = core.radius + tolerance;
            return SegmentSegmentDistanceSq(from, to, core.a, core.b) > reach * reach;
        }
        case BOX_SHAPE_PROXYTYPE:
            // The grown box keeps sharp corners, so a segment passing a corner a little beyond the
            // tolerance may still answer false. That costs a ray test but loses no hit.
            return SegmentMissesBox(
                pose.invXform(from), pose.invXform(to),
                static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin(), tolerance);
        default:
            return false;
    }
}

// Tests the point against the shape shrunk by the depth.
bool StartsSurelyInside(const btVector3& from, const btCollisionObject& o, btScalar depth) {
    const btCollisionShape* shape = o.getCollisionShape();
    const btTransform& pose = o.getWorldTransform();
    switch (shape->getShapeType()) {
        case SPHERE_SHAPE_PROXYTYPE: {
            const btScalar reach = static_cast<const btSphereShape*>(shape)->getRadius() - depth;
            // Without the sign check, squaring would hide a negative reach: radius 0.1 and depth
            // 0.3 give -0.2, whose square would accept points up to 0.2 away. The capsule case
            // needs the same check.
            return reach > 0 && (from - pose.getOrigin()).length2() < reach * reach;
        }
        case CAPSULE_SHAPE_PROXYTYPE: {
            const Segment core = CapsuleCore(o);
            const btScalar reach = core.radius - depth;
            return reach > 0 && SegmentSegmentDistanceSq(from, from, core.a, core.b) < reach * reach;
        }
        case BOX_SHAPE_PROXYTYPE: {
            const btVector3 local = pose.invXform(from);
            const btVector3 half =
                static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin();
            for (int i = 0; i < 3; ++i) {
                // A depth greater than the half extent makes the right side negative, so the test
                // fails without a separate check.
                if (std::fabs(local[i]) > half[i] - depth) return false;
            }
            return true;
        }
        default:
            return false;
    }
}

bool HasExactOverlapTest(const btCollisionShape& a, const btCollisionShape& b) {
    const int ta = a.getShapeType();
    const int tb = b.getShapeType();
    const auto simple = [](int t) {
        return t == SPHERE_SHAPE_PROXYTYPE || t == CAPSULE_SHAPE_PROXYTYPE ||
               t == BOX_SHAPE_PROXYTYPE;
    };
    if (!simple(ta) || !simple(tb)) return false;
    // Two capsules or two boxes are turned down; with no sphere present, different types mean one
    // capsule and one box.
    return ta == SPHERE_SHAPE_PROXYTYPE || tb == SPHERE_SHAPE_PROXYTYPE || ta != tb;
}

// Ask HasExactOverlapTest first. The branches below tell the remaining shape by elimination and
// cast it unchecked, so another pair would be read as the wrong class.
bool TriggerShapesOverlap(const btCollisionObject& a, const btCollisionObject& b) {
    const int ta = a.getCollisionShape()->getShapeType();
    if (ta == SPHERE_SHAPE_PROXYTYPE ||
        b.getCollisionShape()->getShapeType() == SPHERE_SHAPE_PROXYTYPE) {
        // Overlap is symmetric, so the objects can be swapped freely to bring the sphere to the
        // front.
        const bool sphereFirst = ta == SPHERE_SHAPE_PROXYTYPE;
        const btCollisionObject& sphere = sphereFirst ? a : b;
        const btCollisionObject& other = sphereFirst ? b : a;
        const btVector3 centre = sphere.getWorldTransform().getOrigin();
        const btScalar radius =
            static_cast<const btSphereShape*>(sphere.getCollisionShape())->getRadius();
        const btCollisionShape* shape = other.getCollisionShape();
        switch (shape->getShapeType()) {
            case SPHERE_SHAPE_PROXYTYPE:
                return (other.getWorldTransform().getOrigin() - centre).length() <=
                       radius + static_cast<const btSphereShape*>(shape)->getRadius();
            case CAPSULE_SHAPE_PROXYTYPE:
                return NearestOnCapsule(*static_cast<const btCapsuleShape*>(shape),
                                        other.getWorldTransform(), centre)
                           .distance <= radius;
            default:
                // The distance is negative when the sphere's centre is inside the box, so that
                // case passes too.
                return NearestOnBox(*static_cast<const btBoxShape*>(shape),
                                    other.getWorldTransform(), centre)
                           .distance <= radius;
        }
    }
    // No sphere is left here, so if the first object is not the capsule, it is the box.
    const bool capsuleFirst = ta == CAPSULE_SHAPE_PROXYTYPE;
    const btCollisionObject& box = capsuleFirst ? b : a;
    return SegmentMeetsRoundedBox(CapsuleCore(capsuleFirst ? a : b),
                                  *static_cast<const btBoxShape*>(box.getCollisionShape()),
                                  box.getWorldTransform());
}

}  // namespace engine::detail

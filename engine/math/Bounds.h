// Axis-aligned box as centre and half-size (extents), for trigger volumes, culling
// and spawn areas.
#pragma once

#include <cmath>
#include <utility>

#include "engine/math/Ray.h"
#include "engine/math/Vector3.h"

namespace engine {

struct Bounds {
    Vector3 center;
    /// Half the size along each axis; never negative for a valid box.
    Vector3 extents;

    constexpr Bounds() = default;
    /// Note: takes the full size, as the engine convention does, not the extents.
    constexpr Bounds(const Vector3& inCenter, const Vector3& size)
        : center(inCenter), extents(size * 0.5f) {}

    constexpr Vector3 size() const { return extents * 2.0f; }
    constexpr void SetSize(const Vector3& size) { extents = size * 0.5f; }
    constexpr Vector3 min() const { return center - extents; }
    constexpr Vector3 max() const { return center + extents; }
    constexpr void SetMinMax(const Vector3& lo, const Vector3& hi) {
        extents = (hi - lo) * 0.5f;
        center = lo + extents;
    }

    /// Inclusive of the faces.
    constexpr bool Contains(const Vector3& p) const {
        Vector3 lo = min();
        Vector3 hi = max();
        return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z &&
               p.z <= hi.z;
    }
    /// Grows the box to include the point.
    constexpr void Encapsulate(const Vector3& p) {
        SetMinMax(Vector3::Min(min(), p), Vector3::Max(max(), p));
    }
    constexpr void Encapsulate(const Bounds& other) {
        Encapsulate(other.min());
        Encapsulate(other.max());
    }
    /// Grows the size by `amount` along every axis (extents by half of it).
    constexpr void Expand(float amount) { extents += Vector3(amount, amount, amount) * 0.5f; }
    constexpr void Expand(const Vector3& amount) { extents += amount * 0.5f; }
    /// True when the boxes overlap or touch.
    constexpr bool Intersects(const Bounds& o) const {
        Vector3 aLo = min(), aHi = max(), bLo = o.min(), bHi = o.max();
        return aLo.x <= bHi.x && aHi.x >= bLo.x && aLo.y <= bHi.y && aHi.y >= bLo.y &&
               aLo.z <= bHi.z && aHi.z >= bLo.z;
    }
    /// The point of the box nearest to p (p itself when inside).
    constexpr Vector3 ClosestPoint(const Vector3& p) const {
        return Vector3::Min(Vector3::Max(p, min()), max());
    }
    constexpr float SqrDistance(const Vector3& p) const {
        return (ClosestPoint(p) - p).sqrMagnitude();
    }
    /// Slab test. On a hit, `distance` is how far along the ray the box is entered
    /// (0 when the origin is inside).
    bool IntersectRay(const Ray& ray, float& distance) const {
        Vector3 lo = min();
        Vector3 hi = max();
        float tMin = 0.0f;
        float tMax = Mathf::Infinity;
        for (int axis = 0; axis < 3; ++axis) {
            float o = ray.origin[axis];
            float d = ray.direction[axis];
            if (std::fabs(d) < 1e-12f) {
                if (o < lo[axis] || o > hi[axis]) return false;
                continue;
            }
            float t1 = (lo[axis] - o) / d;
            float t2 = (hi[axis] - o) / d;
            if (t1 > t2) std::swap(t1, t2);
            tMin = Mathf::Max(tMin, t1);
            tMax = Mathf::Min(tMax, t2);
            if (tMin > tMax) return false;
        }
        distance = tMin;
        return true;
    }
    bool IntersectRay(const Ray& ray) const {
        float ignored = 0.0f;
        return IntersectRay(ray, ignored);
    }

    /// Approximate, like Vector3: centres and extents each within 1e-5.
    friend constexpr bool operator==(const Bounds& a, const Bounds& b) {
        return a.center == b.center && a.extents == b.extents;
    }
};

}  // namespace engine

// A half-line for raycasts: an origin and a unit direction.
#pragma once

#include "engine/math/Vector3.h"

namespace engine {

struct Ray {
    Vector3 origin;
    /// Unit length (normalised on construction; zero if given a (near) zero vector).
    Vector3 direction = Vector3::forward;

    constexpr Ray() = default;
    Ray(const Vector3& inOrigin, const Vector3& inDirection)
        : origin(inOrigin), direction(inDirection.normalized()) {}

    /// The point `distance` units along the ray.
    constexpr Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace engine

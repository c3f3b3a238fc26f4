// A capsule: centre, radius and total height (caps included) along a local axis
// (0 = X, 1 = Y, 2 = Z).
#pragma once

#include "engine/physics/Collider.h"

namespace engine {

class CapsuleCollider : public Collider {
public:
    CapsuleCollider() = default;
    CapsuleCollider(const Vector3& center, float radius, float height, int direction = 1)
        : center_(center), radius_(radius), height_(height), direction_(direction) {}

    Vector3 center() const { return center_; }
    void SetCenter(const Vector3& c);
    float radius() const { return radius_; }
    void SetRadius(float r);
    /// Total height including both caps; below 2 × radius the capsule is a sphere.
    float height() const { return height_; }
    void SetHeight(float h);
    int direction() const { return direction_; }
    /// 0, 1 or 2; anything else is refused with an error.
    void SetDirection(int axis);

    std::string TypeName() const override { return "CapsuleCollider"; }

protected:
    Bounds LocalBounds() const override;

private:
    Vector3 center_{0, 0, 0};
    float radius_ = 0.5f;
    float height_ = 2.0f;
    int direction_ = 1;
};

}  // namespace engine

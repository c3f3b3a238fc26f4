// A sphere: centre in local space, radius scaled by the largest axis of the object's scale.
#pragma once

#include "engine/physics/Collider.h"

namespace engine {

class SphereCollider : public Collider {
public:
    SphereCollider() = default;
    SphereCollider(const Vector3& center, float radius) : center_(center), radius_(radius) {}

    Vector3 center() const { return center_; }
    void SetCenter(const Vector3& c);
    float radius() const { return radius_; }
    void SetRadius(float r);

    std::string TypeName() const override { return "SphereCollider"; }

protected:
    Bounds LocalBounds() const override {
        return Bounds(center_, Vector3(radius_, radius_, radius_) * 2.0f);
    }
    Vector3 ClosestPointWorld(const Vector3& position) const override;

private:
    Vector3 center_{0, 0, 0};
    float radius_ = 0.5f;
};

}  // namespace engine

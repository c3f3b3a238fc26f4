// An oriented box: centre and full size in the object's local space (scaled by it).
#pragma once

#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider : public Collider {
public:
    BoxCollider() = default;
    BoxCollider(const Vector3& center, const Vector3& size) : center_(center), size_(size) {}

    Vector3 center() const { return center_; }
    void SetCenter(const Vector3& c);
    /// Full edge lengths; negative components are taken as their absolute value.
    Vector3 size() const { return size_; }
    void SetSize(const Vector3& s);

    std::string TypeName() const override { return "BoxCollider"; }

protected:
    Bounds LocalBounds() const override { return Bounds(center_, size_); }
    Vector3 ClosestPointWorld(const Vector3& position) const override;

private:
    Vector3 center_{0, 0, 0};
    Vector3 size_{1, 1, 1};
};

}  // namespace engine

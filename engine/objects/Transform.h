// Position, rotation and scale of a GameObject, and its place in the hierarchy.
// World values are cached: a change of a local pose or of the parent marks the transform and
// everything below it stale, and a read recomputes from the parent's cached values, with the
// same arithmetic in the same order as computing the whole chain afresh.
#pragma once

#include "engine/objects/Component.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace engine {

enum class Space { World, Self };

class Transform : public Component {
public:
    Transform() = default;
    ~Transform() override;

    // --- Local pose (relative to the parent) -----------------------------------------
    Vector3 localPosition() const { return localPosition_; }
    void SetLocalPosition(const Vector3& p);
    Quaternion localRotation() const { return localRotation_; }
    void SetLocalRotation(const Quaternion& q);
    Vector3 localScale() const { return localScale_; }
    void SetLocalScale(const Vector3& s);
    /// Euler angles in degrees, each read back in 0..360.
    Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void SetLocalEulerAngles(const Vector3& e) { SetLocalRotation(Quaternion::Euler(e.x, e.y, e.z)); }

    // --- World pose -------------------------------------------------------------------
    Vector3 position() const {
        if (stale_ & kPoseStale) RefreshPose();
        return worldPosition_;
    }
    void SetPosition(const Vector3& p);
    Quaternion rotation() const {
        if (stale_ & kPoseStale) RefreshPose();
        return worldRotation_;
    }
    void SetRotation(const Quaternion& q);
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    void SetEulerAngles(const Vector3& e) { SetRotation(Quaternion::Euler(e.x, e.y, e.z)); }
    /// World scale, ignoring any skew from rotated non-uniform parents.
    Vector3 lossyScale() const {
        if (stale_ & kPoseStale) RefreshPose();
        return worldScale_;
    }
    void SetPositionAndRotation(const Vector3& p, const Quaternion& q);

    Vector3 forward() const { return rotation() * Vector3::forward; }
    Vector3 right() const { return rotation() * Vector3::right; }
    Vector3 up() const { return rotation() * Vector3::up; }
    /// Turns the object so its forward axis points along `direction` (world up kept).
    void SetForward(const Vector3& direction);

    Matrix4x4 localToWorldMatrix() const {
        if (stale_ & kMatrixStale) RefreshMatrix();
        return worldMatrix_;
    }
    Matrix4x4 worldToLocalMatrix() const;
    Vector3 TransformPoint(const Vector3& p) const;
    Vector3 InverseTransformPoint(const Vector3& p) const;
    Vector3 TransformDirection(const Vector3& d) const { return rotation() * d; }
    Vector3 InverseTransformDirection(const Vector3& d) const;
    Vector3 TransformVector(const Vector3& v) const;

    void Translate(const Vector3& delta, Space relativeTo = Space::Self);
    void Rotate(const Vector3& eulers, Space relativeTo = Space::Self);
    void RotateAround(const Vector3& point, const Vector3& axis, float angle);
    void LookAt(const Vector3& worldPosition, const Vector3& worldUp = Vector3::up);
    void LookAt(const Transform& target, const Vector3& worldUp = Vector3::up) {
        LookAt(target.position(), worldUp);
    }

    // --- Hierarchy ----------------------------------------------------------------------
    Transform* parent() const { return parent_; }
    Transform& root();
    /// Re-parents; with worldPositionStays the world pose is kept, otherwise the local one.
    /// Moving under a parent of another scene moves the object (and its children) there.
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    const std::vector<Transform*>& children() const { return children_; }
    /// Keeps room for `count` children (growing by doubling), so that objects known to come
    /// under this one later (a pool's effects) join it without taking from the heap.
    void ReserveChildren(std::size_t count);
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const;
    /// Direct child by name, or a path "a/b/c" of names below this transform.
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform& ancestor) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    void DetachChildren();

    /// Stamped from a global counter on every change of this transform's local pose or
    /// parent, so it only grows; physics and renderers compare it to notice moves.
    std::uint64_t version() const { return version_; }
    /// The newest stamp along the parent chain: it changes whenever the world pose may have.
    std::uint64_t WorldVersion() const {
        if (stale_ & kVersionStale) RefreshWorldVersion();
        return worldVersion_;
    }

    /// A copy of this transform's local pose (and subclass state) for Instantiate.
    virtual std::unique_ptr<Transform> CloneTransform() const;

    std::string TypeName() const override { return "Transform"; }

protected:
    Transform(const Transform& other);
    /// Hook for subclasses (RectTransform) that keep derived state.
    virtual void OnTransformChanged() {}

private:
    friend class GameObject;
    friend class Scene;
    friend class EngineLoop;
    void Touch();
    void RemoveChild(Transform* child);

    // Which cached world values need recomputing. A stale bit on a transform is set on every
    // transform below it too, so marking a subtree stops where it finds one already marked.
    enum : std::uint8_t {
        kPoseStale = 1,
        kMatrixStale = 2,
        kVersionStale = 4,
        kAllStale = kPoseStale | kMatrixStale | kVersionStale,
    };
    void MarkWorldStale();
    void RefreshPose() const;
    void RefreshMatrix() const;
    void RefreshWorldVersion() const;

    Vector3 localPosition_{0, 0, 0};
    Quaternion localRotation_ = Quaternion::identity;
    Vector3 localScale_{1, 1, 1};
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    std::uint64_t version_ = 0;

    mutable std::uint8_t stale_ = kAllStale;
    mutable Vector3 worldPosition_{0, 0, 0};
    mutable Quaternion worldRotation_ = Quaternion::identity;
    mutable Vector3 worldScale_{1, 1, 1};
    mutable std::uint64_t worldVersion_ = 0;
    mutable Matrix4x4 worldMatrix_;
};

}  // namespace engine

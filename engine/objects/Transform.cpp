/*
 * Stores local poses and derives world values from them on demand. Setters end in Touch, which
 * takes a new stamp, marks the subtree stale and then calls the subclass hook; the Refresh methods
 * later pull values down the parent chain. World setters convert their input into the parent's
 * space and go through the local setters. SetParent also moves ownership between scenes, since
 * children are held here only as plain pointers.
 */
#include "engine/objects/Transform.h"

#include "engine/objects/GameObject.h"
#include "engine/system/Log.h"
#include "engine/objects/Scene.h"

#include <algorithm>
#include <atomic>

namespace engine {

namespace {
// Stamps start at 1, so a transform that was never touched, at version 0, is older than any
// stamped one.
std::uint64_t NextStamp() {
    static std::uint64_t counter = 0;
    return ++counter;
}

// A scale of nearly zero gives 0 instead of infinity, so a flattened axis yields coordinate 0: (6,
// 4, 2) over scale (2, 0, 1) becomes (3, 0, 2).
float SafeInverse(float v) { return std::abs(v) < 1e-12f ? 0.0f : 1.0f / v; }
Vector3 InverseScale(const Vector3& v, const Vector3& s) {
    return {v.x * SafeInverse(s.x), v.y * SafeInverse(s.y), v.z * SafeInverse(s.z)};
}
}  // namespace

// Parent and children are not copied: the clone starts detached, with every cached value stale and
// a stamp of its own.
Transform::Transform(const Transform& other)
    : Component(other),
      localPosition_(other.localPosition_),
      localRotation_(other.localRotation_),
      localScale_(other.localScale_),
      version_(NextStamp()) {}

Transform::~Transform() = default;

std::unique_ptr<Transform> Transform::CloneTransform() const {
    return std::unique_ptr<Transform>(new Transform(*this));
}

void Transform::Touch() {
    version_ = NextStamp();
    // Must precede the hook, so that an override reading world values recomputes them instead of
    // getting old ones.
    MarkWorldStale();
    OnTransformChanged();
}

void Transform::MarkWorldStale() {
    stale_ = kAllStale;
    for (Transform* child : children_) {
        // Skipping is valid only for a fully stale child, whose descendants are then fully stale
        // too. A child with just some bits set must still be visited.
        if (child->stale_ != kAllStale) child->MarkWorldStale();
    }
}

void Transform::RefreshPose() const {
    if (!parent_) {
        worldPosition_ = localPosition_;
        worldRotation_ = localRotation_;
        worldScale_ = localScale_;
    } else {
        // This first read refreshes the ancestors as needed, which keeps the rule that a fresh
        // transform has no stale parent; the next two reads use the cache.
        const Vector3 parentPosition = parent_->position();
        const Quaternion parentRotation = parent_->rotation();
        const Vector3 parentScale = parent_->lossyScale();
        // Scale, then rotate, then translate. With an unrotated parent at (10, 0, 0) and scale 2,
        // local (1, 0, 0) lands at (12, 0, 0).
        worldPosition_ = parentPosition + parentRotation * Vector3::Scale(parentScale, localPosition_);
        worldRotation_ = parentRotation * localRotation_;
        worldScale_ = Vector3::Scale(parentScale, localScale_);
    }
    stale_ &= static_cast<std::uint8_t>(~kPoseStale);
}

void Transform::RefreshMatrix() const {
    const Matrix4x4 local = Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
    // The matrix product keeps the skew that a rotated, non-uniformly scaled parent causes, so it
    // can differ from TransformPoint, which works from lossyScale.
    worldMatrix_ = parent_ ? parent_->localToWorldMatrix() * local : local;
    stale_ &= static_cast<std::uint8_t>(~kMatrixStale);
}

void Transform::RefreshWorldVersion() const {
    // With the parent chain at 7 and this transform at 5 the result is 7. Joining an older chain
    // still raises the value, because SetParent stamps this transform anew.
    worldVersion_ = parent_ ? std::max(parent_->WorldVersion(), version_) : version_;
    stale_ &= static_cast<std::uint8_t>(~kVersionStale);
}

void Transform::SetLocalPosition(const Vector3& p) {
    localPosition_ = p;
    Touch();
}
void Transform::SetLocalRotation(const Quaternion& q) {
    // Normalising here stops rounding errors from building up over repeated rotations.
    localRotation_ = q.normalized();
    Touch();
}
void Transform::SetLocalScale(const Vector3& s) {
    localScale_ = s;
    Touch();
}

void Transform::SetPosition(const Vector3& p) {
    if (!parent_) {
        SetLocalPosition(p);
        return;
    }
    // Undoes RefreshPose in reverse order: for a parent at (10, 0, 0) with scale 2, world (12, 0,
    // 0) gives 2, then local 1.
    const Vector3 local = Quaternion::Inverse(parent_->rotation()) * (p - parent_->position());
    SetLocalPosition(InverseScale(local, parent_->lossyScale()));
}

void Transform::SetRotation(const Quaternion& q) {
    SetLocalRotation(parent_ ? Quaternion::Inverse(parent_->rotation()) * q : q);
}

void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
    SetPosition(p);
    SetRotation(q);
}

void Transform::SetForward(const Vector3& direction) {
    // A direction shorter than about 1e-6 has no usable heading, so the rotation is left alone.
    if (direction.sqrMagnitude() < 1e-12f) return;
    SetRotation(Quaternion::LookRotation(direction, Vector3::up));
}

Matrix4x4 Transform::worldToLocalMatrix() const { return localToWorldMatrix().inverse(); }

Vector3 Transform::TransformPoint(const Vector3& p) const {
    return position() + rotation() * Vector3::Scale(lossyScale(), p);
}

Vector3 Transform::InverseTransformPoint(const Vector3& p) const {
    return InverseScale(Quaternion::Inverse(rotation()) * (p - position()), lossyScale());
}

Vector3 Transform::InverseTransformDirection(const Vector3& d) const {
    return Quaternion::Inverse(rotation()) * d;
}

Vector3 Transform::TransformVector(const Vector3& v) const {
    return rotation() * Vector3::Scale(lossyScale(), v);
}

void Transform::Translate(const Vector3& delta, Space relativeTo) {
    // In Self space the delta is rotated but not scaled, so its length stays in world units.
    SetPosition(position() + (relativeTo == Space::Self ? TransformDirection(delta) : delta));
}

void Transform::Rotate(const Vector3& eulers, Space relativeTo) {
    const Quaternion q = Quaternion::Euler(eulers.x, eulers.y, eulers.z);
    if (relativeTo == Space::Self) {
        // Multiplying on the right turns about the object's own axes; the world branch multiplies
        // on the left to turn about world axes.
        SetLocalRotation(localRotation_ * q);
    } else {
        const Quaternion world = rotation();
        SetRotation(q * world);
    }
}

void Transform::RotateAround(const Vector3& point, const Vector3& axis, float angle) {
    const Quaternion q = Quaternion::AngleAxis(angle, axis);
    // Turns the offset from the point: half a turn about the y axis through the origin takes (1,
    // 0, 0) to (-1, 0, 0).
    SetPosition(point + q * (position() - point));
    SetRotation(q * rotation());
}

void Transform::LookAt(const Vector3& worldPosition, const Vector3& worldUp) {
    const Vector3 direction = worldPosition - position();
    if (direction.sqrMagnitude() < 1e-12f) return;
    SetRotation(Quaternion::LookRotation(direction, worldUp));
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return *t;
}

void Transform::ReserveChildren(std::size_t count) {
    // At capacity 4, a request for 5 reserves 8, so requests rising one at a time do not
    // reallocate each time.
    if (count > children_.capacity()) children_.reserve(std::max(count, 2 * children_.capacity()));
}

void Transform::RemoveChild(Transform* child) {
    children_.erase(std::remove(children_.begin(), children_.end(), child), children_.end());
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    // Walking up from the new parent also catches the transform itself. A cycle would make root
    // and the refresh recursion endless.
    for (Transform* t = newParent; t != nullptr; t = t->parent_) {
        if (t == this) {
            Log::Error("Cannot make {} a child of its own descendant", gameObject().ScenePath());
            return;
        }
    }
    // Read before the links change, because afterwards these would be computed from the new
    // parent.
    const Vector3 worldPos = position();
    const Quaternion worldRot = rotation();
    const Vector3 worldScale = lossyScale();
    if (parent_) parent_->RemoveChild(this);
    parent_ = newParent;
    if (parent_) parent_->children_.push_back(this);

    // Ownership follows the parent's scene.
    Scene* from = gameObject().scene();
    // Detaching to no parent keeps the object in its present scene.
    Scene* to = parent_ ? parent_->gameObject().scene() : from;
    if (from && to && from != to) {
        // Scene ownership is flat, so releasing only this object would leave its descendants owned
        // by the old scene.
        std::vector<Transform*> tree{this};
        for (std::size_t i = 0; i < tree.size(); ++i) {
            for (Transform* c : tree[i]->children_) tree.push_back(c);
        }
        for (Transform* t : tree) {
            if (auto owned = t->gameObject().scene()->Release(t->gameObject())) to->Adopt(std::move(owned));
        }
    }

    if (worldPositionStays) {
        // The fields are written directly so that the whole move costs one Touch. Without a
        // parent, the world values serve as the local ones.
        localPosition_ = worldPos;
        localRotation_ = worldRot;
        localScale_ = worldScale;
        if (parent_) {
            localPosition_ =
                InverseScale(Quaternion::Inverse(parent_->rotation()) * (worldPos - parent_->position()),
                             parent_->lossyScale());
            localRotation_ = Quaternion::Inverse(parent_->rotation()) * worldRot;
            localScale_ = InverseScale(worldScale, parent_->lossyScale());
        }
    }
    Touch();
    gameObject().RefreshActiveInHierarchy();
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) {
        Log::Error("Transform child out of bounds: {} of {} on {}", index, childCount(),
                   gameObject().ScenePath());
        return nullptr;
    }
    return children_[static_cast<std::size_t>(index)];
}

// An empty path returns this transform, and the first child with a matching name wins. For "a/b",
// the loop steps to child a, then searches its children for b.
Transform* Transform::Find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty()) {
        const auto slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (const Transform* c : current->children_) {
            if (c->gameObject().name == part) {
                next = c;
                break;
            }
        }
        if (!next) return nullptr;
        current = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Transform*>(current);
}

bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t != nullptr; t = t->parent_) {
        // The walk starts at this transform, so it counts as a child of itself.
        if (t == &ancestor) return true;
    }
    return false;
}

int Transform::GetSiblingIndex() const {
    // Roots have no parent list, so their index is their position among the scene's roots, or 0
    // when there is no scene.
    if (!parent_) {
        std::vector<GameObject*> roots;
        if (Scene* s = gameObject().scene()) s->GetRootGameObjects(roots);
        for (std::size_t i = 0; i < roots.size(); ++i) {
            if (&roots[i]->transform() == this) return static_cast<int>(i);
        }
        return 0;
    }
    const auto& siblings = parent_->children_;
    return static_cast<int>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    // The range is taken after removal: moving A to 2 in [A, B, C] leaves [B, C] and inserts at
    // the end. SetAsLastSibling passes 3 here and is clamped to 2.
    index = std::clamp(index, 0, static_cast<int>(siblings.size()));
    siblings.insert(siblings.begin() + index, this);
    Touch();
}

void Transform::SetAsLastSibling() {
    if (parent_) SetSiblingIndex(static_cast<int>(parent_->children_.size()));
}

// SetParent removes each child from this list, so the loop takes the last one until none remain
// instead of iterating over a changing vector.
void Transform::DetachChildren() {
    while (!children_.empty()) children_.back()->SetParent(nullptr, true);
}

}  // namespace engine

// Layout is pushed, not pulled: a change of a rectangle's size re-places its children at
// once, so world positions read between frames are always current.
#include "engine/ui/RectTransform.h"

#include "engine/objects/GameObject.h"

namespace engine {

// Turns anchors, pivot, anchored position and size delta into a local x and y, and keeps the two
// descriptions in step in both directions. The setters store a field and run ApplyLayout, which
// writes the local position and recurses into RectTransform children when the rectangle changed.
// OnTransformChanged goes the other way and folds outside moves into the anchored position, with
// applying_ separating the two cases. A copy takes the layout inputs but starts with no known
// parent and not laid out, so its first layout reaches its children.
RectTransform::RectTransform(const RectTransform& other)
    : Transform(other),
      anchorMin_(other.anchorMin_),
      anchorMax_(other.anchorMax_),
      pivot_(other.pivot_),
      anchoredPosition_(other.anchoredPosition_),
      sizeDelta_(other.sizeDelta_),
      knownLocalPosition_(other.localPosition()) {}

std::unique_ptr<Transform> RectTransform::CloneTransform() const {
    return std::unique_ptr<Transform>(new RectTransform(*this));
}

void RectTransform::SetAnchorMin(const Vector2& v) {
    anchorMin_ = v;
    ApplyLayout();
}
void RectTransform::SetAnchorMax(const Vector2& v) {
    anchorMax_ = v;
    ApplyLayout();
}
void RectTransform::SetAnchors(const Vector2& min, const Vector2& max) {
    anchorMin_ = min;
    anchorMax_ = max;
    ApplyLayout();
}
void RectTransform::SetPivot(const Vector2& v) {
    pivot_ = v;
    ApplyLayout();
}
void RectTransform::SetAnchoredPosition(const Vector2& v) {
    anchoredPosition_ = v;
    ApplyLayout();
}
void RectTransform::SetSizeDelta(const Vector2& v) {
    sizeDelta_ = v;
    ApplyLayout();
}

Vector2 RectTransform::offsetMin() const {
    return anchoredPosition_ - sizeDelta_ * pivot_;
}
Vector2 RectTransform::offsetMax() const {
    return anchoredPosition_ + sizeDelta_ * (Vector2::one - pivot_);
}

// Moves the lower-left corner while the upper-right stays put. With pivot 0.5, anchored position 0
// and size delta 100 the offsets are -50 and 50; setting the minimum to -30 gives change 20, size
// delta 80 and anchored position 10, so the maximum is still 10 + 40 = 50.
void RectTransform::SetOffsetMin(const Vector2& v) {
    const Vector2 change = v - offsetMin();
    sizeDelta_ -= change;
    anchoredPosition_ += change * (Vector2::one - pivot_);
    ApplyLayout();
}

void RectTransform::SetOffsetMax(const Vector2& v) {
    const Vector2 change = v - offsetMax();
    sizeDelta_ += change;
    anchoredPosition_ += change * pivot_;
    ApplyLayout();
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    const int i = axis == Axis::Horizontal ? 0 : 1;
    const float parentSize = ParentRect().size()[i];
    // Takes off the part the anchors already span: for size 500 in a parent 800 wide with anchors
    // 0.25 and 0.75, the delta is 500 - 400 = 100.
    sizeDelta_[i] = size - parentSize * (anchorMax_[i] - anchorMin_[i]);
    ApplyLayout();
}

Rect RectTransform::ParentRect() const {
    if (const auto* p = dynamic_cast<const RectTransform*>(parent())) return p->rect();
    return {};
}

// Computed afresh through the chain of RectTransform parents, so it needs no earlier layout. A
// parent width of 800, anchors 0 and 1, delta -20 and pivot 0.5 give width 780 and x -390.
Rect RectTransform::rect() const {
    const Vector2 parentSize = ParentRect().size();
    const Vector2 size = parentSize * (anchorMax_ - anchorMin_) + sizeDelta_;
    return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

Vector2 RectTransform::AnchorReference() const {
    const Rect parentRect = ParentRect();
    // The pivot picks the point between the two anchors, so stretched anchors 0 and 1 with pivot
    // 0.5 refer to the middle of the parent.
    return parentRect.min() + parentRect.size() * (anchorMin_ + (anchorMax_ - anchorMin_) * pivot_);
}

void RectTransform::GetLocalCorners(Vector3 corners[4]) const {
    const Rect r = rect();
    corners[0] = {r.xMin(), r.yMin(), 0.0f};
    corners[1] = {r.xMin(), r.yMax(), 0.0f};
    corners[2] = {r.xMax(), r.yMax(), 0.0f};
    corners[3] = {r.xMax(), r.yMin(), 0.0f};
}

void RectTransform::GetWorldCorners(Vector3 corners[4]) const {
    GetLocalCorners(corners);
    for (int i = 0; i < 4; ++i) corners[i] = TransformPoint(corners[i]);
}

void RectTransform::ApplyLayout(bool forceChildren) {
    if (applying_) return;
    applying_ = true;
    const Vector2 target = AnchorReference() + anchoredPosition_;
    Vector3 local = localPosition();
    // Only x and y belong to the layout; z keeps its value, and an unchanged position is not
    // written again.
    if (local.x != target.x || local.y != target.y) {
        local.x = target.x;
        local.y = target.y;
        SetLocalPosition(local);
    }
    // Recorded while applying_ is still set, so the next OnTransformChanged measures from this
    // result and does not take it for an outside move.
    knownParent_ = parent();
    knownLocalPosition_ = localPosition();
    applying_ = false;

    // Children depend only on this rectangle's size and pivot, not on where it sits.
    const Rect now = rect();
    const bool rectChanged = !laidOut_ || now != lastRect_;
    lastRect_ = now;
    laidOut_ = true;
    if (!rectChanged && !forceChildren) return;
    for (Transform* child : children()) {
        if (auto* rt = dynamic_cast<RectTransform*>(child)) rt->ApplyLayout(forceChildren);
    }
}

void RectTransform::OnTransformChanged() {
    if (applying_) return;
    if (parent() != knownParent_) {
        // A new parent keeps the anchored position, as an element created under it would.
        ApplyLayout();
        return;
    }
    const Vector3 local = localPosition();
    if (local.x != knownLocalPosition_.x || local.y != knownLocalPosition_.y) {
        // Someone moved the Transform itself (a tween, SetPosition): follow it.
        anchoredPosition_ +=
            Vector2(local.x - knownLocalPosition_.x, local.y - knownLocalPosition_.y);
    }
    knownLocalPosition_ = local;
}

}  // namespace engine

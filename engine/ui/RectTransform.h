// The transform of a UI element: a rectangle placed relative to its parent's rectangle by
// anchors, a pivot, an anchored position and a size delta. The rectangle drives the
// Transform's local x and y; moving the Transform directly moves the anchored position.
#pragma once

#include <memory>

#include "engine/camera/Rect.h"
#include "engine/objects/Transform.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

class RectTransform : public Transform {
public:
    enum class Axis { Horizontal, Vertical };

    RectTransform() = default;

    /// Anchors are fractions of the parent's rectangle (0,0 bottom-left, 1,1 top-right).
    Vector2 anchorMin() const { return anchorMin_; }
    void SetAnchorMin(const Vector2& v);
    Vector2 anchorMax() const { return anchorMax_; }
    void SetAnchorMax(const Vector2& v);
    void SetAnchors(const Vector2& min, const Vector2& max);
    /// The fixed point of the rectangle, as a fraction of its own size.
    Vector2 pivot() const { return pivot_; }
    void SetPivot(const Vector2& v);
    /// The pivot's offset from the anchor reference point, in the parent's units.
    Vector2 anchoredPosition() const { return anchoredPosition_; }
    void SetAnchoredPosition(const Vector2& v);
    /// The size beyond what the anchors span: the plain size when both anchors coincide.
    Vector2 sizeDelta() const { return sizeDelta_; }
    void SetSizeDelta(const Vector2& v);
    /// Lower-left and upper-right corners relative to their anchors.
    Vector2 offsetMin() const;
    void SetOffsetMin(const Vector2& v);
    Vector2 offsetMax() const;
    void SetOffsetMax(const Vector2& v);
    /// Changes sizeDelta so the rectangle has `size` along the axis with the current anchors.
    void SetSizeWithCurrentAnchors(Axis axis, float size);

    /// The rectangle in this transform's own space (its pivot at the origin).
    Rect rect() const;
    /// Corners in local space: bottom-left, top-left, top-right, bottom-right.
    void GetLocalCorners(Vector3 corners[4]) const;
    /// The same corners in world space (screen pixels for an overlay canvas).
    void GetWorldCorners(Vector3 corners[4]) const;

    /// Recomputes the local position from the anchors (and the children's); the setters
    /// do this already. Canvases call it after the screen changes size.
    void ForceUpdateRectTransforms() { ApplyLayout(true); }

    std::unique_ptr<Transform> CloneTransform() const override;
    std::string TypeName() const override { return "RectTransform"; }

protected:
    RectTransform(const RectTransform& other);
    void OnTransformChanged() override;

private:
    Rect ParentRect() const;
    Vector2 AnchorReference() const;
    void ApplyLayout(bool forceChildren = false);

    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 pivot_{0.5f, 0.5f};
    Vector2 anchoredPosition_;
    Vector2 sizeDelta_{100.0f, 100.0f};

    // What the last layout produced, to tell our own moves from outside ones.
    const Transform* knownParent_ = nullptr;
    Vector3 knownLocalPosition_;
    Rect lastRect_;
    bool laidOut_ = false;
    bool applying_ = false;
};

}  // namespace engine

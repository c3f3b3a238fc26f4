// Slider value rules and the fill/handle layout that shows them.
#include "engine/ui/Slider.h"

#include <cmath>

#include "engine/objects/GameObject.h"
#include "engine/math/Mathf.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

namespace engine {

// Keeps a value inside its range and shows it by moving the anchors of the fill and handle. Code
// and pointer input both end in Set, which clamps, stores, redraws and then notifies. Pointer
// input first becomes a fraction of the track, then a value through SetNormalizedValue.
void Slider::OnEnable() {
    Selectable::OnEnable();
    UpdateVisuals();
}

void Slider::SetMinValue(float v) {
    minValue_ = v;
    Set(value_, true);
    UpdateVisuals();
}

void Slider::SetMaxValue(float v) {
    maxValue_ = v;
    Set(value_, true);
    // Needed even when Set finds no change: a value of 5 stays 5 when the maximum goes from 10 to
    // 20, but its fraction drops from 0.5 to 0.25.
    UpdateVisuals();
}

void Slider::SetWholeNumbers(bool v) {
    wholeNumbers_ = v;
    Set(value_, true);
    UpdateVisuals();
}

float Slider::ClampValue(float v) const {
    // Ordering the bounds lets the minimum exceed the maximum, which makes the slider run
    // backwards. NaN and infinities become the lower bound.
    const float lo = Mathf::Min(minValue_, maxValue_);
    const float hi = Mathf::Max(minValue_, maxValue_);
    if (!Mathf::IsFinite(v)) v = lo;
    v = Mathf::Clamp(v, lo, hi);
    if (wholeNumbers_) v = std::round(v);
    return v;
}

void Slider::Set(float v, bool notify) {
    const float next = ClampValue(v);
    if (next == value_) return;
    value_ = next;
    // The value is stored and drawn before listeners run, so they read the new state.
    UpdateVisuals();
    if (notify) onValueChanged.Invoke(value_);
}

float Slider::normalizedValue() const {
    // An empty range would divide by zero below.
    if (maxValue_ == minValue_) return 0.0f;
    return Mathf::Clamp01((value_ - minValue_) / (maxValue_ - minValue_));
}

void Slider::SetNormalizedValue(float t) {
    SetValue(Mathf::LerpUnclamped(minValue_, maxValue_, Mathf::Clamp01(t)));
}

void Slider::UpdateVisuals() {
    const float n = normalizedValue();
    const bool vertical =
        direction == Direction::BottomToTop || direction == Direction::TopToBottom;
    const bool reversed =
        direction == Direction::RightToLeft || direction == Direction::TopToBottom;
    const int axis = vertical ? 1 : 0;
    if (RectTransform* fill = fillRect.Get()) {
        Vector2 min = Vector2::zero;
        Vector2 max = Vector2::one;
        if (reversed) {
            // A reversed fill grows from the far end: at n 0.25 it spans 0.75 to 1.
            min[axis] = 1.0f - n;
        } else {
            max[axis] = n;
        }
        fill->SetAnchors(min, max);
    }
    if (RectTransform* handle = handleRect.Get()) {
        Vector2 min = Vector2::zero;
        Vector2 max = Vector2::one;
        // Both anchors meet at the value, so the handle's length along the axis comes from its
        // size delta alone.
        min[axis] = max[axis] = reversed ? 1.0f - n : n;
        handle->SetAnchors(min, max);
    }
}

void Slider::SetFromPointer(const PointerEventData& eventData) {
    const RectTransform* area = nullptr;
    if (const RectTransform* h = handleRect.Get()) area = dynamic_cast<RectTransform*>(h->parent());
    if (!area) {
        if (const RectTransform* f = fillRect.Get())
            area = dynamic_cast<RectTransform*>(f->parent());
    }
    if (!area) area = dynamic_cast<RectTransform*>(&transform());
    if (!area) return;
    Vector2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(*area, eventData.position,
                                                                  nullptr, local)) {
        return;
    }
    const Rect r = area->rect();
    const bool vertical =
        direction == Direction::BottomToTop || direction == Direction::TopToBottom;
    const bool reversed =
        direction == Direction::RightToLeft || direction == Direction::TopToBottom;
    const float extent = vertical ? r.height : r.width;
    if (extent <= 0.0f) return;
    // Measured from the low edge, because local coordinates start at the pivot. In a 200 wide area
    // with pivot 0.5, local x 50 gives (50 + 100) / 200 = 0.75, or 0.25 once reversed.
    float t = vertical ? (local.y - r.yMin()) / extent : (local.x - r.xMin()) / extent;
    t = Mathf::Clamp01(t);
    SetNormalizedValue(reversed ? 1.0f - t : t);
}

void Slider::OnPointerDown(PointerEventData& eventData) {
    // The base runs first, so the press is recorded before listeners hear of a new value.
    Selectable::OnPointerDown(eventData);
    if (IsInteractable()) SetFromPointer(eventData);
}

void Slider::OnDrag(PointerEventData& eventData) {
    if (IsInteractable()) SetFromPointer(eventData);
}

}  // namespace engine

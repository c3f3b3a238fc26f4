// Stick input is measured in the base's own rectangle, so it is independent of the
// canvas scale and of where the base sits on screen.
#include "engine/ui/controls/Joystick.h"

#include "engine/objects/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

namespace engine {

// One pointer's events become a direction vector and a handle position. A press claims the stick
// by storing its pointer id, drags with that id go through Track, and lifting that pointer or
// disabling the component goes through Release, which clears both the id and the input. A copy
// takes the settings and the base and handle references but not the current press, so it starts
// unheld.
Joystick::Joystick(const Joystick& other)
    : Component(other),
      IPointerDownHandler(other),
      IDragHandler(other),
      IPointerUpHandler(other),
      joystickType(other.joystickType),
      axisOptions(other.axisOptions),
      handleRange(other.handleRange),
      deadZone(other.deadZone),
      background(other.background),
      handle(other.handle) {}

void Joystick::Start() {
    if (joystickType == JoystickType::Floating) {
        if (RectTransform* bg = background.Get()) bg->gameObject().SetActive(false);
    }
}

void Joystick::OnPointerDown(PointerEventData& eventData) {
    if (isHeld()) return;  // a second finger on the stick is ignored
    pointerId_ = eventData.pointerId;
    if (joystickType == JoystickType::Floating) {
        if (RectTransform* bg = background.Get()) {
            Vector3 world;
            if (RectTransformUtility::ScreenPointToWorldPointInRectangle(*bg, eventData.position,
                                                                         nullptr, world)) {
                // Moved before Track runs, so the deflection is measured from the base's new
                // place.
                bg->SetPosition(world);
            }
            bg->gameObject().SetActive(true);
        }
    }
    Track(eventData.position);
}

void Joystick::OnDrag(PointerEventData& eventData) {
    if (eventData.pointerId != pointerId_) return;
    Track(eventData.position);
}

void Joystick::OnPointerUp(PointerEventData& eventData) {
    if (eventData.pointerId != pointerId_) return;
    Release();
}

void Joystick::OnDisable() {
    if (isHeld() || input_ != Vector2::zero) Release();
}

void Joystick::Release() {
    pointerId_ = kNone;
    input_ = Vector2::zero;
    if (RectTransform* h = handle.Get()) h->SetAnchoredPosition(Vector2::zero);
    if (joystickType == JoystickType::Floating) {
        if (RectTransform* bg = background.Get()) bg->gameObject().SetActive(false);
    }
}

void Joystick::Track(const Vector2& screenPoint) {
    RectTransform* bg = background.Get();
    if (!bg) bg = dynamic_cast<RectTransform*>(&transform());
    if (!bg) return;
    Vector2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(*bg, screenPoint, nullptr,
                                                                  local)) {
        return;
    }
    const Rect r = bg->rect();
    const Vector2 radius = r.size() * 0.5f;
    Vector2 v = local - r.center();
    // The offset from the centre is divided by half the size on each axis: 50 to the right on a
    // base 200 wide gives 50 / 100 = 0.5. An axis of zero size reads 0 instead of dividing by
    // zero.
    v.x = radius.x > 0.0f ? v.x / radius.x : 0.0f;
    v.y = radius.y > 0.0f ? v.y / radius.y : 0.0f;
    // Dropping the unused axis before the length is taken keeps sideways drift out of the dead
    // zone test and the clamp.
    if (axisOptions == AxisOptions::Horizontal) v.y = 0.0f;
    if (axisOptions == AxisOptions::Vertical) v.x = 0.0f;
    const float magnitude = v.magnitude();
    if (magnitude < deadZone) {
        v = Vector2::zero;
    } else if (magnitude > 1.0f) {
        // Scaling to length 1 keeps the direction: (3, 4) has length 5 and becomes (0.6, 0.8).
        v = v / magnitude;
    }
    input_ = v;
    if (RectTransform* h = handle.Get()) h->SetAnchoredPosition(v * radius * handleRange);
}

}  // namespace engine

// Press/release/toggle logic of the control buttons.
#include "engine/ui/controls/OnScreenButton.h"

namespace engine {

// Pointer events drive one pressed state, and SetState raises the events only when it changes. The
// first finger down owns the button until it lifts or the component is disabled.
OnScreenButton::OnScreenButton(const OnScreenButton& other)
    : Component(other),
      IPointerDownHandler(other),
      IPointerUpHandler(other),
      toggleMode(other.toggleMode),
      interactable(other.interactable),
      onPress(other.onPress),
      onRelease(other.onRelease),
      onToggle(other.onToggle) {}

void OnScreenButton::SetState(bool on) {
    if (pressed_ == on) return;
    // Stored before the events fire, so a listener that reads pressed() sees the new state.
    pressed_ = on;
    if (on) {
        onPress.Invoke();
    } else {
        onRelease.Invoke();
    }
    onToggle.Invoke(on);
}

void OnScreenButton::SetToggleState(bool on) {
    SetState(on);
}

void OnScreenButton::OnPointerDown(PointerEventData& eventData) {
    if (!interactable || pointerId_ != kNone) return;
    pointerId_ = eventData.pointerId;
    SetState(toggleMode ? !pressed_ : true);
}

void OnScreenButton::OnPointerUp(PointerEventData& eventData) {
    if (eventData.pointerId != pointerId_) return;
    pointerId_ = kNone;
    if (!toggleMode) SetState(false);
}

void OnScreenButton::OnDisable() {
    // Cleared in toggle mode too, or a release that never arrives would block later presses.
    pointerId_ = kNone;
    if (!toggleMode) SetState(false);
}

}  // namespace engine

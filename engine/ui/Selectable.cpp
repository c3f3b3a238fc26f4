// Pressed/disabled tinting shared by Button and Slider.
#include "engine/ui/Selectable.h"

#include "engine/objects/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace engine {

// Tracks which pointer holds the widget and shows its state as a tint. Each state change ends in
// RefreshTint, which derives the colour from the current flags instead of storing it. A copy keeps
// the settings but not the press, since pressedBy_ stays at kNone.
Selectable::Selectable(const Selectable& other)
    : Component(other),
      IPointerDownHandler(other),
      IPointerUpHandler(other),
      targetGraphic(other.targetGraphic),
      colors(other.colors),
      interactable_(other.interactable_) {}

void Selectable::Awake() {
    if (targetGraphic.IsEmpty()) targetGraphic = GetComponent<Graphic>();
}

void Selectable::OnEnable() {
    RefreshTint();
}

void Selectable::OnDisable() {
    // A release may not arrive while disabled, so the press is dropped here.
    pressedBy_ = kNone;
    RefreshTint();
}

void Selectable::SetInteractable(bool value) {
    if (interactable_ == value) return;
    interactable_ = value;
    if (!value) pressedBy_ = kNone;
    RefreshTint();
}

bool Selectable::IsInteractable() const {
    return interactable_ && isActiveAndEnabled() &&
           CanvasGroup::GroupsAllowInteraction(transform());
}

void Selectable::OnPointerDown(PointerEventData& eventData) {
    // The first pointer keeps the press until it is released; later ones are ignored.
    if (!IsInteractable() || isPressed()) return;
    pressedBy_ = eventData.pointerId;
    RefreshTint();
}

void Selectable::OnPointerUp(PointerEventData& eventData) {
    if (pressedBy_ != eventData.pointerId) return;
    pressedBy_ = kNone;
    RefreshTint();
}

void Selectable::RefreshTint() {
    Graphic* g = targetGraphic.Get();
    if (!g) return;
    // Tested before the pressed state, so a locked widget shows disabled even while held.
    if (!IsInteractable()) {
        g->SetTint(colors.disabledColor);
    } else if (isPressed()) {
        g->SetTint(colors.pressedColor);
    } else {
        g->SetTint(colors.normalColor);
    }
}

}  // namespace engine

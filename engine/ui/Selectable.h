// Base of the interactive widgets: the interactable switch, the pressed state, and the
// colour tint it shows on its target graphic for normal, pressed and disabled.
#pragma once

#include "engine/math/Color.h"
#include "engine/objects/Component.h"
#include "engine/objects/Object.h"
#include "engine/ui/EventInterfaces.h"

namespace engine {

class Graphic;

struct ColorBlock {
    Color normalColor = Color::white;
    Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
};

class Selectable : public Component, public IPointerDownHandler, public IPointerUpHandler {
public:
    /// The graphic that shows the tint; the Graphic on the same object when not set.
    Handle<Graphic> targetGraphic;
    ColorBlock colors;

    bool interactable() const { return interactable_; }
    void SetInteractable(bool value);
    /// Interactable, enabled and not locked by a CanvasGroup above.
    bool IsInteractable() const;
    /// Held by a pointer that pressed it while it was interactable.
    bool isPressed() const { return pressedBy_ != kNone; }

    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;

    /// Re-applies the tint; call after changing a CanvasGroup's interactable above.
    void RefreshTint();

protected:
    Selectable() = default;
    Selectable(const Selectable& other);
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    static constexpr int kNone = -1000;
    int pressedBy_ = kNone;
    bool interactable_ = true;
};

}  // namespace engine

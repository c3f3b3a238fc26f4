// An on-screen control button (sprint, jump, crouch, fire): press and release events
// for held buttons, or a toggle that flips on each press.
#pragma once

#include "engine/objects/Component.h"
#include "engine/ui/EventInterfaces.h"
#include "engine/ui/UIEvent.h"

namespace engine {

class OnScreenButton : public Component, public IPointerDownHandler, public IPointerUpHandler {
public:
    OnScreenButton() = default;
    OnScreenButton(const OnScreenButton& other);

    /// Toggle mode: each press flips the state; a press that turns it on raises
    /// onPress, one that turns it off raises onRelease; lifting the finger does nothing.
    bool toggleMode = false;
    bool interactable = true;

    UIEvent<> onPress;
    UIEvent<> onRelease;
    /// Every change of the state, with the new state (both modes).
    UIEvent<bool> onToggle;

    /// Held (normal mode) or on (toggle mode).
    bool pressed() const { return pressed_; }
    /// Sets a toggle's state from code, raising the events when it changes.
    void SetToggleState(bool on);

    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;

    std::string TypeName() const override { return "OnScreenButton"; }

protected:
    /// A held button that is hidden or disabled releases, so no input stays stuck on.
    void OnDisable() override;

private:
    static constexpr int kNone = -1000;
    void SetState(bool on);
    bool pressed_ = false;
    int pointerId_ = kNone;
};

}  // namespace engine

// How an on-screen control shows its state: lit while a finger holds it, gold while a toggle is
// on, dimmed while it is locked. It reads the control's state each frame, so any source of a
// press (a finger, a key, the tutorial) looks the same.
#pragma once

#include <string>

#include "engine/math/Color.h"
#include "engine/objects/Component.h"
#include "engine/objects/Object.h"

namespace engine {
class Image;
class OnScreenButton;
class Selectable;
}  // namespace engine

namespace game {

class EnergyButtonHandler;

class ControlLook : public engine::Component {
public:
    enum class State { Normal, Pressed, Toggled, Locked };

    /// The disc behind the icon; it takes the state's colour.
    engine::Handle<engine::Image> background;
    /// The icon; it shrinks a little while pressed and fades while locked.
    engine::Handle<engine::Image> icon;
    /// Where the state comes from: an on-screen button, or the hand button's energy handler
    /// with the button it locks.
    engine::Handle<engine::OnScreenButton> button;
    engine::Handle<EnergyButtonHandler> energy;
    engine::Handle<engine::Selectable> lock;

    engine::Color normalColor{0.06f, 0.08f, 0.12f, 0.55f};
    engine::Color pressedColor{0.95f, 0.95f, 1.0f, 0.75f};
    engine::Color toggledColor{0.95f, 0.7f, 0.1f, 0.85f};
    engine::Color lockedColor{0.2f, 0.2f, 0.2f, 0.45f};
    float pressedIconScale = 0.86f;

    State state() const;

    std::string TypeName() const override { return "ControlLook"; }

protected:
    void LateUpdate() override;
};

}  // namespace game

// Applies the look after the frame's input and updates, so a press shows in the same frame.
#include "game/hud/ControlLook.h"

#include "engine/objects/GameObject.h"
#include "engine/objects/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/controls/OnScreenButton.h"
#include "game/hud/EnergyButtonHandler.h"

namespace game {

ControlLook::State ControlLook::state() const {
    if (const engine::Selectable* selectable = lock.Get(); selectable && !selectable->interactable())
        return State::Locked;
    if (const engine::OnScreenButton* b = button.Get()) {
        if (!b->interactable) return State::Locked;
        if (b->pressed()) return b->toggleMode ? State::Toggled : State::Pressed;
    }
    if (const EnergyButtonHandler* e = energy.Get(); e && (e->isHeld() || e->isBeamActive()))
        return State::Pressed;
    return State::Normal;
}

void ControlLook::LateUpdate() {
    const State s = state();
    if (engine::Image* bg = background.Get()) {
        switch (s) {
            case State::Normal: bg->color = normalColor; break;
            case State::Pressed: bg->color = pressedColor; break;
            case State::Toggled: bg->color = toggledColor; break;
            case State::Locked: bg->color = lockedColor; break;
        }
    }
    if (engine::Image* i = icon.Get()) {
        const float scale = s == State::Pressed ? pressedIconScale : 1.0f;
        const engine::Vector3 now = i->transform().localScale();
        if (now.x != scale || now.y != scale || now.z != 1.0f) {
            i->transform().SetLocalScale({scale, scale, 1.0f});
        }
        engine::Color c = i->color;
        c.a = s == State::Locked ? 0.4f : 1.0f;
        i->color = c;
    }
}

}  // namespace game

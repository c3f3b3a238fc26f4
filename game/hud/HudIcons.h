// The HUD's icons, drawn in code: each is a few smooth shapes (discs, rings, strokes, boxes,
// triangles) painted white on a transparent square, so an image's colour tints it.
#pragma once

#include <memory>

#include "engine/content/Sprite.h"

namespace game::hud {

enum class HudIcon {
    Disc,        // a filled circle: button backgrounds, the stick
    Ring,        // a thick ring: the energy meter, the stick's base
    Jump,
    Sprint,
    Crouch,
    Interact,
    Hand,
    Beam,
    Fire,
    BagClosed,
    BagOpen,
    Deposit,
    Pause,
    Look,
    Player,      // the mini-map's player arrow
};

inline constexpr int kHudIconCount = static_cast<int>(HudIcon::Player) + 1;

/// The icon's sprite, painted on first use and shared from then on. Never null.
std::shared_ptr<const engine::Sprite> GetHudIcon(HudIcon icon);

/// The sprite's name, also the object name prefix of icons placed by the HUD.
const char* HudIconName(HudIcon icon);

}  // namespace game::hud

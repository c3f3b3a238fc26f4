// The game's icons, drawn in code: each is a few smooth shapes (discs, rings, strokes, boxes,
// triangles) painted white on a transparent square, so an image's or sprite's colour tints it.
// The HUD, the menus and result screens and the enemies' awareness marks all take them from here.
#pragma once

#include <memory>
#include <string_view>

#include "engine/content/Sprite.h"

namespace game::art {

enum class Icon {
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
    Coin,
    Cash,
    Question,    // an enemy that is alert or searching
    Exclamation, // an enemy that chases or attacks
    Star,
    Heart,
    Footsteps,   // quiet steps: the hearing power-up
    Bullets,
    Play,
    Retry,
    Home,
    Settings,
    Close,
    Video,       // a rewarded advertisement
    Trophy,
    Skull,
    Lock,
};

inline constexpr int kIconCount = static_cast<int>(Icon::Lock) + 1;

/// The icon's sprite, painted (all of them, on the first call) and shared from then on. Never
/// null. Every icon but the disc and the ring also sits in one shared atlas (`Sprite::atlas`).
std::shared_ptr<const engine::Sprite> GetIcon(Icon icon);

/// The icon called `name` (its IconName, e.g. "Coin"), or null when there is none.
std::shared_ptr<const engine::Sprite> GetIcon(std::string_view name);

/// The sprite's name, also the object name suffix of icons placed by the HUD.
const char* IconName(Icon icon);

}  // namespace game::art

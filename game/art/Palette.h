// The colours every screen and panel share, so a menu, a result screen and the HUD read as one
// game. Screen-specific tints stay beside the screen that uses them.
#pragma once

#include "engine/math/Color.h"

namespace game::art::palette {

inline constexpr engine::Color kGold{1.0f, 0.78f, 0.15f, 1.0f};
inline constexpr engine::Color kGreen{0.2f, 0.65f, 0.3f, 1.0f};
inline constexpr engine::Color kBlue{0.22f, 0.42f, 0.75f, 1.0f};
inline constexpr engine::Color kGrey{0.32f, 0.34f, 0.42f, 1.0f};

}  // namespace game::art::palette

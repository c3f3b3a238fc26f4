// A fingerprint of what a run's outcome depends on: the player's pose and health, the enemies'
// poses, health and states, the loot's poses and whereabouts, the level cash, score and coin
// balance, and the game manager's phase. Two runs that agree on it frame by frame played alike.
#pragma once

#include <cstdint>

namespace game::bot {

/// Hashes the live scene. Floats are taken bit for bit, objects in the scene's own order, so a
/// difference anywhere in the simulation shows in the next hash.
std::uint32_t HashGameState();

}  // namespace game::bot

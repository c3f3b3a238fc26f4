// The AI overlay a developer turns on with F1 in a level: each enemy's detection volume, hearing
// radius, sight ray to the player, path and state name, drawn through engine::DebugOverlay.
#pragma once

namespace game {

/// Registers the overlay's drawer (once).
void RegisterAiDebugOverlay();

}  // namespace game

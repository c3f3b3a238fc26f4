// Everything the game registers with the engine before its first scene: asset types,
// the shipped content, the behaviours of level objects, the cross-subsystem event wiring
// and the game's scenes. Front ends, tests and benchmarks share it.
#pragma once

namespace game {

struct GameOptions {
    /// No window and nobody to answer dialogs: consent forms answer "no" at once.
    bool headless = false;
};

/// Idempotent: registering twice changes nothing.
void RegisterGame(const GameOptions& options = {});

}  // namespace game

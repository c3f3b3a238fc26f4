// The "Gameplay" scene: game manager, level manager, the player (a capsule with the camera),
// the HUD root and the six levels, each built from its file only when it is played.
#pragma once

#include <memory>
#include <vector>

#include "engine/content/JsonFields.h"
#include "game/levels/LevelFile.h"

namespace engine {
class Scene;
}

namespace game::levels {

class GameplayScene {
public:
    static constexpr const char* Name = "Gameplay";
    /// Its build index: SceneName::Gameplay.
    static constexpr int BuildIndex = 1;
    /// Shipped levels: content/levels/level0.json … level5.json.
    static constexpr int LevelCount = 6;

    /// Registers the scene with the scene manager (call before loading a scene).
    static void Register();
    /// Creates the scene's objects into the active scene.
    static void Build(engine::Scene& scene);

    /// Reads the shipped level files. A file with errors (logged, one line each) gives a null
    /// entry: its level exists but stays empty, and the others still load.
    static std::vector<std::shared_ptr<const LevelFile>> ReadShippedLevels(
        engine::ContentErrors& errors);
};

}  // namespace game::levels

// Turns a level file into scene objects under a level's root and bakes its navmesh.
#pragma once

#include "game/levels/LevelFile.h"

namespace game {
class LevelData;
}

namespace game::levels {

class LevelBuilder {
public:
    /// Builds every object of `level` under `data`'s object and fills `data`'s start points
    /// and enemies. Objects are assembled under an inactive holder and switched on together,
    /// so components see their references filled in when they are enabled. Then bakes the
    /// navmesh (the one navmesh there is) from the level's static colliders.
    static void Build(const LevelFile& level, LevelData& data);

    /// Names of the groups under a built level's holder.
    static constexpr const char* ContentName = "Content";
    static constexpr const char* EnemiesName = "Enimies";
    static constexpr const char* WayPointsName = "WayPoints";
    static constexpr const char* PatrolPointsName = "PatrolPoints";
    static constexpr const char* EnemySpawnPointsName = "EnemySpawnPoints";
    static constexpr const char* GhostPointsName = "GhostPoints";
};

}  // namespace game::levels

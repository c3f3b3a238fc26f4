// Brings every enemy that dies or vanishes back after its respawn delay, at the spawn point
// farthest from the player, so a level never runs out of enemies.
#pragma once

#include <string>
#include <vector>

#include "engine/objects/Component.h"
#include "engine/objects/Object.h"
#include "engine/objects/Routine.h"
#include "engine/objects/Transform.h"

namespace game {

class Enemy;

class EnemyRespawner : public engine::Component {
public:
    /// "Assign your enemy spawn points here in the inspector."
    std::vector<engine::Handle<engine::Transform>> spawnPoints;
    /// The player's transform, taken from the event hub at start.
    engine::Handle<engine::Transform> player;

    /// Listener of DieState::OnEnemyDied: starts RespawnTheEnemy on this respawner.
    void HandleRespawn(engine::GameObject* obj, Enemy* enemy);
    /// Waits the enemy's respawn delay, then moves `obj` (rotation kept) to the spawn point
    /// farthest from where the player is then and activates it.
    engine::Routine RespawnTheEnemy(engine::Handle<engine::GameObject> obj,
                                    engine::Handle<Enemy> enemy);
    /// The spawn point farthest from the player (ties: the one listed first); this object's
    /// own transform, with a warning, when there are none.
    engine::Transform* GetFarthestSpawnPoint();

    std::string TypeName() const override { return "EnemyRespawner"; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
};

}  // namespace game

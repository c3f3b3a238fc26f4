// Level root: start-point choice and player placement.
#include "game/levels/LevelData.h"

#include "engine/objects/GameObject.h"
#include "engine/physics/Physics.h"
#include "engine/system/Log.h"
#include "engine/math/Random.h"
#include "game/core/GameEvents.h"
#include "game/levels/LevelBuilder.h"
#include "game/levels/StartEndPoint.h"

namespace game {

// Starts a level in a fixed order: build its objects if a file is set, reduce the start points to
// one, place the player there, then wake the enemies. The chosen spawn point and the player are
// remembered, and the per-frame check uses both to return a fallen player. Until both are known
// that check does nothing.
bool LevelData::BuildFromFile() {
    if (built_) return true;
    if (!levelFile) return false;
    // Set before building, so a call made meanwhile returns at once instead of building twice.
    built_ = true;
    levels::LevelBuilder::Build(*levelFile, *this);
    return true;
}

void LevelData::InitializeData() {
    // The result is ignored because false is normal for a level assembled in code.
    BuildFromFile();
    ActivateStartPoint();
    if (engine::GameObject* e = enimies.Get()) e->SetActive(true);
}

void LevelData::ActivateStartPoint() {
    // A level from a broken file has no start points; say so rather than index nothing.
    if (startPoints.empty()) {
        engine::Log::Error("LevelData on " + gameObject().name + " has no start points!");
        return;
    }
    const int count = static_cast<int>(startPoints.size());
    int index = testMode ? testIndex : engine::Random::Range(0, count);
    if (index < 0 || index >= count) {
        engine::Log::Warning("LevelData on {}: test index {} is outside 0..{}; using 0",
                             gameObject().name, index, count - 1);
        index = 0;
    }
    // Runs backwards so that an erase shifts only entries already visited. With 3 points and index
    // 1, it removes 2, keeps 1 and removes 0, leaving the chosen one at the front.
    for (int i = count - 1; i >= 0; --i) {
        if (i == index) continue;
        if (engine::GameObject* go = startPoints[static_cast<std::size_t>(i)].Get()) {
            engine::Object::Destroy(go);
        }
        startPoints.erase(startPoints.begin() + i);
    }
    engine::GameObject* chosen = startPoints.front().Get();
    StartEndPoint* point = chosen != nullptr ? chosen->GetComponent<StartEndPoint>() : nullptr;
    startEndPoint = point;
    // Stays null when the object or its component is gone; the player is then activated where it
    // stands, with a warning.
    playerSpawnPoint = point != nullptr ? point->playerSpawnPoint.Get() : nullptr;
    engine::Transform* player = GameEvents::InvokeOnPlayerTransform();
    if (player == nullptr) {
        engine::Log::Warning("LevelData on " + gameObject().name +
                             ": no player to place at the start point");
        return;
    }
    player_ = player;
    SetPlayerTransform(player, playerSpawnPoint.Get());
}

void LevelData::Update() {
    engine::Transform* player = player_.Get();
    engine::Transform* spawn = playerSpawnPoint.Get();
    if (player == nullptr || spawn == nullptr) return;
    // With the spawn at height 2, the player is put back at -23 or lower.
    if (player->position().y > spawn->position().y - FallOutDepth) return;
    engine::Log::Warning("LevelData on {}: the player fell out of the level at {:.1f}, {:.1f}, "
                         "{:.1f}; put back at its start point",
                         gameObject().name, player->position().x, player->position().y,
                         player->position().z);
    SetPlayerTransform(player, spawn);
    engine::Physics::SyncTransforms();
}

void LevelData::SetPlayerTransform(engine::Transform* player, engine::Transform* spawnPoint) {
    if (player == nullptr) return;
    if (spawnPoint != nullptr) {
        player->SetPositionAndRotation(spawnPoint->position(), spawnPoint->rotation());
    } else {
        engine::Log::Warning("LevelData on " + gameObject().name +
                             ": the start point has no player spawn point");
    }
    player->gameObject().SetActive(true);
}

}  // namespace game

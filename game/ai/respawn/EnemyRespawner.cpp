// Respawn timing and the choice of spawn point.
#include "game/ai/respawn/EnemyRespawner.h"

#include "engine/events/Delegate.h"
#include "engine/objects/GameObject.h"
#include "engine/system/Log.h"
#include "game/ai/Enemy.h"
#include "game/ai/EnemyCharacteristics.h"
#include "game/ai/states/DieState.h"
#include "game/core/GameEvents.h"

namespace game {

namespace {

// Subscribing and unsubscribing both build their delegate here, from the same method and object,
// so the one removed matches the one added.
engine::Delegate<void(engine::GameObject*, Enemy*)> Listener(EnemyRespawner* self) {
    return engine::Delegate<void(engine::GameObject*,
                                 Enemy*)>::From<&EnemyRespawner::HandleRespawn>(self);
}

}  // namespace

void EnemyRespawner::OnEnable() {
    DieState::OnEnemyDied.Subscribe(Listener(this));
}

void EnemyRespawner::OnDisable() {
    DieState::OnEnemyDied.Unsubscribe(Listener(this));
}

void EnemyRespawner::Start() {
    player = GameEvents::InvokeOnPlayerTransform();
}

// The raw pointers become handles before the routine starts, because the routine outlives this
// call and the objects may not.
void EnemyRespawner::HandleRespawn(engine::GameObject* obj, Enemy* enemy) {
    StartCoroutine(
        RespawnTheEnemy(engine::Handle<engine::GameObject>(obj), engine::Handle<Enemy>(enemy)));
}

engine::Routine EnemyRespawner::RespawnTheEnemy(engine::Handle<engine::GameObject> obj,
                                                engine::Handle<Enemy> enemy) {
    // Checked references: either may be destroyed before the routine first runs or during
    // the wait.
    const Enemy* dead = enemy.Get();
    // The delay is read before the wait, so losing the enemy during the wait changes nothing. Ten
    // seconds applies if it is already gone when the routine first runs.
    const engine::WaitForSeconds wait(dead != nullptr ? dead->Characteristics().respawnDelay
                                                      : 10.0f);
    co_yield wait;
    engine::GameObject* go = obj.Get();
    if (go == nullptr) co_return;
    // The object is moved while still inactive, so whatever runs on activation already sees it at
    // its spawn point.
    go->transform().SetPosition(GetFarthestSpawnPoint()->position());
    go->SetActive(true);
}

engine::Transform* EnemyRespawner::GetFarthestSpawnPoint() {
    // A level started without the hub's player, or one rebuilt since, asks again.
    if (player.Get() == nullptr) player = GameEvents::InvokeOnPlayerTransform();
    const engine::Transform* playerTransform = player.Get();
    // Without a player, distances are measured from this respawner's own position.
    const engine::Vector3 from =
        playerTransform != nullptr ? playerTransform->position() : transform().position();

    engine::Transform* best = nullptr;
    float bestDistance = -1.0f;
    for (const auto& entry : spawnPoints) {
        engine::Transform* point = entry.Get();
        if (point == nullptr) continue;  // a destroyed point is no candidate
        // Squared distances give the same order as real ones without a square root: points 3 and 5
        // units away compare as 9 and 25, so the second wins.
        const float distance = (point->position() - from).sqrMagnitude();
        if (best == nullptr || distance > bestDistance) {
            best = point;
            bestDistance = distance;
        }
    }
    if (best == nullptr) {
        engine::Log::Warning("EnemyRespawner: No spawn points assigned.");
        // The result is never null, which lets RespawnTheEnemy use it unchecked.
        return &transform();
    }
    return best;
}

}  // namespace game

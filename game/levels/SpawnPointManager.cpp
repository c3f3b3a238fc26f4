// Spawn point provider.
#include "game/levels/SpawnPointManager.h"

#include "engine/objects/GameObject.h"
#include "engine/system/Log.h"

namespace game {

namespace {
using ProvideDelegate = engine::Delegate<engine::Transform*()>;
}

// Holds the provider slot while enabled, so the static RequestSpawnPoint can reach this instance
// without a reference to it.
void SpawnPointManager::OnEnable() {
    OnRequestSpawnPoint.Register(
        ProvideDelegate::From<&SpawnPointManager::ProvideSpawnPoint>(this));
}

void SpawnPointManager::OnDisable() {
    // Built from the same method and instance as in OnEnable, so that it matches the registered
    // delegate.
    OnRequestSpawnPoint.Unregister(
        ProvideDelegate::From<&SpawnPointManager::ProvideSpawnPoint>(this));
}

engine::Transform* SpawnPointManager::ProvideSpawnPoint() {
    if (transform().childCount() > 0) return FixedSpawnPoint.Get();
    engine::Log::Warning("Spawn point has no children!");
    return nullptr;
}

engine::Transform* SpawnPointManager::RequestSpawnPoint() {
    const auto answer = OnRequestSpawnPoint.Invoke();
    // An empty answer means no provider; a provider's own nullptr passes through below.
    if (!answer) {
        engine::Log::Warning("No spawn point provider subscribed.");
        return nullptr;
    }
    return *answer;
}

}  // namespace game

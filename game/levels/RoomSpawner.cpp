// Random room placement.
#include "game/levels/RoomSpawner.h"

#include "engine/objects/GameObject.h"
#include "engine/system/Log.h"
#include "engine/math/Random.h"

namespace game {

// Copies one randomly picked room template into the scene, doing nothing when switched off or when
// the list is empty.
void RoomSpawner::Start() {
    if (!activeRandomRoom || rooms.empty()) return;
    const int index = engine::Random::Range(0, static_cast<int>(rooms.size()));
    engine::GameObject* room = rooms[static_cast<std::size_t>(index)].Get();
    if (room == nullptr) {
        engine::Log::Warning("RoomSpawner on {}: room {} is gone", gameObject().name, index);
        return;
    }
    engine::GameObject* copy = engine::Object::Instantiate(*room);
    // The copy takes the spawner's position but not its rotation, and the template's own placement
    // is overridden.
    copy->transform().SetPositionAndRotation(transform().position(), engine::Quaternion::identity);
}

}  // namespace game

// Finding and switching the scene's doors.
#include "game/ai/respawn/DoorHandlerForNavMeshBake.h"

#include "engine/objects/GameObject.h"
#include "engine/objects/SceneManager.h"
#include "game/interaction/DoorHandling.h"

namespace game {

// Rebuilds the list from empty, so a repeated call lists no door twice.
void DoorHandlerForNavMeshBake::FindAvtiveDoors() {
    allDoors.clear();
    std::vector<DoorHandling*> found;
    // The true argument includes inactive objects; without it, doors already switched off by
    // DisableDoors could not be found and enabled again.
    engine::SceneManager::FindObjectsOfType(found, true);
    for (DoorHandling* door : found) allDoors.emplace_back(door);
}

void DoorHandlerForNavMeshBake::SetDoorsStatus(bool status) {
    for (const auto& entry : allDoors) {
        if (DoorHandling* door = entry.Get()) door->gameObject().SetActive(status);
    }
}

}  // namespace game

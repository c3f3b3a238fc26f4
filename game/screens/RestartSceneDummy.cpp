// Immediate reload of the active scene.
#include "game/screens/RestartSceneDummy.h"

#include "engine/objects/Scene.h"
#include "engine/objects/SceneManager.h"

namespace game {

void RestartSceneDummy::RestartSceneDummyFn() {
    engine::SceneManager::LoadScene(engine::SceneManager::GetActiveScene().buildIndex());
}

}  // namespace game

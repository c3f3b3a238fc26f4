// Loading screen between scenes.
#include "game/screens/LoadingCanvas.h"

#include "engine/objects/GameObject.h"
#include "game/screens/SceneLoadRoutine.h"

namespace game {

void LoadingCanvas::LoadNextScene(SceneName name, float loadTime) {
    // The screen is kept inactive until needed; the routine needs it active to run.
    gameObject().SetActive(true);
    StartCoroutine(SceneLoadRoutine::LoadScene(loadingBarImage, name, loadTime));
}

}  // namespace game

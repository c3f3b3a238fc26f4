// Splash start-up sequence.
#include "game/screens/GDPRHandler.h"

#include "game/screens/SceneLoadRoutine.h"
#include "game/services/AnalyticsHandler.h"

namespace game {

void GDPRHandler::Start() {
    StartCoroutine(StartupRoutine());
}

engine::Routine GDPRHandler::StartupRoutine() {
    const engine::WaitForSeconds interval(kStartupItemInterval);
    for (const auto& item : startupItems) {
        // A missing item keeps its slot in the timing, so the sequence's length is scene data.
        if (engine::GameObject* object = item.Get()) object->SetActive(true);
        co_yield interval;
    }
    co_yield interval;
    AnalyticsHandler::LogDesignEvent(kShowEvent);
    LoadGameScene(SceneName::MainMenu, sceneLoadingDelay);
}

void GDPRHandler::LoadGameScene(SceneName sceneToLoad, float minLoadingTime) {
    StartCoroutine(SceneLoadRoutine::LoadScene(loadingBarImage, sceneToLoad, minLoadingTime));
}

}  // namespace game

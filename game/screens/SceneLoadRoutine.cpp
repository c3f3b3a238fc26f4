// Background scene loading with a smoothly filled bar and a minimum display time.
#include "game/screens/SceneLoadRoutine.h"

#include <string>

#include "engine/math/Mathf.h"
#include "engine/objects/SceneManager.h"
#include "engine/objects/Time.h"
#include "engine/ui/Image.h"

namespace game {

float SceneLoadRoutine::NextFill(float fill, float progress, float deltaTime) {
    const float target = engine::Mathf::Clamp(progress / kHeldProgress, 0.0f, 1.0f);
    return fill + (target - fill) * engine::Mathf::Clamp(deltaTime * kFillSpeed, 0.0f, 1.0f);
}

engine::Routine SceneLoadRoutine::LoadScene(engine::Handle<engine::Image> loadingBarImage,
                                            SceneName sceneToLoad, float minLoadingTime) {
    float elapsed = 0.0f;
    const auto operation = engine::SceneManager::LoadSceneAsync(std::string(EnumName(sceneToLoad)));
    operation->allowSceneActivation = false;
    const engine::WaitForEndOfFrame endOfFrame;
    const engine::WaitForSeconds activationDelay(kActivationDelay);
    while (!operation->isDone()) {
        co_yield endOfFrame;
        if (operation->isDone()) break;
        const float deltaTime = engine::Time::deltaTime();
        elapsed += deltaTime;
        if (engine::Image* bar = loadingBarImage.Get()) {
            bar->SetFillAmount(NextFill(bar->fillAmount(), operation->progress(), deltaTime));
        }
        // Once activation is allowed the switch happens at a frame's end; until then the
        // loop only has to keep waiting, not start a second pause.
        if (!operation->allowSceneActivation && operation->progress() >= kHeldProgress &&
            elapsed >= minLoadingTime) {
            if (engine::Image* bar = loadingBarImage.Get()) bar->SetFillAmount(1.0f);
            co_yield activationDelay;
            operation->allowSceneActivation = true;
        }
    }
}

}  // namespace game

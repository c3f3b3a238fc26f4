// The background scene load behind a progress bar, shared by the splash and the loading
// screens: the bar follows the load smoothly and the switch waits for a minimum display time.
#pragma once

#include "engine/objects/Object.h"
#include "engine/objects/Routine.h"
#include "game/core/GameEnums.h"

namespace engine {
class Image;
}

namespace game {

class SceneLoadRoutine {
public:
    /// A scene held back from activation reports this progress.
    static constexpr float kHeldProgress = 0.9f;
    /// How fast the bar closes in on the load's progress, per second.
    static constexpr float kFillSpeed = 5.0f;
    /// Pause on the full bar before the new scene takes over.
    static constexpr float kActivationDelay = 0.2f;

    /// Loads `sceneToLoad` in the background with activation held until the load is ready and
    /// at least `minLoadingTime` seconds of scaled time have passed. Runs at the end of every
    /// frame. A scene that cannot be loaded ends the routine at once, leaving the bar up.
    static engine::Routine LoadScene(engine::Handle<engine::Image> loadingBarImage,
                                     SceneName sceneToLoad, float minLoadingTime);

    /// The bar's next fill: a smooth approach to the load's progress (rescaled so a held
    /// load reads as full).
    static float NextFill(float fill, float progress, float deltaTime);
};

}  // namespace game

// The splash's start-up: once the consent flow has switched its object on, it switches on the
// splash's start-up objects one after another and loads the main menu behind the splash bar.
#pragma once

#include <string>
#include <vector>

#include "engine/objects/Component.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Object.h"
#include "engine/objects/Routine.h"
#include "engine/ui/Image.h"
#include "game/core/GameEnums.h"

namespace game {

/// Its object starts inactive; whatever ends the consent flow activates it, so nothing here
/// runs before consent is settled. It does not wait for anything the start-up objects start.
class GDPRHandler : public engine::Component {
public:
    /// Between two start-up objects, and after the last one.
    static constexpr float kStartupItemInterval = 0.5f;
    static constexpr const char* kShowEvent = "Splash:Show";

    /// The splash progress bar (a filled image).
    engine::Handle<engine::Image> loadingBarImage;
    /// Switched on in list order at start.
    std::vector<engine::Handle<engine::GameObject>> startupItems;
    /// Minimum time the splash shows its bar, in seconds (meant to lie within 1…5).
    float sceneLoadingDelay = 1.0f;

    /// Loads `sceneToLoad` behind the splash bar, switching after at least `minLoadingTime`.
    void LoadGameScene(SceneName sceneToLoad, float minLoadingTime);

    GDPRHandler() = default;
    GDPRHandler(const GDPRHandler&) = default;
    std::string TypeName() const override { return "GDPRHandler"; }

protected:
    void Start() override;

private:
    engine::Routine StartupRoutine();
};

}  // namespace game

// The "Splash" scene the application opens in: the consent flow runs first, then the
// start-up component switches on the title and the bar and loads the main menu.
#pragma once

#include <functional>

#include "game/core/GameEnums.h"

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace game::screens {

class SplashScene {
public:
    static constexpr const char* Name = "Splash";
    static constexpr int BuildIndex = static_cast<int>(SceneName::Splash);
    /// The splash bar shows for at least this long.
    static constexpr float SceneLoadingDelay = 2.0f;

    /// Starts the consent flow for a freshly built splash. It receives the GDPRHandler object,
    /// still inactive, and must activate it (or call ConsentFlowFinished) when the flow ends,
    /// whatever its outcome.
    using ConsentFlow = std::function<void(engine::GameObject& gdprHandlerObject)>;

    /// Installs the consent flow; an empty function removes it. With none installed the
    /// start-up begins as soon as the splash is built.
    static void SetConsentFlow(ConsentFlow flow);
    static bool HasConsentFlow();
    /// Activates the loaded splash's GDPRHandler object; nothing when no splash is loaded.
    static void ConsentFlowFinished();

    static void Register();
    static void Build(engine::Scene& scene);
};

}  // namespace game::screens

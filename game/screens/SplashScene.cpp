// Splash scene builder and its consent hand-over.
#include "game/screens/SplashScene.h"

#include <utility>

#include "engine/objects/GameObject.h"
#include "engine/objects/SceneManager.h"
#include "game/screens/GDPRHandler.h"
#include "game/screens/ScreenWidgets.h"
#include "game/sound/SoundManager.h"

namespace game::screens {

namespace {

// Builds the splash scene and holds the single consent flow that decides when start-up begins.
// Build creates a hidden title and bar plus an inactive GDPRHandler object, then hands that object
// to the installed flow or, with none installed, activates it itself. SetConsentFlow therefore has
// to run before Build to affect that splash.
SplashScene::ConsentFlow& InstalledConsentFlow() {
    static SplashScene::ConsentFlow flow;
    return flow;
}

}  // namespace

void SplashScene::SetConsentFlow(ConsentFlow flow) {
    InstalledConsentFlow() = std::move(flow);
}

bool SplashScene::HasConsentFlow() {
    return static_cast<bool>(InstalledConsentFlow());
}

void SplashScene::ConsentFlowFinished() {
    // The handler's object is normally still inactive here, so the search has to include inactive
    // objects.
    if (auto* handler = engine::SceneManager::FindObjectOfType<GDPRHandler>(true)) {
        handler->gameObject().SetActive(true);
    }
}

void SplashScene::Register() {
    engine::SceneManager::RegisterScene(Name, BuildIndex, &SplashScene::Build);
}

void SplashScene::Build(engine::Scene& /*scene*/) {
    SoundManager::CreateInstance();
    engine::GameObject* canvas = MakeCanvas("SplashCanvas");
    engine::Transform& root = canvas->transform();
    AddImage(*MakeFullRect("Background", root), {0.06f, 0.07f, 0.1f, 1.0f})->raycastTarget = false;

    // The start-up objects begin hidden and appear one by one.
    engine::RectTransform* title = MakeRect("Title", root, {0.5f, 0.5f}, {0, 120}, {1200, 200});
    AddText(*title, "MAGPIE", 140);
    title->gameObject().SetActive(false);
    engine::Image* bar = MakeProgressBar("LoadingBar", root, {0.5f, 0.5f}, {0, -160}, {900, 40});
    // The bar's parent is what gets hidden and listed as a start-up item, so frame and fill appear
    // together.
    engine::GameObject& barRoot = bar->transform().parent()->gameObject();
    barRoot.SetActive(false);

    engine::GameObject* handlerObject = engine::GameObject::Create("GDPRHandler");
    // Deactivated before the component is added, so the bar, items and delay are all assigned
    // before the handler's object becomes active.
    handlerObject->SetActive(false);
    auto* handler = handlerObject->AddComponent<GDPRHandler>();
    handler->loadingBarImage = bar;
    handler->startupItems = {&title->gameObject(), &barRoot};
    handler->sceneLoadingDelay = SceneLoadingDelay;

    if (const ConsentFlow& flow = InstalledConsentFlow()) {
        flow(*handlerObject);
    } else {
        handlerObject->SetActive(true);
    }
}

}  // namespace game::screens

// Building the platform services' object.
#include "game/services/PlatformServices.h"

#include <memory>

#include "engine/objects/GameObject.h"
#include "game/services/AdConsent.h"
#include "game/services/AnalyticsHandler.h"
#include "game/services/AttributionSdk.h"
#include "game/services/ConsentDialog.h"
#include "game/services/CrashReportingHandler.h"
#include "game/services/LocalConsentProvider.h"
#include "game/services/PaidAdEventReporter.h"
#include "game/services/ads/AdsManager.h"

namespace game {

// Wires up the platform services in a fixed order: first the source of consent answers, then the
// object with its service components, then the ads manager. A headless answer, even false, selects
// the local provider and leaves the canvas setting unread.
engine::GameObject* CreatePlatformServices(const PlatformServicesSettings& settings) {
    if (settings.headlessConsentAnswer.has_value()) {
        auto provider = std::make_shared<LocalConsentProvider>();
        provider->headlessAnswer = settings.headlessConsentAnswer;
        AdConsent::SetService(std::move(provider));
    } else {
        ConsentDialog::Create(settings.canvas);
    }
    engine::GameObject* go = engine::GameObject::Create("PlatformServices");
    go->AddComponent<AnalyticsHandler>();
    go->AddComponent<CrashReportingHandler>();
    go->AddComponent<PaidAdEventReporter>();
    go->AddComponent<AttributionSdk>();
    // The handler is assigned after AddComponent returns, so code running inside that call does
    // not see it yet.
    go->AddComponent<AdConsent>()->gdprHandler = settings.gdprHandler;
    AdsManager::Create();
    return go;
}

}  // namespace game

// Drives the consent flow: at start-up it asks the consent service and shows the form when
// required; later the settings panel can change or withdraw the choice. Outcomes are raised
// from the per-frame step, one frame or more after the service answered.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/objects/Component.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Object.h"
#include "engine/events/StaticEvent.h"
#include "game/services/ConsentService.h"

namespace game {

/// The start-up flow ends in exactly one consentCallback, errors included (status 0), so the
/// splash never waits for ever. Lines open with "QV >> ".
class AdConsent : public engine::Component {
public:
    using ConsentCallback = std::function<void(int consentStatus)>;

    /// Activated when the start-up flow ends, whatever the outcome.
    engine::Handle<engine::GameObject> gdprHandler;

    /// The live AdConsent, or nullptr.
    static AdConsent* Instance();
    static inline engine::StaticEvent<int> consentCallback;
    /// The pending answer of a withdraw request, or none.
    static inline ConsentCallback consentUpdatedCallback;

    std::shared_ptr<IConsentForm> _consentForm;
    bool canInvokeCallback = false;
    bool canInvokeWithdrawCallback = false;
    int _consentValue = -1;

    void GetConsent();
    void EnableGdpr(int consentStatus);
    /// The settings panel's request to change or withdraw consent.
    void WihtdrawConsent(ConsentCallback callback);

    void OnConsentInfoUpdated(const std::optional<FormError>& error);
    void LoadConsentForm();
    void OnLoadFormCallback(std::shared_ptr<IConsentForm> form,
                            const std::optional<FormError>& error);
    void OnFormDismissed(const std::optional<FormError>& error);
    void OnWithdrawFormDismissed(const std::optional<FormError>& error);
    void OnPrivacyFormDismissed(const std::optional<FormError>& error);

    /// The service the flow asks; a LocalConsentProvider unless one was installed.
    static IConsentService& Service();
    /// Installs a service; nullptr brings back a fresh local stand-in.
    static void SetService(std::shared_ptr<IConsentService> service);

    AdConsent() = default;
    AdConsent(const AdConsent&) = default;
    std::string TypeName() const override { return "AdConsent"; }

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Deliver(int value);
    /// Wraps a member answer so a late service answer after this component is gone is dropped.
    template <auto Method>
    auto Bind();

    bool duplicate_ = false;
    bool subscribed_ = false;
};

}  // namespace game

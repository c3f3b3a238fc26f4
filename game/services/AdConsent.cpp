// The consent flow: start-up, withdraw and per-frame delivery.
#include "game/services/AdConsent.h"

#include <utility>

#include "engine/system/Log.h"
#include "engine/objects/SceneManager.h"
#include "game/services/LocalConsentProvider.h"

namespace game {
namespace {

using StatusHandler = engine::StaticEvent<int>::Handler;

// Runs the consent flow as a chain of service answers, where an answer starts the next step or
// records an outcome. Outcomes are kept in _consentValue with a flag beside it, and Update raises
// them later: consentCallback for start-up, consentUpdatedCallback for a change made in settings.
// One live component sits in the instance slot, and the service slot is filled on first use.
engine::Handle<AdConsent>& InstanceSlot() {
    static engine::Handle<AdConsent> instance;
    return instance;
}

std::shared_ptr<IConsentService>& ServiceSlot() {
    static std::shared_ptr<IConsentService> service;
    return service;
}

void LogFormError(std::string_view step, const FormError& error) {
    engine::Log::Error("QV >> {} errorCode : {}, message : {}", step, error.errorCode,
                       error.message);
}

}  // namespace

// The lambda keeps a handle instead of a raw pointer and resolves it at each call. Its generic
// parameters fit both the two-argument form answer and the one-argument dismiss answers. The
// definition stands above its users because the auto return type must be deduced from the body
// first.
template <auto Method>
auto AdConsent::Bind() {
    const engine::Handle<AdConsent> self(this);
    return [self](auto&&... args) {
        if (AdConsent* consent = self.Get()) {
            (consent->*Method)(std::forward<decltype(args)>(args)...);
        }
    };
}

AdConsent* AdConsent::Instance() {
    return InstanceSlot().Get();
}

IConsentService& AdConsent::Service() {
    auto& slot = ServiceSlot();
    if (!slot) slot = std::make_shared<LocalConsentProvider>();
    return *slot;
}

void AdConsent::SetService(std::shared_ptr<IConsentService> service) {
    ServiceSlot() = std::move(service);
}

void AdConsent::Awake() {
    AdConsent* existing = Instance();
    if (existing != nullptr && existing != this) {
        // Marks this copy so that Start and Update do nothing for it and OnDestroy leaves the
        // first instance's slot and pending callback alone.
        duplicate_ = true;
        engine::Object::Destroy(&gameObject());
        return;
    }
    InstanceSlot() = engine::Handle<AdConsent>(this);
    engine::SceneManager::DontDestroyOnLoad(&gameObject());
}

void AdConsent::Start() {
    if (duplicate_) return;
    GetConsent();
    // Subscribing after the request loses nothing: an answer that arrives inside GetConsent is
    // only recorded, and the event is raised from Update.
    consentCallback.Subscribe(StatusHandler::From<&AdConsent::EnableGdpr>(this));
    subscribed_ = true;
}

void AdConsent::OnDestroy() {
    if (subscribed_) consentCallback.Unsubscribe(StatusHandler::From<&AdConsent::EnableGdpr>(this));
    subscribed_ = false;
    if (!duplicate_ && Instance() == this) {
        InstanceSlot().Reset();
        // Nobody is left to answer it.
        consentUpdatedCallback = nullptr;
    }
}

void AdConsent::GetConsent() {
    engine::Log::Info("QV >> GetConsent");
    ConsentRequestParameters request;
    request.debugGeography = DebugGeography::EEA;
    Service().RequestConsentInfoUpdate(request, Bind<&AdConsent::OnConsentInfoUpdated>());
}

void AdConsent::EnableGdpr(int /*consentStatus*/) {
    if (engine::GameObject* handler = gdprHandler.Get()) handler->SetActive(true);
}

void AdConsent::OnConsentInfoUpdated(const std::optional<FormError>& error) {
    if (error) {
        engine::Log::Error("QV >> OnConsentInfoUpdated, error: {}", error->message);
        Deliver(0);
        return;
    }
    IConsentService& service = Service();
    const int status = service.GetConsentStatus();
    engine::Log::Info("QV >> OnConsentInfoUpdated, status: {}", ConsentStatusName(status));
    // With any status but Unknown or Required no form is due. Permission to request ads is then
    // reported as Obtained, otherwise the status passes through unchanged.
    if (status != ConsentStatus::Unknown && status != ConsentStatus::Required) {
        Deliver(service.CanRequestAds() ? ConsentStatus::Obtained : status);
        return;
    }
    if (service.IsConsentFormAvailable()) {
        LoadConsentForm();
    } else {
        Deliver(0);
    }
}

void AdConsent::LoadConsentForm() {
    engine::Log::Info("QV >> LoadConsentForm");
    Service().LoadConsentForm(Bind<&AdConsent::OnLoadFormCallback>());
}

void AdConsent::OnLoadFormCallback(std::shared_ptr<IConsentForm> form,
                                   const std::optional<FormError>& error) {
    engine::Log::Info("QV >> OnLoadFormCallback");
    if (error) {
        LogFormError("OnLoadFormCallback", *error);
        Deliver(0);
        return;
    }
    // Kept in a member so the form outlives this call while it is on screen.
    _consentForm = std::move(form);
    const int status = Service().GetConsentStatus();
    // Start-up and settings requests share this answer, so the current status picks the step:
    // Required shows the loaded form, Obtained opens the privacy options, and anything else is
    // delivered as it is.
    if (status == ConsentStatus::Required && _consentForm) {
        _consentForm->Show(Bind<&AdConsent::OnFormDismissed>());
    } else if (status == ConsentStatus::Obtained) {
        Service().ShowPrivacyOptionsForm(Bind<&AdConsent::OnPrivacyFormDismissed>());
    } else {
        Deliver(status);
    }
}

void AdConsent::OnFormDismissed(const std::optional<FormError>& error) {
    engine::Log::Info("QV >> OnFormDismissed");
    if (error) {
        LogFormError("OnFormDismissed", *error);
        Deliver(0);
        return;
    }
    // Read again after the form closes, since the user's choice may have changed the status.
    Deliver(Service().GetConsentStatus());
}

void AdConsent::WihtdrawConsent(ConsentCallback callback) {
    IConsentService& service = Service();
    const int status = service.GetConsentStatus();
    engine::Log::Info("QV >> WihtdrawConsent, status : {}", ConsentStatusName(status));
    if (status == ConsentStatus::Obtained) {
        // Replaces any answer still pending; only the latest request is called back.
        consentUpdatedCallback = std::move(callback);
        service.LoadAndShowConsentFormIfRequired(Bind<&AdConsent::OnWithdrawFormDismissed>());
        return;
    }
    engine::Log::Info("QV >> consent not provided, no need to revoke.");
    // Runs before this method returns, unlike the Obtained branch. The value is -1 unless an
    // outcome is still waiting for Update, so callbacks must accept -1.
    if (callback) callback(_consentValue);
}

void AdConsent::OnWithdrawFormDismissed(const std::optional<FormError>& error) {
    engine::Log::Info("QV >> OnWithdrawFormDismissed");
    if (error) {
        LogFormError("OnWithdrawFormDismissed", *error);
        return;
    }
    if (Service().IsConsentFormAvailable()) {
        engine::Log::Info("QV >> IsConsentFormAvailable : Yes");
        LoadConsentForm();
    } else {
        Service().ShowPrivacyOptionsForm(Bind<&AdConsent::OnPrivacyFormDismissed>());
    }
}

void AdConsent::OnPrivacyFormDismissed(const std::optional<FormError>& error) {
    engine::Log::Info("QV >> OnPrivacyFormDismissed");
    if (error) {
        LogFormError("OnPrivacyFormDismissed", *error);
        return;
    }
    _consentValue = Service().GetConsentStatus();
    // Raises the settings flag rather than the start-up one, so Update answers
    // consentUpdatedCallback and leaves consentCallback listeners alone.
    canInvokeWithdrawCallback = true;
}

// Only records the outcome. A second call before the next Update overwrites the first, and
// listeners then hear one value.
void AdConsent::Deliver(int value) {
    _consentValue = value;
    canInvokeCallback = true;
}

void AdConsent::Update() {
    if (duplicate_) return;
    if (canInvokeCallback) {
        canInvokeCallback = false;
        // -1 means no outcome. After Deliver(0), for example, the next Update clears the flag,
        // invokes the event with 0, which makes EnableGdpr activate gdprHandler, and puts the
        // value back to -1.
        if (_consentValue != -1) consentCallback.Invoke(_consentValue);
        _consentValue = -1;
    }
    if (canInvokeWithdrawCallback) {
        canInvokeWithdrawCallback = false;
        if (_consentValue != -1 && consentUpdatedCallback) {
            // Forgotten before the call, so a callback that asks again is kept.
            ConsentCallback callback = std::move(consentUpdatedCallback);
            consentUpdatedCallback = nullptr;
            callback(_consentValue);
        }
        _consentValue = -1;
    }
}

}  // namespace game

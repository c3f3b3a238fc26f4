// Consent answered from the stored preferences or the dialog.
#include "game/services/LocalConsentProvider.h"

#include <string>
#include <utility>

#include "engine/prefs/PlayerPrefs.h"
#include "engine/platform/Application.h"
#include "game/persistence/PreferenceHandler.h"
#include "game/services/ConsentDialog.h"

namespace game {
namespace {

// Answers consent requests from stored preferences, a preset answer or the dialog.
// RequestConsentInfoUpdate has to come first, because it moves the status away from Unknown and
// LoadAndShowConsentFormIfRequired asks only when it is Required. Every question, including one
// from a loaded form, ends in Ask, which stores the answer before calling back. A form holds its
// provider weakly and reports an error if shown after the provider is gone.
class LocalConsentForm : public IConsentForm {
public:
    explicit LocalConsentForm(std::weak_ptr<LocalConsentProvider> provider)
        : provider_(std::move(provider)) {}

    void Show(ConsentErrorCallback onDismissed) override {
        if (auto provider = provider_.lock()) {
            provider->Ask(ConsentDialog::ConsentQuestion, std::move(onDismissed));
        } else if (onDismissed) {
            onDismissed(FormError{1, "The consent service is gone"});
        }
    }

private:
    std::weak_ptr<LocalConsentProvider> provider_;
};

}  // namespace

std::string ConsentStatusName(int status) {
    switch (status) {
        case ConsentStatus::Unknown:
            return "Unknown";
        case ConsentStatus::NotRequired:
            return "NotRequired";
        case ConsentStatus::Required:
            return "Required";
        case ConsentStatus::Obtained:
            return "Obtained";
    }
    return std::to_string(status);
}

void LocalConsentProvider::RequestConsentInfoUpdate(const ConsentRequestParameters& request,
                                                    ConsentErrorCallback onUpdated) {
    if (engine::PlayerPrefs::GetInt(StatusKey, ConsentStatus::Unknown) == ConsentStatus::Obtained) {
        status_ = ConsentStatus::Obtained;
    } else if (engine::Application::isOffline()) {
        // The status keeps its earlier value when the update fails.
        if (onUpdated) onUpdated(FormError{OfflineErrorCode, "No internet connection"});
        return;
    } else {
        // A named debug geography overrides inEea: NotEEA gives NotRequired even when inEea is
        // true.
        const bool eea = request.debugGeography == DebugGeography::Disabled
                             ? inEea
                             : request.debugGeography == DebugGeography::EEA;
        status_ = eea ? ConsentStatus::Required : ConsentStatus::NotRequired;
    }
    if (onUpdated) onUpdated(std::nullopt);
}

bool LocalConsentProvider::CanRequestAds() const {
    return status_ == ConsentStatus::Obtained || status_ == ConsentStatus::NotRequired;
}

bool LocalConsentProvider::IsConsentFormAvailable() const {
    return headlessAnswer.has_value() || ConsentDialog::Active() != nullptr;
}

void LocalConsentProvider::LoadConsentForm(ConsentFormLoadCallback onLoaded) {
    if (!onLoaded) return;
    if (!IsConsentFormAvailable()) {
        onLoaded(nullptr, FormError{3, "No consent form available"});
        return;
    }
    // weak_from_this is empty unless a shared_ptr owns the provider, and Show on such a form would
    // report error 1.
    onLoaded(std::make_shared<LocalConsentForm>(weak_from_this()), std::nullopt);
}

// Asks whatever the status is, so a choice already made can be changed.
void LocalConsentProvider::ShowPrivacyOptionsForm(ConsentErrorCallback onDismissed) {
    Ask(ConsentDialog::PrivacyOptionsQuestion, std::move(onDismissed));
}

// An Unknown status also answers without an error, so callers need CanRequestAds to learn whether
// ads are allowed.
void LocalConsentProvider::LoadAndShowConsentFormIfRequired(ConsentErrorCallback onDismissed) {
    if (status_ != ConsentStatus::Required) {
        if (onDismissed) onDismissed(std::nullopt);
        return;
    }
    Ask(ConsentDialog::ConsentQuestion, std::move(onDismissed));
}

bool LocalConsentProvider::PersonalisedAds() {
    return PreferenceHandler::IntToBool(engine::PlayerPrefs::GetInt(PersonalisedAdsKey, 0));
}

// A preset answer wins over an existing dialog. With neither, the caller gets an error and nothing
// is stored.
void LocalConsentProvider::Ask(std::string_view question, ConsentErrorCallback onDismissed) {
    ConsentDialog* dialog = headlessAnswer.has_value() ? nullptr : ConsentDialog::Active();
    if (!headlessAnswer.has_value() && dialog == nullptr) {
        if (onDismissed) onDismissed(FormError{3, "No consent form available"});
        return;
    }
    // The dialog answers on a later frame, after this provider may have been replaced.
    std::weak_ptr<LocalConsentProvider> self = weak_from_this();
    // Obtained means the question was answered, not that the user agreed: after a decline
    // CanRequestAds is true while PersonalisedAds is false. The preferences are written even if
    // the provider is gone. The callback comes last so that it sees the new state.
    auto store = [self, onDismissed = std::move(onDismissed)](bool accepted) {
        if (auto provider = self.lock()) provider->status_ = ConsentStatus::Obtained;
        engine::PlayerPrefs::SetInt(StatusKey, ConsentStatus::Obtained);
        engine::PlayerPrefs::SetInt(PersonalisedAdsKey, PreferenceHandler::BoolToInt(accepted));
        // The choice is the user's word; it must survive a crash before the next save.
        engine::PlayerPrefs::Save();
        if (onDismissed) onDismissed(std::nullopt);
    };
    // A null dialog here means headlessAnswer is set, as the other case returned above, so the
    // dereference is valid.
    if (dialog == nullptr) {
        store(*headlessAnswer);
    } else {
        dialog->Ask(question, std::move(store));
    }
}

}  // namespace game

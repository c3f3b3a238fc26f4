// The consent service's local stand-in: the status and the user's choice live in the stored
// preferences; a question goes to the consent dialog, or in headless runs to a setting.
#pragma once

#include <memory>
#include <optional>
#include <string_view>

#include "game/services/ConsentService.h"

namespace game {

/// A stored Obtained status answers at once and needs no network. An unknown one becomes
/// Required inside the EEA (or NotRequired outside it); the update fails while the
/// application runs offline, as the service would. The consent form is available when a
/// dialog exists (ConsentDialog::Active) or `headlessAnswer` is set; the answer is stored as
/// Obtained with the choice. Own it through a std::shared_ptr (the forms hold it weakly).
class LocalConsentProvider : public IConsentService,
                             public std::enable_shared_from_this<LocalConsentProvider> {
public:
    static constexpr std::string_view StatusKey = "ConsentStatus";
    /// 1 when the user agreed to personalised ads, 0 when declined.
    static constexpr std::string_view PersonalisedAdsKey = "ConsentPersonalisedAds";
    static constexpr int OfflineErrorCode = 2;

    /// Headless runs and tests: the answer every form gives at once. Unset: ask the dialog.
    std::optional<bool> headlessAnswer;
    /// Where the user is when the request names no debug geography.
    bool inEea = true;

    void RequestConsentInfoUpdate(const ConsentRequestParameters& request,
                                  ConsentErrorCallback onUpdated) override;
    int GetConsentStatus() const override { return status_; }
    bool CanRequestAds() const override;
    bool IsConsentFormAvailable() const override;
    void LoadConsentForm(ConsentFormLoadCallback onLoaded) override;
    void ShowPrivacyOptionsForm(ConsentErrorCallback onDismissed) override;
    void LoadAndShowConsentFormIfRequired(ConsentErrorCallback onDismissed) override;

    /// The stored choice; false when none was made.
    static bool PersonalisedAds();

    /// Puts `question` to the user and stores the answer as Obtained; used by the forms.
    void Ask(std::string_view question, ConsentErrorCallback onDismissed);

private:
    int status_ = ConsentStatus::Unknown;
};

}  // namespace game

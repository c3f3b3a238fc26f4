// The consent service as the game sees it: an information update, the consent form, the
// privacy-options form, and the status with its four values.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace game {

/// The service's status values.
namespace ConsentStatus {
inline constexpr int Unknown = 0;
inline constexpr int NotRequired = 1;
inline constexpr int Required = 2;
inline constexpr int Obtained = 3;
}  // namespace ConsentStatus

/// "Unknown", "NotRequired", "Required", "Obtained"; other values in decimal.
std::string ConsentStatusName(int status);

struct FormError {
    int errorCode = 0;
    std::string message;
};

enum class DebugGeography { Disabled, EEA, NotEEA };

struct ConsentRequestParameters {
    /// Where the service should place the user while testing.
    DebugGeography debugGeography = DebugGeography::Disabled;
};

/// Every answer carries an error or nothing.
using ConsentErrorCallback = std::function<void(const std::optional<FormError>&)>;

class IConsentForm {
public:
    virtual ~IConsentForm() = default;
    virtual void Show(ConsentErrorCallback onDismissed) = 0;
};

using ConsentFormLoadCallback =
    std::function<void(std::shared_ptr<IConsentForm>, const std::optional<FormError>&)>;

/// Callbacks may run before the call returns (an answer already known) or on a later frame
/// (a question put to the user).
class IConsentService {
public:
    virtual ~IConsentService() = default;
    virtual void RequestConsentInfoUpdate(const ConsentRequestParameters& request,
                                          ConsentErrorCallback onUpdated) = 0;
    virtual int GetConsentStatus() const = 0;
    /// Obtained or not required.
    virtual bool CanRequestAds() const = 0;
    virtual bool IsConsentFormAvailable() const = 0;
    virtual void LoadConsentForm(ConsentFormLoadCallback onLoaded) = 0;
    virtual void ShowPrivacyOptionsForm(ConsentErrorCallback onDismissed) = 0;
    /// Shows the consent form only when the status is Required; otherwise answers at once.
    virtual void LoadAndShowConsentFormIfRequired(ConsentErrorCallback onDismissed) = 0;
};

}  // namespace game

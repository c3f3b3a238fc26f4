// Offering, buying and granting a power-up.
#include "game/screens/PowerUpBtn.h"

#include "engine/math/Random.h"
#include "game/core/GameEvents.h"
#include "game/economy/CurrencyAnimationHandler.h"
#include "game/economy/EconomyManager.h"
#include "game/persistence/variables/Bool.h"
#include "game/persistence/variables/Int.h"
#include "game/services/ads/MediationHandler.h"
#include "game/sound/SoundManager.h"

namespace game {

namespace {
// Offers a power-up for coins or for a rewarded advert and, once it is earned, writes the granted
// value into shared variables. Enabling the object resets those variables and draws one of the two
// offers; a press then follows whichever offer is showing. Both routes end in GiveAbility, which
// locks the button until the next enable.
const engine::Vector2 kMessagePosition{0.0f, 400.0f};

void Show(const engine::Handle<engine::GameObject>& object, bool visible) {
    if (engine::GameObject* go = object.Get()) go->SetActive(visible);
}
}  // namespace

void PowerUpBtn::Awake() {
    if (engine::Button* button = powerUpButton.Get()) {
        const engine::Handle<PowerUpBtn> self(this);
        // The handle is resolved at click time, so a listener that outlives this component finds
        // null and does nothing.
        button->onClick.AddListener([self] {
            if (PowerUpBtn* b = self.Get()) b->GetAbility();
        });
    }
}

void PowerUpBtn::OnEnable() {
    if (powerUpBool) powerUpBool->SetValue(initialValueBool);
    if (powerUpInt) powerUpInt->SetValue(initialValueInt);
    if (engine::Button* button = powerUpButton.Get()) button->SetInteractable(true);
    Show(equippedGO, false);
    if (engine::Random::value() < 0.5f) {
        SetOnCoin();
    } else {
        SetOnAd();
    }
}

void PowerUpBtn::SetOnCoin() {
    Show(coinBar, true);
    Show(adBar, false);
}

void PowerUpBtn::SetOnAd() {
    Show(coinBar, false);
    Show(adBar, true);
}

void PowerUpBtn::GetAbility() {
    SoundManager::PlayButtonClickSfx();
    const engine::GameObject* coins = coinBar.Get();
    // The draw is not stored anywhere: the coin bar being visible is what marks a coin offer. A
    // missing or hidden bar sends the press on to the advert.
    if (coins != nullptr && coins->activeInHierarchy()) {
        // A missing economy manager is answered like a short balance, so nothing is granted unpaid
        // on this path.
        if (!economyManager || !economyManager->HasEnoughPrice(coinAmount)) {
            GameEvents::InvokeShowMessage(kNotEnoughCoins, kMessagePosition);
            return;
        }
        economyManager->DeductPrice(coinAmount, CurrencyPlacement::AbilityReward);
        if (CurrencyAnimationHandler* animation = currencyAnimationHandler.Get()) {
            animation->AnimateCurrency(CurrencyType::Coins, coinAmount, true);
        }
        GiveAbility();
        return;
    }
    MediationHandler* ads = MediationHandler::Instance();
    if (ads == nullptr || !ads->IsRewardedAdReady()) {
        GameEvents::InvokeShowMessage(kNoAd, kMessagePosition);
        return;
    }
    const engine::Handle<PowerUpBtn> self(this);
    // The grant waits for the callback; returning from this call leaves the variables and the
    // button as they were.
    ads->ShowRewardedVideo(RewardedPlacement::AbilityReward, [self] {
        if (PowerUpBtn* b = self.Get()) b->GiveAbility();
    });
}

void PowerUpBtn::GiveAbility() {
    if (powerUpBool) powerUpBool->SetValue(true);
    if (powerUpInt) powerUpInt->SetValue(setAbilityValueInt);
    if (engine::Button* button = powerUpButton.Get()) button->SetInteractable(false);
    Show(equippedGO, true);
    Show(adBar, false);
    Show(coinBar, false);
}

}  // namespace game

// One power-up button of the power-ups screen: it grants a one-level ability by setting a
// shared variable that the ability's owner reads during the level. Each time the screen opens
// the ability is reset and the button offers itself anew, for coins or for a rewarded advert
// (an even draw).
#pragma once

#include <memory>
#include <string>

#include "engine/objects/Component.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Object.h"
#include "engine/ui/Button.h"

namespace BaseArchitecture::Variables {
class Bool;
class Int;
}  // namespace BaseArchitecture::Variables

namespace game {

class CurrencyAnimationHandler;
class EconomyManager;

class PowerUpBtn : public engine::Component {
public:
    static constexpr const char* kNotEnoughCoins = "Not Enough Coins";
    static constexpr const char* kNoAd = "Not Ad Available";

    /// If this btn have Bool then pass other wise leave it empty.
    std::shared_ptr<BaseArchitecture::Variables::Bool> powerUpBool;
    /// If this btn have Int then pass other wise leave it empty.
    std::shared_ptr<BaseArchitecture::Variables::Int> powerUpInt;
    /// This value is need when reset the power ups because it is for 1 session.
    int initialValueInt = 0;
    /// This value is use to which value to give for int.
    int setAbilityValueInt = 0;
    /// This value is need when reset the power ups because it is for 1 session.
    bool initialValueBool = false;
    /// This power is on Coin?
    engine::Handle<engine::GameObject> coinBar;
    /// If it is on price then Amount.
    int coinAmount = 0;
    /// This power is on Ad?
    engine::Handle<engine::GameObject> adBar;
    /// This is enabled when user buy powerUps.
    engine::Handle<engine::GameObject> equippedGO;
    engine::Handle<engine::Button> powerUpButton;
    std::shared_ptr<EconomyManager> economyManager;
    engine::Handle<CurrencyAnimationHandler> currencyAnimationHandler;

    void SetOnCoin();
    void SetOnAd();
    void GetAbility();
    void GiveAbility();

    PowerUpBtn() = default;
    PowerUpBtn(const PowerUpBtn&) = default;
    std::string TypeName() const override { return "PowerUpBtn"; }

protected:
    void Awake() override;
    void OnEnable() override;
};

}  // namespace game

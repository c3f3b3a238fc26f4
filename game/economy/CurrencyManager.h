// The level's money: the cash the player is carrying and the score deposited so far, both held
// in shared Int variables so the HUD and the result screens read the same values.
#pragma once

#include <memory>
#include <string>

#include "engine/content/ScriptableObject.h"
#include "game/core/ILevelCash.h"

namespace BaseArchitecture::Variables {
class Int;
}

namespace game {

/// Asset type "CurrencyManager". The two variables are named in the asset file (defaults
/// "CurrentCurrency" and "currentLevelScore") and looked up when the asset is enabled; a
/// variable that is missing leaves its operations doing nothing and reading 0.
class CurrencyManager : public engine::ScriptableObject, public ILevelCash {
public:
    static constexpr const char* kTypeName = "CurrencyManager";

    /// The level cash.
    std::shared_ptr<BaseArchitecture::Variables::Int> CurrentCurrency;
    /// The value deposited so far in the level.
    std::shared_ptr<BaseArchitecture::Variables::Int> currentLevelScore;

    /// Changes the cash by `value` (negative allowed, no lower bound), then raises
    /// GameEvents::OnCoinUpdate so the HUD redraws.
    void AddCurrency(int value);
    int GetCurrentCurrency() const;
    /// Adds the current cash to the level score; a deposit calls it before it empties the bag.
    void UpdateCollectedStatus();
    /// Leaves the cash at 0 (the score is untouched).
    void Reset() override;

    void OnEnable() override;
    void Load(const engine::Json& data, engine::ContentErrors& errors,
              const engine::JsonPointer& where) override;

    std::string currentCurrencyName = "CurrentCurrency";
    std::string currentLevelScoreName = "currentLevelScore";
};

}  // namespace game

// The player's lasting coin balance: earned from level results, spent on power-ups, and
// written to the stored preferences after every change.
#pragma once

#include "engine/content/ScriptableObject.h"
#include "game/core/GameEnums.h"

namespace game {

/// Asset type "EconomyManager" (no fields in the file: the balance lives in the preferences).
/// The preferences store must be open when the asset is enabled or the balance changes.
class EconomyManager : public engine::ScriptableObject {
public:
    static constexpr const char* kTypeName = "EconomyManager";

    /// The coin balance as last loaded or changed.
    int totalPrice = 0;

    /// Reads the stored coin total (10 on a fresh install).
    void LoadPrice();
    bool HasEnoughPrice(int cost) const;
    /// Takes `cost` off and stores the balance; a cost above the balance is refused with a
    /// warning and changes nothing. `placement` says why and does not change the arithmetic.
    void DeductPrice(int cost, CurrencyPlacement placement);
    /// Rounds `amount` to the nearest whole coin, halves to the even neighbour, adds it and
    /// stores the balance. A non-finite amount is refused with a warning; the sum saturates at
    /// the limits of a 32-bit balance instead of wrapping.
    void AddPrice(float amount, CurrencyPlacement placement);
    void SavePrice();

    /// Nearest whole number, halves to the even neighbour (2.5 → 2, 3.5 → 4, -2.5 → -2),
    /// independent of the floating-point rounding mode. `amount` must be finite.
    static double RoundHalfToEven(double amount);

    void OnEnable() override;
};

}  // namespace game

// Level cash and level score over their shared variables.
#include "game/economy/CurrencyManager.h"

#include "engine/content/Assets.h"
#include "game/core/GameEvents.h"
#include "game/persistence/variables/Int.h"

namespace game {

using BaseArchitecture::Variables::Int;

// The change is applied before the event, so listeners read the new cash. The event is raised even
// when the variable is missing.
void CurrencyManager::AddCurrency(int value) {
    if (CurrentCurrency) CurrentCurrency->ApplyChange(value);
    GameEvents::InvokeOnCoinUpdate();
}

int CurrencyManager::GetCurrentCurrency() const {
    return CurrentCurrency ? CurrentCurrency->GetValue() : 0;
}

// The cash is read, not emptied: two calls in a row with 30 in hand add 60 to the score.
void CurrencyManager::UpdateCollectedStatus() {
    if (currentLevelScore) currentLevelScore->ApplyChange(GetCurrentCurrency());
}

// Cancels the value through ApplyChange, so 120 becomes 120 - 120 = 0. No coin event is raised
// here; a caller that needs a redraw raises it, as GameManager does on entering Gameplay.
void CurrencyManager::Reset() {
    if (CurrentCurrency) CurrentCurrency->ApplyChange(-CurrentCurrency->GetValue());
}

void CurrencyManager::OnEnable() {
    // Fields set in code (tests, run-time wiring) win over the names from the file.
    if (!CurrentCurrency) CurrentCurrency = engine::Assets::Get<Int>(currentCurrencyName);
    if (!currentLevelScore) currentLevelScore = engine::Assets::Get<Int>(currentLevelScoreName);
}

// Stores only the variable names; OnEnable resolves them, so loading has to come first for names
// from the file to count.
void CurrencyManager::Load(const engine::Json& data, engine::ContentErrors& errors,
                           const engine::JsonPointer& where) {
    engine::RejectUnknownFields(data, {"type", "name", "CurrentCurrency", "currentLevelScore"},
                                errors, where);
    engine::ReadOptionalField(data, "CurrentCurrency", currentCurrencyName, errors, where);
    engine::ReadOptionalField(data, "currentLevelScore", currentLevelScoreName, errors, where);
}

}  // namespace game

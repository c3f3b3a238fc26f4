// The flying-coins animation: coins pop out of a pile, arc into the currency counter one after
// another, and the counter then shows the stored balance.
#pragma once

#include <vector>

#include "engine/objects/Component.h"
#include "engine/objects/Routine.h"
#include "engine/tween/TweenHandle.h"
#include "game/core/GameEnums.h"
#include "game/economy/CurrencySettings.h"

namespace game {

/// Fill `currencySettingsList` before the object is activated: on creation every pile's
/// layout is recorded into a CurrencyInitialState on the pile and its coins are hidden.
class CurrencyAnimationHandler : public engine::Component {
public:
    std::vector<CurrencySettings> currencySettingsList;

    /// The sound requested when the coins have left the pile.
    static constexpr const char* CoinSoundKey = "Coin";
    /// Seconds: a coin's pop-in, flight and shrink, the gap between coins and the pause before
    /// the pile is put back.
    static constexpr float PopDuration = 0.2f;
    static constexpr float FlightDuration = 1.0f;
    static constexpr float ShrinkDuration = 0.3f;
    static constexpr float CoinInterval = 0.05f;
    static constexpr float SettleDuration = 1.0f;
    /// The arc's control point rises this far (uniformly drawn) above the straight line.
    static constexpr float MinArcHeight = 2.0f;
    static constexpr float MaxArcHeight = 4.0f;
    static constexpr int PathResolution = 10;

    /// Plays the arc animation of the first entry for `type`; logs an error when none.
    /// `isDecution` (spending) animates the same way as earning.
    void AnimateCurrency(CurrencyType type, int amount, bool isDecution);
    /// Runs the movement for `animationType` and waits for it; every type plays the arc.
    engine::Routine HandleCurrencyAnimation(CurrencySettings settings, int amount, bool isDeduction,
                                            CurrencyAnimationType animationType);
    engine::Routine ArcMovement(CurrencySettings settings, int amount, bool isDecution);

protected:
    void Awake() override;

private:
    // One flight and one scale animation per coin, keyed by the pile's object id, so a new
    // animation of the same pile replaces the old one's instead of fighting it.
    struct PileTweens {
        engine::Handle<engine::GameObject> pile;
        std::vector<engine::tween::TweenHandle> flight;
        std::vector<engine::tween::TweenHandle> scale;
    };
    PileTweens& TweensFor(engine::GameObject& pile);
    std::vector<PileTweens> pileTweens_;
};

}  // namespace game

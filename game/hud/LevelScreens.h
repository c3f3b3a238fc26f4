// The level's own screens, built for the HUD: the power-ups screen, the win and fail screens,
// and the pause and settings panels. Every button has a stable object name (below): the
// desktop's keys, tests and the autoplay bot press them by name.
#pragma once

namespace engine {
class GameObject;
}

namespace game {
class LevelFail;
class LevelManager;
class LevelWin;
class LoadingCanvas;
class PausePanel;
class PowerUpsPanel;
class SettingPanel;
}  // namespace game

namespace game::hud {

inline constexpr const char* kPowerUpsLoadingPanelName = "PowerUpsLoadingPanel";
inline constexpr const char* kPowerUpsCoinTextName = "PowerUpsCoinText";
inline constexpr const char* kPowerUpsLootTextName = "PowerUpsLootText";
inline constexpr const char* kPowerUpsHintTextName = "PowerUpsHintText";
inline constexpr const char* kPowerUpHealthName = "PowerUpHealth";
inline constexpr const char* kPowerUpBagName = "PowerUpBag";
inline constexpr const char* kPowerUpHearingName = "PowerUpHearing";
inline constexpr const char* kPowerUpEnergyName = "PowerUpEnergy";
inline constexpr const char* kPowerUpShootingName = "PowerUpShooting";
/// Children of each power-up button: the offer shown (coins or an advert) and the mark left
/// once it is bought.
inline constexpr const char* kCoinBarName = "CoinBar";
inline constexpr const char* kAdBarName = "AdBar";
inline constexpr const char* kEquippedName = "Equipped";
inline constexpr const char* kPowerUpsCoinPileName = "PowerUpsCoinPile";

inline constexpr const char* kWinNextButtonName = "LevelWinNextButton";
inline constexpr const char* kWinReplayButtonName = "LevelWinReplayButton";
inline constexpr const char* kWinHomeButtonName = "LevelWinHomeButton";
inline constexpr const char* kWinDoubleRewardButtonName = "LevelWinDoubleRewardButton";
inline constexpr const char* kFailReplayButtonName = "LevelFailReplayButton";
inline constexpr const char* kFailHomeButtonName = "LevelFailHomeButton";
inline constexpr const char* kFailDoubleRewardButtonName = "LevelFailDoubleRewardButton";
inline constexpr const char* kResultCashFillName = "CashFill";
inline constexpr const char* kResultCoinFillName = "CoinFill";
inline constexpr const char* kResultCoinTextName = "ResultCoinText";

/// One power-up offer: what it is called on screen, the shared variable it sets and its price.
struct PowerUpOffer {
    const char* objectName;
    const char* title;
    const char* detail;
    const char* boolVariable;  // or nullptr
    const char* intVariable;   // or nullptr
    int initialValue;
    int abilityValue;
    int coinPrice;
};

/// The five offers, in screen order.
const PowerUpOffer* PowerUpOffers(int& count);

/// Seconds the power-ups screen's bar takes before the play button shows.
inline constexpr float kPowerUpsLoadingTime = 1.5f;

/// Builds the power-ups screen into `canvas` (shown by the HUD when ability selection begins).
PowerUpsPanel* BuildPowerUpsScreen(engine::GameObject& canvas, LevelManager* levelManager);
LevelWin* BuildWinScreen(engine::GameObject& canvas, LoadingCanvas* loading);
LevelFail* BuildFailScreen(engine::GameObject& canvas, LoadingCanvas* loading);

}  // namespace game::hud

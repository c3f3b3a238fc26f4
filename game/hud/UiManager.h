// The in-level screen: the power-ups panel, the gameplay HUD and the two result screens follow
// the game state; the cash-against-target counter, the bag fill bar, the interact and deposit
// buttons, the crosshair over valuables and the toasts follow the game's events.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/objects/Component.h"
#include "engine/objects/Object.h"
#include "engine/content/Sprite.h"
#include "engine/tween/TweenHandle.h"
#include "errand/Errand.h"

namespace engine {
class Button;
class GameObject;
class Image;
class OnScreenButton;
class RectTransform;
class Text;
}  // namespace engine

namespace BaseArchitecture::Variables {
class Bool;
class Int;
}  // namespace BaseArchitecture::Variables

namespace game {

class IBagCapacity;
class LevelManager;

/// Fill the editor fields before the object is first activated. Every field may stay empty:
/// the operations that need it then do nothing.
class UiManager : public engine::Component {
public:
    UiManager() = default;
    UiManager(const UiManager& other);

    // --- editor fields ----------------------------------------------------------------------
    /// Cash over the level's remaining target.
    engine::Handle<engine::Text> CoinTargetText;
    engine::Handle<::game::LevelManager> LevelManager;
    /// A toggle: on while the bag panel is open.
    engine::Handle<engine::OnScreenButton> BagPackButton;
    engine::Handle<engine::GameObject> BagPackPanel;
    std::shared_ptr<IBagCapacity> BagCapacityManager;
    std::shared_ptr<const engine::Sprite> bagPackSmall;
    std::shared_ptr<const engine::Sprite> bagPackLarge;
    engine::Handle<engine::Image> FillBagPackImage;
    engine::Handle<engine::GameObject> BagpackContainer;
    engine::Handle<engine::Text> ToastText;
    engine::Handle<engine::OnScreenButton> InteractButton;
    engine::Handle<engine::OnScreenButton> DepositButton;
    /// The group of gameplay action buttons.
    engine::Handle<engine::GameObject> InteractionButton;
    engine::Handle<engine::OnScreenButton> PauseButton;
    engine::Handle<engine::RectTransform> Crosshair;
    engine::Handle<engine::GameObject> gameplayCanvas;
    engine::Handle<engine::GameObject> levelCompleteCanvas;
    engine::Handle<engine::GameObject> levelFailCanvas;
    engine::Handle<engine::GameObject> powerUpsCanvas;
    engine::Handle<engine::Button> RestartBtn;
    std::shared_ptr<BaseArchitecture::Variables::Bool> IsLevelTargetMeet;
    std::shared_ptr<BaseArchitecture::Variables::Bool> IsEnergyPowerUp;
    /// The level cash.
    std::shared_ptr<BaseArchitecture::Variables::Int> CurrentCurrency;
    engine::Handle<engine::GameObject> EnemiesTestButton;
    engine::Handle<engine::GameObject> MinimapCanvas;
    /// The scene has a tutorial to walk the player through the controls it hides; without one
    /// the HUD stays whole even before the tutorial is complete.
    bool hasTutorial = false;

    // --- runtime ----------------------------------------------------------------------------
    engine::Handle<engine::RectTransform> toastRect;
    engine::Handle<engine::Image> bagPackIcon;
    bool isBagPackOpen = false;
    std::vector<engine::Handle<engine::Image>> crossHairImages;
    float cacheCrosshairScale = 1.0f;
    float fillValue = 0.0f;
    engine::tween::TweenHandle toastSequence;
    bool isBind = false;
    bool isPowerUps = false;
    /// The interactor's latest word on the interact button, heard even while a simplified HUD
    /// keeps the button down: it only speaks again for a new target.
    bool interactButtonWanted = false;

    void Bind();
    void UnBind();
    void SetTutorial();

    // --- screens ----------------------------------------------------------------------------
    void EnablePowerUps();
    void OnGameplay();
    CORVID::Tasks::Errand OnLevelComplete();
    void OnLevelFail();
    void OnRestartButtonPressed();
    void OnPowerUpsButtonPressed();

    // --- counters ---------------------------------------------------------------------------
    void CurrencyUiUpdate();
    /// After a short delay, colours the counter green once the level's target is met.
    void SetCurrencyColor();
    void UpdateBagPackStatus();

    // --- buttons ----------------------------------------------------------------------------
    void HudButtonHandler(bool status);
    void OnBagPackButtonPressed();
    void InteractButtonhandler(bool status);
    /// Shows the interact button again if the interactor last asked for it (after the HUD was
    /// given back whole while the crosshair already rested on a usable target).
    void RestoreInteractButton();
    void DepositButtonHandler(bool status);
    void SetUI();

    // --- crosshair and toast ----------------------------------------------------------------
    void CrosshairHandling(bool status);
    void OnValuableItemCrossHair();
    void ResetCrossHair();
    void ShowToast(std::string message);

    /// The bag button's rectangle: where loot taken with the crosshair flies to.
    engine::RectTransform* GetBagPackIcon() const;

    /// The tutorial simplifies the HUD: a tutorial is there and not complete yet.
    bool IsTutorialRunning() const;

    std::string TypeName() const override { return "UiManager"; }

    static constexpr float kCurrencyColorDelay = 0.25f;
    static constexpr float kBagFillSeconds = 0.25f;
    static constexpr float kLevelCompleteDelay = 2.5f;
    static constexpr float kMinimapHideDelay = 0.5f;
    static constexpr float kCrosshairSeconds = 0.1f;
    static constexpr float kCrosshairGrowth = 0.1f;
    static constexpr float kToastInSeconds = 0.5f;
    static constexpr float kToastHoldSeconds = 0.25f;
    static constexpr float kToastOutSeconds = 0.5f;
    static constexpr float kToastShownY = 0.0f;
    static constexpr float kToastHiddenY = -800.0f;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

private:
    CORVID::Tasks::Errand DisableMinimapCanvas();
    void ShowCurrencyColor();
    void OnLevelCompleteEvent();
    void OnBagPackToggled(bool on);
    void SetCrosshairLook(const engine::Color& color, float scale);
    int LevelTarget() const;

    engine::tween::TweenHandle bagFill_;
    engine::tween::TweenHandle crosshairScale_;
};

}  // namespace game

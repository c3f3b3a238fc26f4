// Puts the in-level HUD together in code: the action buttons beside the player's controls, the
// counter, bag bar, crosshair, toast and mini-map, the power-ups and result screens, the
// floating message, and the UiManager and energy meter that drive them.
#pragma once

namespace engine {
class GameObject;
class OnScreenButton;
}  // namespace engine

namespace game {
class EnergyButtonHandler;
class PausePanel;
class PowerUpsPanel;
class Interactor;
class MovementController;
class StretchHandUI;
class UiManager;
class LevelManager;
}  // namespace game

namespace game::hud {

/// Object names: the desktop's keys press the controls by name, tests and the tutorial find
/// them the same way.
inline constexpr const char* kHudName = "HUD";
inline constexpr const char* kJumpButtonName = "JumpButton";
inline constexpr const char* kInteractButtonName = "InteractButton";
inline constexpr const char* kHandButtonName = "HandButton";
inline constexpr const char* kBeamButtonName = "BeamButton";
inline constexpr const char* kFireButtonName = "FireButton";
inline constexpr const char* kBagPackButtonName = "BagPackButton";
inline constexpr const char* kDepositButtonName = "DepositButton";
inline constexpr const char* kPauseButtonName = "PauseButton";
inline constexpr const char* kEnergyMeterName = "EnergyMeter";
inline constexpr const char* kActionButtonsName = "InteractionButton";
inline constexpr const char* kCrosshairName = "Crosshair";
inline constexpr const char* kCoinTargetTextName = "CoinTargetText";
inline constexpr const char* kBagFillName = "FillBagPackImage";
inline constexpr const char* kBagPackPanelName = "BagPackPanel";
inline constexpr const char* kToastTextName = "ToastText";
inline constexpr const char* kMinimapName = "MinimapCanvas";
inline constexpr const char* kMiniMapCameraName = "MiniMapCamera";
inline constexpr const char* kPowerUpsCanvasName = "PowerUpsCanvas";
inline constexpr const char* kPlayButtonName = "PlayButton";
inline constexpr const char* kLevelCompleteCanvasName = "LevelCompleteCanvas";
inline constexpr const char* kLevelFailCanvasName = "LevelFailCanvas";
inline constexpr const char* kPauseCanvasName = "PauseCanvas";
inline constexpr const char* kMessageCanvasName = "MessageCanvas";
inline constexpr const char* kMessageTextName = "MessageText";

/// What the HUD needs from the scene; every pointer may be null (its controls then do nothing).
struct HudSetup {
    /// The player's controls canvas (joystick, look area, sprint, crouch): the gameplay HUD is
    /// built onto it, so it shows and hides with the rest of the gameplay screen.
    engine::GameObject* controlsCanvas = nullptr;
    MovementController* movement = nullptr;
    Interactor* interactor = nullptr;
    StretchHandUI* hand = nullptr;
    ::game::LevelManager* levelManager = nullptr;
    /// The scene has a tutorial, which simplifies the HUD until it is complete.
    bool hasTutorial = false;
};

/// What BuildHud made, for the scene to wire further (the deposit button to the inventory, the
/// fire button to the weapon); valid for the caller's frame only.
struct HudParts {
    UiManager* ui = nullptr;
    EnergyButtonHandler* energy = nullptr;
    engine::OnScreenButton* jump = nullptr;
    engine::OnScreenButton* interact = nullptr;
    engine::OnScreenButton* beam = nullptr;
    engine::OnScreenButton* fire = nullptr;
    engine::OnScreenButton* bag = nullptr;
    engine::OnScreenButton* deposit = nullptr;
    engine::OnScreenButton* pause = nullptr;
    /// Empty and hidden; the bag's contents go in it.
    engine::GameObject* bagPackPanel = nullptr;
    engine::GameObject* powerUpsCanvas = nullptr;
    /// Its level manager is the scene's, set once the levels are built.
    PowerUpsPanel* powerUps = nullptr;
    PausePanel* pausePanel = nullptr;
};

/// Builds the HUD. The gameplay screen starts hidden and the power-ups screen shows first, as
/// the game state asks. Call while building the scene, after the player and its controls.
HudParts BuildHud(const HudSetup& setup);

}  // namespace game::hud

// Puts the tutorial's screen together in code (the notification panel, the pointing hands, the
// cash-counter and bag explanations with their next buttons) and the TutorialManager that runs
// it, wired to the player's controls and the HUD.
#pragma once

namespace engine {
class GameObject;
class Joystick;
class RectTransform;
}  // namespace engine

namespace game {
class EnergyButtonHandler;
class Interactor;
class LookArea;
class MovementController;
class TutorialManager;
}  // namespace game

namespace game::tutorial {

/// Object names of what the tutorial draws: a player reads the notification and follows the
/// shown hand (it sits on the control to use) and the shown footprints (the prints under the
/// level's "Tutorial" object named after each trail: "DoorFootprint", "OvenFootprint",
/// "CabinetFootprint", "DepositeFootprint").
inline constexpr const char* kTutorialCanvasName = "TutorialCanvas";
inline constexpr const char* kNotificationName = "Notification";
inline constexpr const char* kNotificationTextName = "NotificationText";
inline constexpr const char* kHandPanelName = "TutorialHands";
inline constexpr const char* kJoystickHandName = "JoystickHand";
inline constexpr const char* kRightButtonHandName = "RightButtonHand";
inline constexpr const char* kDepositButtonHandName = "DepositButtonHand";
inline constexpr const char* kDragHandName = "DragHand";
inline constexpr const char* kUiTutorialName = "TutorialUI";
inline constexpr const char* kCurrencyPanelName = "CurrencyTutorial";
inline constexpr const char* kBagPackPanelName = "BagPackTutorial";
inline constexpr const char* kCurrencyNextName = "CurrencyNext";
inline constexpr const char* kBagPackNextName = "BagPackNext";

/// The nine notification texts, in the order the steps use them.
extern const char* const kTutorialMessages[9];

/// What the tutorial points at; every pointer may be null (that part is then left out).
struct TutorialSetup {
    MovementController* movement = nullptr;
    engine::Joystick* joystick = nullptr;
    LookArea* lookArea = nullptr;
    Interactor* interactor = nullptr;
    EnergyButtonHandler* handButton = nullptr;
    engine::GameObject* depositButton = nullptr;
    engine::GameObject* healthBar = nullptr;
};

/// Builds the tutorial's canvas (hidden parts only) and its manager. Call while building the
/// gameplay scene, after the HUD.
TutorialManager* BuildTutorial(const TutorialSetup& setup);

}  // namespace game::tutorial

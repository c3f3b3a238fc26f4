// The guided first level: one fixed walk through the controls (the joystick to the door, the hand
// on it, the oven, looking at and grabbing an item, the cabinet, a second item, the deposit). Each
// step shows its footprints, a pointing hand over the control to use and a notification, locks the
// controls the step does not need, and waits for the game to report the step done.
#pragma once

#include <string>
#include <vector>

#include "engine/objects/Component.h"
#include "engine/objects/Object.h"
#include "engine/tween/TweenHandle.h"

namespace engine {
class GameObject;
class Joystick;
class RectTransform;
class Text;
}  // namespace engine

namespace game {

class EnergyButtonHandler;
class InteractableItem;
class Interactor;
class LookArea;
class MovementController;

/// Fill the fields before the object is first enabled; any may stay empty (what needs it is
/// skipped). The level's own objects (footprints, trigger volumes, the cabinet) exist only once
/// the level is built: `FindLevelObjects` takes them when the run starts. The game reports the
/// steps through `InteractionTutorialEvents`, which the manager listens to while enabled.
class TutorialManager : public engine::Component {
public:
    /// The step the routine is on: its actions have run and it waits for its condition.
    enum class Step : int {
        Started = 0,       // the UI tutorial explains the cash counter and the bag
        JoystickStart,     // a short pause with the door's footprints showing
        WalkToDoor,        // until the player walks
        ReachDoor,         // until the crosshair has reached the door
        OpenDoor,          // the hand opens it
        WalkToOven,        // until the oven's volume is entered
        LookAtItem,        // drag to look at an item
        PickItem,          // the hand grabs it
        WalkToCabinet,     // until the cabinet's volume is entered
        LookAtCabinet,     // drag to look at the cabinet
        OpenCabinet,       // the hand opens it
        LookAtSecondItem,  // the item inside
        PickSecondItem,    // the hand grabs it
        WalkToDeposit,     // until the deposit button shows
        Deposit,           // the deposit button is pressed
        Completed,         // stored; the run goes on as a normal level
    };
    static constexpr int kStepCount = 16;

    // --- editor fields ----------------------------------------------------------------------
    /// "Tutorial": the level's tutorial objects (trigger volumes, footprints).
    engine::Handle<engine::GameObject> TutorialObject;
    /// "Tutorial UI": the root of the cash-counter and bag explanations.
    engine::Handle<engine::GameObject> UiTutorial;
    /// The hand button.
    engine::Handle<EnergyButtonHandler> Lefthand;
    engine::Handle<engine::GameObject> DepositButton;
    /// "Joysick".
    engine::Handle<engine::Joystick> Joystick;
    /// "Controller": its player state is watched.
    engine::Handle<MovementController> Controller;
    /// "Notification": the panel that slides in with each text.
    engine::Handle<engine::RectTransform> NotificationImage;
    engine::Handle<engine::Text> NotificationText;
    /// "Drag ": the drag-to-look area.
    engine::Handle<LookArea> DragArea;
    /// "Cabinet": the cabinet door to open.
    engine::Handle<InteractableItem> CabinetItem;
    /// "Deposit Cam": shown in the last step.
    engine::Handle<engine::GameObject> DepositCam;
    /// "Health Bar": hidden for the whole tutorial.
    engine::Handle<engine::GameObject> HealthBar;
    /// "Tutorial Hands": parent of the pointing hands.
    engine::Handle<engine::GameObject> TutorialHandPanel;
    engine::Handle<engine::GameObject> JoystickHand;
    engine::Handle<engine::GameObject> RightButtonHand;
    engine::Handle<engine::GameObject> DepositButtonHand;
    engine::Handle<engine::GameObject> DragHand;
    /// "Footprint": the trails to the door, the oven, the cabinet and the deposit machine.
    engine::Handle<engine::GameObject> DoorFootprint;
    engine::Handle<engine::GameObject> OvenFootprint;
    engine::Handle<engine::GameObject> CabinetFootprint;
    engine::Handle<engine::GameObject> DepositeFootprint;
    /// The notification's slide and typing time, and the pause before the first step.
    float Duration = 0.25f;
    /// The crosshair's interactor. A look step that starts with the crosshair already resting on
    /// an item has it taken afresh, so that item counts as looked at.
    engine::Handle<::game::Interactor> Interactor;
    /// "Tutorial Message": nine texts, used in order.
    std::vector<std::string> TutorialMessages;
    /// Set by the trigger volumes.
    bool IsOvenTrigger = false;
    bool IsCabinetTrigger = false;

    // --- run-time ---------------------------------------------------------------------------
    engine::tween::TweenHandle notificationSequence;
    bool canShowHand = false;
    bool isDoorOpen = false;
    bool crossHairOnOven = false;
    bool isItemCollected = false;
    bool isDepositButtonPressed = false;
    bool crossHairOnCabinet = false;

    /// Notification x while showing, and where it slides out to and in from.
    static constexpr float kShownX = 0.0f;
    static constexpr float kOffscreenX = 1500.0f;
    /// The trigger volumes go this long after the player enters them.
    static constexpr float kTriggerLifetime = 0.5f;

    /// Started with the run (the game manager's onGameplay): nothing when the tutorial is
    /// complete or the level has no tutorial; otherwise the step routine starts from step 0.
    void CheckForTutorial();
    /// Takes the level's footprints, trigger volumes and tutorial cabinet from the active level.
    void FindLevelObjects();

    // --- handlers of the step hooks ---------------------------------------------------------
    void EnableHandButton();
    void SetDoorOpenStatus();
    void SetItemStatus();
    void SetItemCollected();
    void SetDepositButtonStatus();

    /// false locks the joystick and the look area (both hidden); true gives them back.
    void ControllerHandler(bool status);
    /// Shows or hides the hand button and the hand pointing at it.
    void HandButtonHandler(bool status);
    void ShowNotification(const std::string& text);
    void ClearText();
    void EnableDepositCam();
    void SetTutorialComplete();
    static void EnableDisableObject(const engine::Handle<engine::GameObject>& object, bool status);
    static void FootPrintHandler(const engine::Handle<engine::GameObject>& footPrint, bool status);
    /// An analytics design event.
    static void ShowLog(const std::string& log);

    /// Where the routine is; -1 before it starts and after it ends.
    int CurrentStep() const { return running_ ? step_ : -1; }
    bool IsRunning() const { return running_; }

    std::string TypeName() const override { return "TutorialManager"; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void Subscribe(bool on);
    void EnterStep(int step);
    bool StepDone(int step) const;
    void RunJoystickHand();
    void LookAfresh();
    void GiveBackTheWholeHud();
    void Message(int index);
    bool Shown(const engine::Handle<engine::GameObject>& object) const;
    void AttachTrigger(const char* name, bool isOven);

    bool running_ = false;
    bool joystickHandRunning_ = false;
    int step_ = -1;
    float stepStartTime_ = 0.0f;
    bool subscribed_ = false;
};

}  // namespace game

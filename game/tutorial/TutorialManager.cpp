// The step routine is a table walked once per frame: entering a step runs its actions, and the
// next frame that finds its condition true enters the one after. Locking the controls hides them,
// so what the player can use is exactly what is on screen.
#include "game/tutorial/TutorialManager.h"

#include "engine/objects/GameObject.h"
#include "engine/objects/SceneManager.h"
#include "engine/objects/Time.h"
#include "engine/objects/Transform.h"
#include "engine/system/Log.h"
#include "engine/tween/DOTween.h"
#include "engine/tween/TweenShortcuts.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/controls/Joystick.h"
#include "engine/ui/controls/OnScreenButton.h"
#include "game/core/GameEnums.h"
#include "game/flow/GameManager.h"
#include "game/hud/EnergyButtonHandler.h"
#include "game/hud/UiManager.h"
#include "game/interaction/InteractableItem.h"
#include "game/interaction/InteractionTutorialEvents.h"
#include "game/interaction/Interactor.h"
#include "game/levels/LevelBuilder.h"
#include "game/levels/LevelData.h"
#include "game/persistence/PreferenceHandler.h"
#include "game/player/LookArea.h"
#include "game/player/MovementController.h"
#include "game/services/AnalyticsHandler.h"
#include "game/tutorial/TutorialTrigger.h"

namespace game {

namespace {

using Plain = engine::StaticEvent<>::Handler;

// Shows or hides the object that owns the component. An empty handle is ignored, so an unassigned
// HUD part does not stop a step.
template <class T>
void ShowObjectOf(const engine::Handle<T>& component, bool visible) {
    if (T* c = component.Get()) c->gameObject().SetActive(visible);
}

/// The analytics event a step sends as it starts, or nullptr.
const char* StepEvent(int step) {
    switch (static_cast<TutorialManager::Step>(step)) {
        case TutorialManager::Step::Started: return "Tutorial:Started";
        case TutorialManager::Step::JoystickStart: return "Tutorial:JoystickStart";
        case TutorialManager::Step::OpenDoor: return "Tutorial:DoorOpen";
        case TutorialManager::Step::LookAtItem: return "Tutorial :CameraLook";
        case TutorialManager::Step::PickItem: return "Tutorial:ItemPick";
        case TutorialManager::Step::OpenCabinet: return "Tutorial:OpenCabinet";
        case TutorialManager::Step::PickSecondItem: return "Tutorial:PickSecondItem";
        case TutorialManager::Step::Deposit: return "Tutorial:DepositItem";
        default: return nullptr;
    }
}

}  // namespace

// --- lifecycle --------------------------------------------------------------------------------

void TutorialManager::OnEnable() {
    Subscribe(true);
}

void TutorialManager::OnDisable() {
    Subscribe(false);
}

void TutorialManager::Subscribe(bool on) {
    // Makes repeated calls harmless: a second Subscribe(true) would otherwise add each handler
    // again, and one event would then be handled twice.
    if (on == subscribed_) return;
    subscribed_ = on;
    struct Hook {
        engine::StaticEvent<>& event;
        Plain handler;
    };
    // One table serves both directions, so a hook added here is also removed when the component is
    // disabled. The handlers are rebuilt on each call, and removal relies on equal method and
    // object giving an equal handler.
    const Hook hooks[] = {
        {GameManager::onGameplay, Plain::From<&TutorialManager::CheckForTutorial>(this)},
        {InteractionTutorialEvents::OnInteractDoor,
         Plain::From<&TutorialManager::EnableHandButton>(this)},
        {InteractionTutorialEvents::OnDoorOpen,
         Plain::From<&TutorialManager::SetDoorOpenStatus>(this)},
        {InteractionTutorialEvents::OnCrosshairItem,
         Plain::From<&TutorialManager::SetItemStatus>(this)},
        {InteractionTutorialEvents::OnItemCollected,
         Plain::From<&TutorialManager::SetItemCollected>(this)},
        {InteractionTutorialEvents::OnDeposit,
         Plain::From<&TutorialManager::SetDepositButtonStatus>(this)},
    };
    for (const Hook& hook : hooks) {
        if (on) {
            hook.event.Subscribe(hook.handler);
        } else {
            hook.event.Unsubscribe(hook.handler);
        }
    }
}

// Runs when gameplay begins and puts the whole tutorial back to its starting state. It enters no
// step itself; Update does that once the opening delay has passed.
void TutorialManager::CheckForTutorial() {
    if (PreferenceHandler::IsTutorialComplete()) return;
    FindLevelObjects();
    if (!TutorialObject.Get()) {
        engine::Log::Info("TutorialManager: the level has no tutorial; none runs");
        GiveBackTheWholeHud();
        return;
    }
    // Must be cleared before the first step shows UiTutorial. With the flag still set,
    // GamePlayTutorial would show no panels and the Started step would end at once.
    PreferenceHandler::SetIsUiTutorialComplete(false);
    EnableDisableObject(TutorialObject, true);
    EnableDisableObject(TutorialHandPanel, true);
    // Everything the steps show starts hidden: only the current step's prompts are on screen.
    for (const auto* hand : {&JoystickHand, &RightButtonHand, &DepositButtonHand, &DragHand}) {
        EnableDisableObject(*hand, false);
    }
    for (const auto* trail : {&DoorFootprint, &OvenFootprint, &CabinetFootprint, &DepositeFootprint}) {
        FootPrintHandler(*trail, false);
    }
    ShowObjectOf(Lefthand, false);
    ShowObjectOf(NotificationImage, false);
    if (engine::RectTransform* panel = NotificationImage.Get()) {
        // Parked at the negative off-screen position, from which ShowNotification slides it in.
        // The height is kept.
        panel->SetAnchoredPosition({-kOffscreenX, panel->anchoredPosition().y});
    }
    ClearText();
    // StepDone reads most of these flags, so one left over from an earlier run would let a step
    // finish before the player has done anything.
    canShowHand = isDoorOpen = crossHairOnOven = isItemCollected = false;
    isDepositButtonPressed = crossHairOnCabinet = false;
    IsOvenTrigger = IsCabinetTrigger = false;
    running_ = true;
    joystickHandRunning_ = false;
    // Step -1 is the opening delay, measured from the time stored below.
    step_ = -1;
    stepStartTime_ = engine::Time::time();
}

// A level picked by hand (the developer's --level) before the tutorial is done has nothing to
// guide it, so it gets the HUD the tutorial would have simplified.
void TutorialManager::GiveBackTheWholeHud() {
    UiManager* ui = engine::SceneManager::FindObjectOfType<UiManager>();
    // A HUD that is not in tutorial mode is left as it is.
    if (ui == nullptr || !ui->IsTutorialRunning()) return;
    ui->hasTutorial = false;
    ui->HudButtonHandler(true);
    // The player may already be looking at the entrance door: the interactor will not ask again.
    ui->RestoreInteractButton();
    ShowObjectOf(ui->PauseButton, true);
    EnableDisableObject(ui->MinimapCanvas, true);
}

// Takes the first active level whose content has a "Tutorial" child and fills the handles from it.
// When none is found it returns early, and CheckForTutorial recognises that by the empty
// TutorialObject.
void TutorialManager::FindLevelObjects() {
    engine::Transform* tutorial = nullptr;
    std::vector<LevelData*> levels;
    engine::SceneManager::FindObjectsOfType(levels);
    for (LevelData* level : levels) {
        if (!level->gameObject().activeInHierarchy()) continue;
        tutorial = level->transform().Find(std::string(levels::LevelBuilder::ContentName) + "/Tutorial");
        if (tutorial != nullptr) break;
    }
    if (tutorial == nullptr) return;
    TutorialObject = &tutorial->gameObject();
    const auto child = [tutorial](const char* name) -> engine::GameObject* {
        engine::Transform* t = tutorial->Find(name);
        // A missing child gives an empty handle, which the show and hide helpers ignore, so a
        // level may leave out a footprint trail.
        return t != nullptr ? &t->gameObject() : nullptr;
    };
    DoorFootprint = child("DoorFootprint");
    OvenFootprint = child("OvenFootprint");
    CabinetFootprint = child("CabinetFootprint");
    DepositeFootprint = child("DepositeFootprint");
    AttachTrigger("OvenTrigger", true);
    AttachTrigger("CabinetTrigger", false);
    // An item that is already assigned is kept. Otherwise the first active tutorial item that is
    // not a door is taken. The OpenCabinet step and SetDepositButtonStatus both read its status,
    // so they depend on this choice.
    if (!CabinetItem.Get()) {
        std::vector<InteractableItem*> items;
        engine::SceneManager::FindObjectsOfType(items);
        for (InteractableItem* item : items) {
            if (item->IsTutorialItem && item->facingType != FacingType::Door &&
                item->gameObject().activeInHierarchy()) {
                CabinetItem = item;
                break;
            }
        }
    }
}

// Connects a named volume in the level to this manager. `isOven` tells the two volumes apart, as
// both use the same component.
void TutorialManager::AttachTrigger(const char* name, bool isOven) {
    engine::GameObject* root = TutorialObject.Get();
    engine::Transform* volume = root != nullptr ? root->transform().Find(name) : nullptr;
    if (volume == nullptr) {
        engine::Log::Warning("TutorialManager: the level's tutorial has no {}", name);
        return;
    }
    // An existing trigger is reused, so running the setup again does not put a second one on the
    // same volume.
    auto* trigger = volume->gameObject().GetComponent<TutorialTrigger>();
    if (trigger == nullptr) trigger = volume->gameObject().AddComponent<TutorialTrigger>();
    trigger->Manager = this;
    trigger->IsOven = isOven;
}

// Enters at most one step per frame. Even if several conditions already hold, each step's actions
// run before the next step's condition is looked at.
void TutorialManager::Update() {
    if (!running_) return;
    // Runs before the step test, so in the frame the hand button appears the joystick prompt is
    // hidden first and OpenDoor is entered afterwards.
    if (joystickHandRunning_) RunJoystickHand();
    if (step_ < 0) {
        if (engine::Time::time() - stepStartTime_ >= Duration) EnterStep(0);
        return;
    }
    if (StepDone(step_)) EnterStep(step_ + 1);
}

// --- the steps --------------------------------------------------------------------------------

void TutorialManager::EnterStep(int step) {
    step_ = step;
    // Restarted for every step, though only JoystickStart measures time from it.
    stepStartTime_ = engine::Time::time();
    if (const char* event = StepEvent(step)) ShowLog(event);
    switch (static_cast<Step>(step)) {
        case Step::Started:
            EnableDisableObject(HealthBar, false);
            ControllerHandler(false);
            // Brings up the two introduction panels; this step lasts until their last click stores
            // the UI tutorial as complete.
            EnableDisableObject(UiTutorial, true);
            break;
        case Step::JoystickStart:
            ControllerHandler(true);
            ShowObjectOf(DragArea, false);  // the joystick only
            FootPrintHandler(DoorFootprint, true);
            ShowObjectOf(NotificationImage, true);
            break;
        case Step::WalkToDoor:
            Message(0);
            EnableDisableObject(JoystickHand, true);
            break;
        case Step::ReachDoor:
            // From here RunJoystickHand controls the joystick prompt, which WalkToDoor had simply
            // switched on.
            joystickHandRunning_ = true;
            break;
        case Step::OpenDoor:
            // The player is held at the door: with joystick and look area hidden, the hand button
            // is what is left to press.
            ControllerHandler(false);
            Message(1);
            EnableDisableObject(RightButtonHand, true);
            break;
        case Step::WalkToOven:
            ControllerHandler(true);
            FootPrintHandler(DoorFootprint, false);
            FootPrintHandler(OvenFootprint, true);
            HandButtonHandler(false);
            Message(2);
            break;
        case Step::LookAtItem:
            ControllerHandler(false);
            // Must follow ControllerHandler(false), which hides the look area as well. The result
            // is looking without walking.
            ShowObjectOf(DragArea, true);
            EnableDisableObject(DragHand, true);
            LookAfresh();
            break;
        case Step::PickItem:
            // Hides the look area that the previous step had shown, so the aim stays on the item
            // while it is picked up.
            ControllerHandler(false);
            EnableDisableObject(DragHand, false);
            HandButtonHandler(true);
            break;
        case Step::WalkToCabinet:
            FootPrintHandler(OvenFootprint, false);
            // Still true from the first item. Unless it is cleared, PickSecondItem would be over
            // in the frame after it begins.
            isItemCollected = false;
            HandButtonHandler(false);
            ControllerHandler(true);
            FootPrintHandler(CabinetFootprint, true);
            Message(3);
            break;
        case Step::LookAtCabinet:
            ControllerHandler(false);
            // The look area stays visible from here through PickSecondItem, since none of those
            // steps calls ControllerHandler; WalkToDeposit then brings the joystick back.
            ShowObjectOf(DragArea, true);
            Message(4);
            LookAfresh();
            break;
        case Step::OpenCabinet:
            // LookAtSecondItem waits on the same flag as LookAtItem, where it was already set.
            // Clearing it also sends the next crosshair report into the first branch of
            // SetItemStatus.
            crossHairOnOven = false;
            HandButtonHandler(true);
            break;
        case Step::LookAtSecondItem:
            if (InteractableItem* cabinet = CabinetItem.Get()) cabinet->ColliderHandler(false);
            HandButtonHandler(false);
            FootPrintHandler(CabinetFootprint, false);
            Message(5);
            LookAfresh();
            break;
        case Step::PickSecondItem:
            HandButtonHandler(true);
            break;
        case Step::WalkToDeposit:
            // Returns walking to the player, who has been held in place since LookAtCabinet.
            ControllerHandler(true);
            FootPrintHandler(DepositeFootprint, true);
            Message(6);
            HandButtonHandler(false);
            break;
        case Step::Deposit:
            ControllerHandler(false);
            FootPrintHandler(DepositeFootprint, false);
            EnableDisableObject(DepositButtonHand, true);
            Message(7);
            break;
        case Step::Completed:
            EnableDepositCam();
            Message(8);
            EnableDisableObject(DepositButtonHand, false);
            ControllerHandler(false);
            SetTutorialComplete();
            // Stops Update from doing further work. Completed has no next step, and StepDone
            // answers false for it.
            running_ = false;
            joystickHandRunning_ = false;
            break;
    }
}

// Asked every frame and changes nothing. Some steps wait for a flag set by an event handler or
// trigger, one waits for time to pass, and the others look at the player, the HUD or the cabinet
// directly.
bool TutorialManager::StepDone(int step) const {
    switch (static_cast<Step>(step)) {
        case Step::Started: return PreferenceHandler::IsUiTutorialComplete();
        case Step::JoystickStart: return engine::Time::time() - stepStartTime_ >= Duration;
        case Step::WalkToDoor: {
            const MovementController* controller = Controller.Get();
            // Ends at the player's first walking frame, not on arrival; ReachDoor covers the rest
            // of the way.
            return controller != nullptr && controller->GetPlayerState() == PlayerState::Walk;
        }
        case Step::ReachDoor: {
            const EnergyButtonHandler* hand = Lefthand.Get();
            // The hand button becomes active through EnableHandButton when the door reports an
            // interaction, so its visibility stands for having arrived.
            return hand != nullptr && hand->gameObject().activeSelf();
        }
        case Step::OpenDoor: return isDoorOpen;
        case Step::WalkToOven: return IsOvenTrigger;
        case Step::LookAtItem: return crossHairOnOven;
        case Step::PickItem: return isItemCollected;
        case Step::WalkToCabinet: return IsCabinetTrigger;
        case Step::LookAtCabinet: return crossHairOnCabinet;
        case Step::OpenCabinet: {
            const InteractableItem* cabinet = CabinetItem.Get();
            // Without a cabinet item the answer is false, and the step keeps waiting.
            return cabinet != nullptr && cabinet->GetItemStatus();
        }
        case Step::LookAtSecondItem: return crossHairOnOven;
        case Step::PickSecondItem: return isItemCollected;
        // This file does not show the deposit button; the step waits until it is visible, with its
        // parents active too.
        case Step::WalkToDeposit: return Shown(DepositButton);
        case Step::Deposit: return isDepositButtonPressed;
        case Step::Completed: return false;
    }
    return false;
}

// Reminds an idle player to move: the prompt shows while the player stands still and hides while
// walking. It switches itself off for good once the hand button is active, because the door has
// then been reached.
void TutorialManager::RunJoystickHand() {
    const EnergyButtonHandler* hand = Lefthand.Get();
    if (hand != nullptr && hand->gameObject().activeSelf()) {
        EnableDisableObject(JoystickHand, false);
        joystickHandRunning_ = false;
        return;
    }
    const MovementController* controller = Controller.Get();
    EnableDisableObject(JoystickHand,
                        controller != nullptr && controller->GetPlayerState() == PlayerState::Idle);
}

// The game reports a look when the crosshair moves onto an item; a player who walked up already
// aiming at it would wait in vain for a report of a look made before the step began.
void TutorialManager::LookAfresh() {
    // The type needs its full name here, because the member called Interactor hides it inside the
    // class.
    if (::game::Interactor* interactor = Interactor.Get()) interactor->ClearCurrentTarget();
}

void TutorialManager::Message(int index) {
    // An index outside the list shows nothing, so a shorter message list leaves the previous text
    // in place. The steps use 0 to 8, which takes nine entries.
    if (index >= 0 && index < static_cast<int>(TutorialMessages.size())) {
        ShowNotification(TutorialMessages[static_cast<std::size_t>(index)]);
    }
}

bool TutorialManager::Shown(const engine::Handle<engine::GameObject>& object) const {
    const engine::GameObject* go = object.Get();
    // Tests the whole parent chain, so a button that is active under a hidden panel does not count
    // as shown.
    return go != nullptr && go->activeInHierarchy();
}

// --- step hooks -------------------------------------------------------------------------------

void TutorialManager::EnableHandButton() {
    // Only the first door report of a run shows the button. Later reports are ignored, so they
    // cannot bring it back after a step has hidden it through HandButtonHandler.
    if (canShowHand) return;
    canShowHand = true;
    ShowObjectOf(Lefthand, true);
}

void TutorialManager::SetDoorOpenStatus() {
    isDoorOpen = true;
}

// One crosshair event serves three steps. At the oven, IsOvenTrigger is true and the first report
// sets crossHairOnOven. At the cabinet that flag is still set, so a report sets
// crossHairOnCabinet. OpenCabinet then clears crossHairOnOven, and the next report sets it again
// for the second item.
void TutorialManager::SetItemStatus() {
    if (!crossHairOnOven) {
        if (IsOvenTrigger) crossHairOnOven = true;
    } else if (IsCabinetTrigger) {
        crossHairOnCabinet = true;
    }
}

void TutorialManager::SetItemCollected() {
    isItemCollected = true;
}

void TutorialManager::SetDepositButtonStatus() {
    const InteractableItem* cabinet = CabinetItem.Get();
    // A deposit counts only after the cabinet has been used and an item collected since
    // WalkToCabinet cleared the flag, so an earlier one cannot complete the Deposit step in
    // advance.
    if (cabinet != nullptr && cabinet->GetItemStatus() && isItemCollected) {
        isDepositButtonPressed = true;
    }
}

// --- helpers ----------------------------------------------------------------------------------

void TutorialManager::ControllerHandler(bool status) {
    if (!status) LookArea::ResetData();
    ShowObjectOf(Joystick, status);
    ShowObjectOf(DragArea, status);
}

void TutorialManager::HandButtonHandler(bool status) {
    if (!status) {
        // The button is reset before its object is hidden, while it is still active.
        if (EnergyButtonHandler* hand = Lefthand.Get()) hand->ResetButtonStatus();
    }
    ShowObjectOf(Lefthand, status);
    EnableDisableObject(RightButtonHand, status);
}

// Builds one tween sequence that slides out an old message if there is one, slides the panel in
// and then types the new text.
void TutorialManager::ShowNotification(const std::string& text) {
    engine::RectTransform* panel = NotificationImage.Get();
    engine::Text* label = NotificationText.Get();
    if (panel == nullptr || label == nullptr) return;
    // Stops a message still in progress without jumping to its end, so two sequences never move
    // the panel together and it stays where it was.
    notificationSequence.Kill(false);
    auto sequence = engine::tween::DOTween::Sequence();
    // The slide-out is for a panel resting exactly at its shown position with text on it. One
    // caught halfway fails the comparison and goes straight to the shown position from where it
    // is.
    if (!label->text().empty() && panel->anchoredPosition().x == kShownX) {
        // The callback runs after the slide, when panel or label may be gone, so it holds handles
        // and tests each one.
        const engine::Handle<engine::RectTransform> rect(*panel);
        const engine::Handle<engine::Text> labelHandle(*label);
        sequence.Append(engine::tween::DOAnchorPosX(*panel, kOffscreenX, Duration))
            .AppendCallback([rect, labelHandle] {
                if (engine::Text* l = labelHandle.Get()) l->SetText("");
                if (engine::RectTransform* r = rect.Get()) {
                    r->SetAnchoredPosition({-kOffscreenX, r->anchoredPosition().y});
                }
            });
    }
    sequence.Append(engine::tween::DOAnchorPosX(*panel, kShownX, Duration))
        .Append(engine::tween::DOText(*label, text, Duration, true));
    notificationSequence = sequence;
}

void TutorialManager::ClearText() {
    if (engine::Text* label = NotificationText.Get()) label->SetText("");
}

void TutorialManager::EnableDepositCam() {
    EnableDisableObject(DepositCam, true);
}

// Both flags are stored: the first makes CheckForTutorial return at once from now on, and either
// one keeps GamePlayTutorial from showing its panels again.
void TutorialManager::SetTutorialComplete() {
    ShowLog("Tutorial:Completed");
    PreferenceHandler::SetIsTutorialComplete(true);
    PreferenceHandler::SetIsUiTutorialComplete(true);
    EnableDisableObject(TutorialObject, false);
    EnableDisableObject(TutorialHandPanel, false);
    EnableDisableObject(UiTutorial, false);
}

void TutorialManager::EnableDisableObject(const engine::Handle<engine::GameObject>& object,
                                          bool status) {
    if (engine::GameObject* go = object.Get()) go->SetActive(status);
}

void TutorialManager::FootPrintHandler(const engine::Handle<engine::GameObject>& footPrint,
                                       bool status) {
    EnableDisableObject(footPrint, status);
}

void TutorialManager::ShowLog(const std::string& log) {
    AnalyticsHandler::LogDesignEvent(log);
}

}  // namespace game

// Waits are errand delays on game time, so the result screen and the counter colour pause with
// the game. Every wait re-resolves the manager through a handle: the scene may be gone by then.
#include "game/hud/UiManager.h"

#include "engine/math/Color.h"
#include "engine/content/Assets.h"
#include "engine/objects/ErrandBridge.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/SceneManager.h"
#include "engine/objects/Transform.h"
#include "engine/tween/DOTween.h"
#include "engine/tween/TweenShortcuts.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/controls/OnScreenButton.h"
#include "game/core/GameEvents.h"
#include "game/flow/GameManager.h"
#include "game/core/IBagCapacity.h"
#include "game/interaction/InteractionSystemEvent.h"
#include "game/levels/LevelManager.h"
#include "game/persistence/PreferenceHandler.h"
#include "game/persistence/variables/Bool.h"
#include "game/persistence/variables/Int.h"

namespace game {

namespace {

using CORVID::Tasks::Errand;
using Plain = engine::StaticEvent<>::Handler;
using Flag = engine::StaticEvent<bool>::Handler;
using Message = engine::StaticEvent<std::string>::Handler;

const engine::Color kGreen{0.0f, 1.0f, 0.0f, 1.0f};
const engine::Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};

// An empty handle is skipped, which is what lets the screens and buttons be left unassigned in the
// editor.
void Show(const engine::Handle<engine::GameObject>& object, bool visible) {
    if (engine::GameObject* go = object.Get()) go->SetActive(visible);
}

// Switches the component's whole object on or off rather than the component itself, so the
// button's graphics and children go with it.
template <class T>
void ShowObjectOf(const engine::Handle<T>& component, bool visible) {
    if (T* c = component.Get()) c->gameObject().SetActive(visible);
}

}  // namespace

// Copies the base and the editor fields only. Handles found in Awake, the open-bag flag, the
// wanted-button flag and the tween handles start at their defaults, so a copy finds its own
// crosshair images and never drives the original's tweens. A new editor field has to be added to
// this list by hand, or copies will silently lose it. The shared_ptr fields go on pointing to the
// same variables and sprites as the original.
UiManager::UiManager(const UiManager& other)
    : engine::Component(other),
      CoinTargetText(other.CoinTargetText),
      LevelManager(other.LevelManager),
      BagPackButton(other.BagPackButton),
      BagPackPanel(other.BagPackPanel),
      BagCapacityManager(other.BagCapacityManager),
      bagPackSmall(other.bagPackSmall),
      bagPackLarge(other.bagPackLarge),
      FillBagPackImage(other.FillBagPackImage),
      BagpackContainer(other.BagpackContainer),
      ToastText(other.ToastText),
      InteractButton(other.InteractButton),
      DepositButton(other.DepositButton),
      InteractionButton(other.InteractionButton),
      PauseButton(other.PauseButton),
      Crosshair(other.Crosshair),
      gameplayCanvas(other.gameplayCanvas),
      levelCompleteCanvas(other.levelCompleteCanvas),
      levelFailCanvas(other.levelFailCanvas),
      powerUpsCanvas(other.powerUpsCanvas),
      RestartBtn(other.RestartBtn),
      IsLevelTargetMeet(other.IsLevelTargetMeet),
      IsEnergyPowerUp(other.IsEnergyPowerUp),
      CurrentCurrency(other.CurrentCurrency),
      EnemiesTestButton(other.EnemiesTestButton),
      MinimapCanvas(other.MinimapCanvas),
      hasTutorial(other.hasTutorial) {}

// --- lifecycle --------------------------------------------------------------------------------

void UiManager::Awake() {
    // Cleared first so that the list holds just the images found by this pass.
    crossHairImages.clear();
    if (engine::RectTransform* crosshair = Crosshair.Get()) {
        std::vector<engine::Image*> images;
        crosshair->gameObject().GetComponentsInChildren<engine::Image>(images, true);
        for (engine::Image* image : images) crossHairImages.emplace_back(*image);
    }
    if (engine::Text* toast = ToastText.Get()) {
        // The toast slides by its anchored position, which needs the RectTransform. If the cast
        // fails the handle stays empty and ShowToast returns early.
        toastRect = dynamic_cast<engine::RectTransform*>(&toast->transform());
    }
    if (engine::OnScreenButton* bag = BagPackButton.Get()) {
        bagPackIcon = bag->gameObject().GetComponent<engine::Image>();
    }
}

// Listens from here until OnDisable, so events raised while the object is disabled are missed and
// not replayed. The tutorial check is repeated at each enabling, because the tutorial may have
// been completed in the meantime.
void UiManager::OnEnable() {
    Bind();
    if (IsTutorialRunning()) SetTutorial();
}

void UiManager::OnDisable() {
    UnBind();
}

void UiManager::Start() {
    if (engine::RectTransform* crosshair = Crosshair.Get()) {
        // The resting scale that both crosshair looks are computed from. Only x is read, so the
        // crosshair is taken to be scaled evenly.
        cacheCrosshairScale = crosshair->localScale().x;
    }
    // The inventory, built after the HUD, owns the bag's panel and capacity.
    if (engine::GameObject* panel = GameEvents::InvokeGetBagPackPanel()) {
        // The inventory's panel replaces the one set in the editor. The old one is destroyed only
        // if it is a different object, since otherwise the panel about to be used would be lost.
        // The new panel then takes the current open state, which keeps it in step with the toggle.
        engine::GameObject* own = BagPackPanel.Get();
        if (own != nullptr && own != panel) engine::Object::Destroy(own);
        BagPackPanel = panel;
        panel->SetActive(isBagPackOpen);
    }
    // Without an assigned capacity, the first loaded asset that implements IBagCapacity is used,
    // so with several of them the asset order decides.
    if (!BagCapacityManager) {
        for (const auto& asset : engine::Assets::All()) {
            if (auto bag = std::dynamic_pointer_cast<IBagCapacity>(asset)) {
                BagCapacityManager = std::move(bag);
                break;
            }
        }
    }
    // Fills the bar once now, as no coin event may have arrived yet. It has to follow the capacity
    // lookup above, because without a capacity it returns at once.
    UpdateBagPackStatus();
}

// Answers the GetBagPackIcon query registered in Bind. The result is null when the button is
// missing or its transform is not a RectTransform, so callers must check it.
engine::RectTransform* UiManager::GetBagPackIcon() const {
    const engine::OnScreenButton* bag = BagPackButton.Get();
    return bag != nullptr ? dynamic_cast<engine::RectTransform*>(&bag->transform()) : nullptr;
}

// Each registration here needs its twin in UnBind, built from the same method and the same object.
// The events outlive this component, and one left behind would call into a destroyed manager.
void UiManager::Bind() {
    GameEvents::GetBagPackIcon.Register(
        engine::Delegate<engine::RectTransform*()>::From<&UiManager::GetBagPackIcon>(this));
    if (engine::OnScreenButton* bag = BagPackButton.Get()) {
        bag->onToggle.AddListener(
            engine::Delegate<void(bool)>::From<&UiManager::OnBagPackToggled>(this));
    }
    // A coin update refreshes both the cash counter and the bag bar, through two separate
    // subscriptions that must both be removed.
    GameEvents::OnCoinUpdate.Subscribe(Plain::From<&UiManager::CurrencyUiUpdate>(this));
    GameEvents::OnCoinUpdate.Subscribe(Plain::From<&UiManager::UpdateBagPackStatus>(this));
    GameEvents::OnShowToast.Subscribe(Message::From<&UiManager::ShowToast>(this));
    GameEvents::OnShowDepositButton.Subscribe(Flag::From<&UiManager::DepositButtonHandler>(this));
    InteractionSystemEvent::OnInteractButton.Subscribe(
        Flag::From<&UiManager::InteractButtonhandler>(this));
    InteractionSystemEvent::OnInteractCrossHair.Subscribe(
        Flag::From<&UiManager::CrosshairHandling>(this));
    GameManager::onPowerUpsShow.Subscribe(Plain::From<&UiManager::EnablePowerUps>(this));
    GameManager::onGameplay.Subscribe(Plain::From<&UiManager::OnGameplay>(this));
    GameManager::onWin.Subscribe(Plain::From<&UiManager::OnLevelCompleteEvent>(this));
    GameManager::onLose.Subscribe(Plain::From<&UiManager::OnLevelFail>(this));
}

void UiManager::UnBind() {
    GameEvents::GetBagPackIcon.Unregister(
        engine::Delegate<engine::RectTransform*()>::From<&UiManager::GetBagPackIcon>(this));
    if (engine::OnScreenButton* bag = BagPackButton.Get()) {
        bag->onToggle.RemoveListener(
            engine::Delegate<void(bool)>::From<&UiManager::OnBagPackToggled>(this));
    }
    GameEvents::OnCoinUpdate.Unsubscribe(Plain::From<&UiManager::CurrencyUiUpdate>(this));
    GameEvents::OnCoinUpdate.Unsubscribe(Plain::From<&UiManager::UpdateBagPackStatus>(this));
    GameEvents::OnShowToast.Unsubscribe(Message::From<&UiManager::ShowToast>(this));
    GameEvents::OnShowDepositButton.Unsubscribe(
        Flag::From<&UiManager::DepositButtonHandler>(this));
    InteractionSystemEvent::OnInteractButton.Unsubscribe(
        Flag::From<&UiManager::InteractButtonhandler>(this));
    InteractionSystemEvent::OnInteractCrossHair.Unsubscribe(
        Flag::From<&UiManager::CrosshairHandling>(this));
    GameManager::onPowerUpsShow.Unsubscribe(Plain::From<&UiManager::EnablePowerUps>(this));
    GameManager::onGameplay.Unsubscribe(Plain::From<&UiManager::OnGameplay>(this));
    GameManager::onWin.Unsubscribe(Plain::From<&UiManager::OnLevelCompleteEvent>(this));
    GameManager::onLose.Unsubscribe(Plain::From<&UiManager::OnLevelFail>(this));
}

bool UiManager::IsTutorialRunning() const {
    return hasTutorial && !PreferenceHandler::IsTutorialComplete();
}

// Strips the HUD down for the tutorial: the test button, both kinds of interaction button and the
// pause button go at once, the mini-map half a second later.
void UiManager::SetTutorial() {
    Show(EnemiesTestButton, false);
    HudButtonHandler(false);
    ShowObjectOf(PauseButton, false);
    DisableMinimapCanvas();
}

// Runs on after SetTutorial has returned. The handle is taken before the wait, and after it the
// manager is reached only through that handle, never through this.
Errand UiManager::DisableMinimapCanvas() {
    const engine::Handle<UiManager> self(*this);
    co_await Errand::Delay(kMinimapHideDelay);
    if (UiManager* ui = self.Get()) Show(ui->MinimapCanvas, false);
}

// --- screens ----------------------------------------------------------------------------------

void UiManager::EnablePowerUps() {
    Show(powerUpsCanvas, true);
}

void UiManager::OnGameplay() {
    Show(gameplayCanvas, true);
    Show(powerUpsCanvas, false);
}

// The win event needs a handler returning void, while OnLevelComplete returns an Errand. This
// wrapper starts the routine and lets it run on its own.
void UiManager::OnLevelCompleteEvent() {
    OnLevelComplete();
}

// The gameplay HUD stays up for the 2.5 seconds before the result screen replaces it, whereas
// OnLevelFail swaps the screens at once.
Errand UiManager::OnLevelComplete() {
    const engine::Handle<UiManager> self(*this);
    co_await Errand::Delay(kLevelCompleteDelay);
    UiManager* ui = self.Get();
    if (ui == nullptr) co_return;
    Show(ui->levelCompleteCanvas, true);
    Show(ui->gameplayCanvas, false);
}

void UiManager::OnLevelFail() {
    Show(gameplayCanvas, false);
    Show(levelFailCanvas, true);
}

void UiManager::OnRestartButtonPressed() {
    engine::SceneManager::LoadScene("Gameplay");
}

void UiManager::OnPowerUpsButtonPressed() {
    if (IsEnergyPowerUp) IsEnergyPowerUp->SetValue(true);
}

// --- counters ---------------------------------------------------------------------------------

int UiManager::LevelTarget() const {
    const ::game::LevelManager* manager = LevelManager.Get();
    return manager != nullptr ? manager->GetCurrentLevelTarget() : 0;
}

// Writes cash over target, for example "30/100", and then schedules the colour. The text changes
// at once, the colour a quarter of a second later.
void UiManager::CurrencyUiUpdate() {
    if (engine::Text* text = CoinTargetText.Get()) {
        const int cash = CurrentCurrency ? CurrentCurrency->GetValue() : 0;
        text->SetText(std::to_string(cash) + "/" + std::to_string(LevelTarget()));
    }
    SetCurrencyColor();
}

// Not a routine awaiting the delay: its frame would come from the heap at every pick-up.
void UiManager::SetCurrencyColor() {
    engine::ErrandBridge::CallAfterDelay<&UiManager::ShowCurrencyColor>(*this, kCurrencyColorDelay);
}

// Reads the target flag when the delay ends, not when the coins arrived, so a change made to the
// flag in between still counts.
void UiManager::ShowCurrencyColor() {
    if (engine::Text* text = CoinTargetText.Get()) {
        const bool met = IsLevelTargetMeet && IsLevelTargetMeet->GetValue();
        text->color = met ? kGreen : kWhite;
    }
}

// Turns the bag's load into a share of its limit: 3 of 12 gives 0.25, and the bar is then tweened
// to that value. The casts keep the fraction that whole-number division would drop.
void UiManager::UpdateBagPackStatus() {
    if (!BagCapacityManager) return;
    const int total = BagCapacityManager->GetTotalCapacity();
    // An empty bag limit would divide by zero; such a bag shows as full.
    fillValue = total > 0 ? static_cast<float>(BagCapacityManager->GetCurrentCapacity()) /
                                static_cast<float>(total)
                          : 1.0f;
    if (engine::Image* bar = FillBagPackImage.Get()) {
        // The handle holds the bar's current tween, so a pick-up during a running fill hands over
        // to the new target instead of leaving two tweens on one bar.
        bagFill_.Replace(engine::tween::DOFillAmount(*bar, fillValue, kBagFillSeconds));
    }
}

// --- buttons ----------------------------------------------------------------------------------

void UiManager::HudButtonHandler(bool status) {
    ShowObjectOf(InteractButton, false);
    Show(InteractionButton, status);
}

// Compares the toggle with the stored state before flipping, so a repeated value cannot invert the
// panel. If the bag is open and the toggle reports on again, only the icon is refreshed.
void UiManager::OnBagPackToggled(bool on) {
    if (on != isBagPackOpen) OnBagPackButtonPressed();
    SetUI();
}

// Flips the flag first, since the two calls after it read the new value: opening the bag hides the
// action buttons, closing it brings the group back.
void UiManager::OnBagPackButtonPressed() {
    isBagPackOpen = !isBagPackOpen;
    HudButtonHandler(!isBagPackOpen);
    Show(BagPackPanel, isBagPackOpen);
}

void UiManager::InteractButtonhandler(bool status) {
    // Recorded before any early return, so a request refused because of the open bag or the
    // tutorial can still be honoured later by RestoreInteractButton.
    interactButtonWanted = status;
    // The button is already hidden while the bag is open, so a request to hide it can be dropped
    // here too.
    if (isBagPackOpen) return;
    // The tutorial teaches the hand: loot taken with the interact button would never report
    // the grab the tutorial waits for, and its controls are locked by then.
    if (status && IsTutorialRunning()) return;
    ShowObjectOf(InteractButton, status);
}

// Goes back through InteractButtonhandler, so an open bag or a running tutorial still keeps the
// button down.
void UiManager::RestoreInteractButton() {
    if (interactButtonWanted) InteractButtonhandler(true);
}

void UiManager::DepositButtonHandler(bool status) {
    const int cash = CurrentCurrency ? CurrentCurrency->GetValue() : 0;
    if (cash < 1) return;
    // While the tutorial runs, a deposit button that has been shown stays up: requests to hide it
    // are ignored.
    if (!status && IsTutorialRunning()) return;
    ShowObjectOf(DepositButton, status);
}

void UiManager::SetUI() {
    engine::Image* icon = bagPackIcon.Get();
    if (icon == nullptr) return;
    icon->sprite = isBagPackOpen ? bagPackLarge : bagPackSmall;
    // The size comes from the sprite, so this must follow the swap or the icon would keep the
    // previous sprite's dimensions.
    icon->SetNativeSize();
}

// --- crosshair and toast ----------------------------------------------------------------------

void UiManager::CrosshairHandling(bool status) {
    if (status) {
        OnValuableItemCrossHair();
    } else {
        ResetCrossHair();
    }
}

// Adds the growth to the cached resting scale, not to the current one, so repeated calls do not
// pile up: a resting scale of 1.0 gives 1.1 every time.
void UiManager::OnValuableItemCrossHair() {
    SetCrosshairLook(kGreen, cacheCrosshairScale + kCrosshairGrowth);
}

void UiManager::ResetCrossHair() {
    SetCrosshairLook(kWhite, cacheCrosshairScale);
}

// Colour changes at once on each image that still exists, while the scale eases over a tenth of a
// second. A new look takes over the scale tween of the one before.
void UiManager::SetCrosshairLook(const engine::Color& color, float scale) {
    for (const auto& handle : crossHairImages) {
        if (engine::Image* image = handle.Get()) image->color = color;
    }
    if (engine::RectTransform* crosshair = Crosshair.Get()) {
        crosshairScale_.Replace(engine::tween::DOScale(*crosshair, scale, kCrosshairSeconds));
    }
}

void UiManager::ShowToast(std::string message) {
    engine::Text* toast = ToastText.Get();
    engine::RectTransform* rect = toastRect.Get();
    if (toast == nullptr || rect == nullptr) return;
    toast->gameObject().SetActive(true);
    toast->SetText(message);
    // Stops the previous toast without completing it. Its closing step would otherwise switch off
    // the object that has just been shown again for the new message.
    toastSequence.Kill(false);
    const engine::Handle<engine::Text> label(*toast);
    // Slides in for 0.5 s, holds for 0.25 s and slides out for 0.5 s, 1.25 s in all. The slide
    // starts from wherever the text is, so a toast that interrupts another carries on from its
    // position.
    toastSequence = engine::tween::DOTween::Sequence()
                        .Append(engine::tween::DOAnchorPosY(*rect, kToastShownY, kToastInSeconds))
                        .AppendInterval(kToastHoldSeconds)
                        .Append(engine::tween::DOAnchorPosY(*rect, kToastHiddenY, kToastOutSeconds))
                        .OnComplete([label] {
                            // Captures a handle to the text instead of a raw pointer, as the text
                            // may be destroyed before the sequence ends.
                            if (engine::Text* t = label.Get()) t->gameObject().SetActive(false);
                        });
}

}  // namespace game

// The meter is written by per-frame routines on game time. A launch's drain and its refill run
// side by side (the refill starts when the hand turns back, whatever the drain is doing); the
// beam's drain and its proportional refill share `currentRoutine`, so one stops the other.
#include "game/hud/EnergyButtonHandler.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/objects/GameObject.h"
#include "engine/math/Mathf.h"
#include "engine/objects/Time.h"
#include "engine/objects/Transform.h"
#include "engine/tween/TweenShortcuts.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEventData.h"
#include "game/core/GameEvents.h"
#include "game/flow/GameManager.h"
#include "game/hand/StretchHandUI.h"
#include "game/persistence/variables/Bool.h"
#include "game/player/MovementController.h"
#include "game/sound/SoundManager.h"

namespace game {

namespace {

using Handler = engine::StaticEvent<>::Handler;

constexpr const char* kChargeSound = "Charge";
constexpr const char* kBeamSound = "ShotBeam";

}  // namespace

EnergyButtonHandler::EnergyButtonHandler(const EnergyButtonHandler& other)
    : engine::Component(other),
      engine::IPointerDownHandler(other),
      engine::IPointerUpHandler(other),
      IsActionButtonPressed(other.IsActionButtonPressed),
      fillImage(other.fillImage),
      StretchHandUI(other.StretchHandUI),
      drainDuration(other.drainDuration),
      totalRefillDuration(other.totalRefillDuration),
      chargeDuration(other.chargeDuration),
      ChargeParticles(other.ChargeParticles),
      IsEnergyPowerUp(other.IsEnergyPowerUp) {}

// --- lifecycle --------------------------------------------------------------------------------

void EnergyButtonHandler::OnEnable() {
    SetMeter(1.0f);
    GameManager::onWin.Subscribe(Handler::From<&EnergyButtonHandler::ResetVariable>(this));
    GameManager::onLose.Subscribe(Handler::From<&EnergyButtonHandler::ResetVariable>(this));
    HandReturn.Subscribe(Handler::From<&EnergyButtonHandler::OnHandReturn>(this));
}

void EnergyButtonHandler::OnDisable() {
    chargeSequence.Kill(false);
    chargeSequence.Clear();
    ChargeParticleHandle(false);
    SetPressed(false);
    heldBy_ = kNoPointer;
    beamHeld_ = false;
    GameManager::onWin.Unsubscribe(Handler::From<&EnergyButtonHandler::ResetVariable>(this));
    GameManager::onLose.Unsubscribe(Handler::From<&EnergyButtonHandler::ResetVariable>(this));
    HandReturn.Unsubscribe(Handler::From<&EnergyButtonHandler::OnHandReturn>(this));
}

void EnergyButtonHandler::Start() {
    if (!energyPowerUpButton) energyPowerUpButton = GetComponent<engine::Button>();
    if (!Player) Player = GameEvents::InvokeOnPlayerTransform();
    if (engine::Transform* player = Player.Get()) {
        if (!playerController) playerController = player->gameObject().GetComponent<MovementController>();
        if (!anim) anim = player->gameObject().GetComponentInChildren<engine::Animator>();
    }
    if (IsEnergyPowerUp && IsEnergyPowerUp->GetValue()) ApplyPowerUpDurations();
}

void EnergyButtonHandler::OnTakeShotPowerUp() {
    ApplyPowerUpDurations();
}

void EnergyButtonHandler::ApplyPowerUpDurations() {
    drainDuration = drainDuration + drainDuration * 0.5f;
    chargeDuration = chargeDuration - chargeDuration * 0.5f;
}

// --- the hand ---------------------------------------------------------------------------------

void EnergyButtonHandler::OnPointerDown(engine::PointerEventData& eventData) {
    // Only the pressed look: the launch happens when the finger lifts.
    if (heldBy_ == kNoPointer) heldBy_ = eventData.pointerId;
}

void EnergyButtonHandler::OnPointerUp(engine::PointerEventData& eventData) {
    if (eventData.pointerId == heldBy_) heldBy_ = kNoPointer;
    OnPointerButtonPressed();
}

void EnergyButtonHandler::OnPointerButtonPressed() {
    if (isButtonPressed) return;
    game::StretchHandUI* launcher = StretchHandUI.Get();
    if (launcher == nullptr || launcher->IsHandFree()) OnButtonPressed();
    if (launcher != nullptr) launcher->FireHandFromUI();
}

void EnergyButtonHandler::OnButtonPressed() {
    isButtonPressed = true;
    ButtonInteractableHandler(false);
    StartCoroutine(Drain());
}

engine::Routine EnergyButtonHandler::Drain() {
    const float start = meter();
    float timer = 0.0f;
    while (timer < drainDuration) {
        timer += engine::Time::deltaTime();
        SetMeter(engine::Mathf::Lerp(start, 0.0f, engine::Mathf::Clamp01(timer / drainDuration)));
        co_yield nullptr;
    }
    SetMeter(0.0f);
}

void EnergyButtonHandler::OnHandReturn() {
    if (isButtonPressed) StartCoroutine(Refill());
}

engine::Routine EnergyButtonHandler::Refill() {
    SetMeter(0.0f);
    const float refillTime = (1.0f - 0.0f) * totalRefillDuration;
    float timer = 0.0f;
    while (timer < refillTime) {
        timer += engine::Time::deltaTime();
        SetMeter(engine::Mathf::Clamp01(timer / refillTime));
        co_yield nullptr;
    }
    ResetButtonStatus();
}

void EnergyButtonHandler::ResetButtonStatus() {
    isButtonPressed = false;
    ButtonInteractableHandler(true);
    SetMeter(1.0f);
}

void EnergyButtonHandler::ButtonInteractableHandler(bool status) {
    if (engine::Button* button = energyPowerUpButton.Get()) button->SetInteractable(status);
}

void EnergyButtonHandler::ResetVariable() {
    SetPressed(false);
}

// --- the beam ---------------------------------------------------------------------------------

void EnergyButtonHandler::OnPointerDownCallBack() {
    beamHeld_ = true;
    SoundManager::InvokePlaySound(kChargeSound);
    ShowChargeParticle(1.0f, true);
    CancelInvoke(kChargeCall);
    Invoke(kChargeCall, chargeDuration, [this] { DrainEnergyAfterCharge(); });
}

void EnergyButtonHandler::ShowChargeParticle(float target, bool status) {
    ChargeParticleHandle(true);
    chargeSequence.Kill(false);
    chargeSequence.Clear();
    engine::Transform* effect = ChargeParticles.Get();
    if (effect == nullptr) return;
    const engine::Handle<EnergyButtonHandler> self(*this);
    chargeSequence = engine::tween::DOScale(*effect, target, chargeDuration).OnComplete([self, status] {
        EnergyButtonHandler* handler = self.Get();
        if (handler == nullptr) return;
        if (!status) SoundManager::InvokeStopSound(kChargeSound);
        handler->ChargeParticleHandle(status);
    });
}

void EnergyButtonHandler::ChargeParticleHandle(bool status) {
    if (engine::Transform* effect = ChargeParticles.Get()) effect->gameObject().SetActive(status);
}

void EnergyButtonHandler::DrainEnergyAfterCharge() {
    StopCoroutine(afterCharge_);
    afterCharge_ = StartCoroutine(ShootAfterCharge());
}

engine::Routine EnergyButtonHandler::ShootAfterCharge() {
    if (IsRunAnimationPlaying()) {
        if (MovementController* controller = playerController.Get()) controller->ChaseExit();
        static const engine::WaitForSeconds runExit(kRunExitSeconds);
        co_yield runExit;
    }
    RaiseShootPriority(true);
    if (engine::Animator* body = anim.Get()) body->CrossFade("Shoot", kShootTransition);
    SetPressed(true);
    SoundManager::InvokeStopSound(kChargeSound);
    SoundManager::InvokePlaySound(kBeamSound);
    DrainEnergy();
}

void EnergyButtonHandler::DrainEnergy() {
    StopCoroutine(currentRoutine);
    currentRoutine = StartCoroutine(DrainFill());
}

engine::Routine EnergyButtonHandler::DrainFill() {
    const float start = meter();
    float timer = 0.0f;
    while (true) {
        if (timer >= drainDuration) {
            SetMeter(0.0f);
            SetPressed(false);
            RefillEnergy();
            co_return;
        }
        if (!IsActionButtonPressed || !IsActionButtonPressed->GetValue()) co_return;
        timer += engine::Time::deltaTime();
        SetMeter(engine::Mathf::Lerp(start, 0.0f, engine::Mathf::Clamp01(timer / drainDuration)));
        co_yield nullptr;
    }
}

void EnergyButtonHandler::OnPointerUpCallBack() {
    beamHeld_ = false;
    RaiseShootPriority(false);
    SoundManager::InvokeStopSound(kBeamSound);
    SoundManager::InvokeStopSound(kChargeSound);
    CancelInvoke(kChargeCall);
    // A release while the shot waits for the run to end cancels it too: otherwise the beam
    // would start after the finger is up and leave the shoot priority on.
    StopCoroutine(afterCharge_);
    afterCharge_ = {};
    SetPressed(false);
    RefillEnergy();
}

void EnergyButtonHandler::RefillEnergy() {
    ShowChargeParticle(0.0f, false);
    StopCoroutine(currentRoutine);
    currentRoutine = StartCoroutine(RefillFillProportional());
}

engine::Routine EnergyButtonHandler::RefillFillProportional() {
    const float start = meter();
    const float refillTime = (1.0f - start) * totalRefillDuration;
    if (!(refillTime > 0.0f)) {
        SetMeter(1.0f);
        co_return;
    }
    float timer = 0.0f;
    while (timer < refillTime) {
        timer += engine::Time::deltaTime();
        SetMeter(start + engine::Mathf::Clamp01(timer / refillTime) * (1.0f - start));
        co_yield nullptr;
    }
    SetMeter(1.0f);
}

bool EnergyButtonHandler::IsRunAnimationPlaying() const {
    const engine::Animator* body = anim.Get();
    return body != nullptr && body->GetCurrentAnimatorStateInfo(0).IsName("Run");
}

// --- helpers ----------------------------------------------------------------------------------

float EnergyButtonHandler::meter() const {
    return meter_;
}

void EnergyButtonHandler::SetMeter(float value) {
    meter_ = engine::Mathf::Clamp01(value);
    if (engine::Image* image = fillImage.Get()) image->SetFillAmount(meter_);
}

void EnergyButtonHandler::SetPressed(bool value) {
    if (IsActionButtonPressed) IsActionButtonPressed->SetValue(value);
}

void EnergyButtonHandler::RaiseShootPriority(bool status) {
    if (shootPriority_ != nullptr) {
        shootPriority_->Invoke(status);
    } else if (MovementController* controller = playerController.Get()) {
        controller->SetHighPriorityForShoot(status);
    }
}

}  // namespace game

// The hand button with its radial energy meter: a tap launches the stretch hand (or drops what it
// holds) and locks the button until the meter has refilled; holding the beam control charges,
// then fires the beam, which drains the meter while the finger stays down.
#pragma once

#include <memory>
#include <string>

#include "engine/objects/Component.h"
#include "engine/objects/Object.h"
#include "engine/objects/Routine.h"
#include "engine/events/StaticEvent.h"
#include "engine/tween/TweenHandle.h"
#include "engine/ui/EventInterfaces.h"
#include "game/hand/HandEvents.h"

namespace engine {
class Animator;
class Button;
class Image;
class Transform;
}  // namespace engine

namespace BaseArchitecture::Variables {
class Bool;
}

namespace game {

class MovementController;
class StretchHandUI;

/// Put it on the hand button's object before any other pointer handler, so the button's touches
/// reach it. Fill the editor fields before the object is first activated.
class EnergyButtonHandler : public engine::Component,
                            public engine::IPointerDownHandler,
                            public engine::IPointerUpHandler {
public:
    using ShootPriorityEvent = engine::StaticEvent<bool>;

    EnergyButtonHandler() = default;
    EnergyButtonHandler(const EnergyButtonHandler& other);

    // --- editor fields ----------------------------------------------------------------------
    /// True while the hand is out or the beam is on; shared with the hand and the crosshair.
    std::shared_ptr<BaseArchitecture::Variables::Bool> IsActionButtonPressed;
    /// The meter, 0..1.
    engine::Handle<engine::Image> fillImage;
    engine::Handle<::game::StretchHandUI> StretchHandUI;
    float drainDuration = 2.0f;
    float totalRefillDuration = 3.0f;
    /// The charge time, and the charge effect's grow and shrink time.
    float chargeDuration = 0.5f;
    /// The charge effect, scaled 0..1; none is allowed.
    engine::Handle<engine::Transform> ChargeParticles;
    /// The energy power-up is active.
    std::shared_ptr<BaseArchitecture::Variables::Bool> IsEnergyPowerUp;

    // --- runtime ----------------------------------------------------------------------------
    /// Locked while the meter drains and refills after a launch; taken from this object.
    engine::Handle<engine::Button> energyPowerUpButton;
    engine::tween::TweenHandle chargeSequence;
    engine::Coroutine currentRoutine;
    engine::Handle<engine::Transform> Player;
    engine::Handle<MovementController> playerController;
    engine::Handle<engine::Animator> anim;
    /// A launch is in its drain/refill cycle.
    bool isButtonPressed = false;

    /// The hand rested at its target and starts back; the hand raises it.
    static inline engine::StaticEvent<>& HandReturn = HandEvents::HandReturn;
    static void InvokeOnHandReturn() { HandEvents::InvokeOnHandReturn(); }

    /// Where the beam's shoot priority is announced (the weapon's event once there is one).
    /// With none bound the player's movement controller is told directly.
    static void BindShootPriority(ShootPriorityEvent* event) { shootPriority_ = event; }

    // --- the hand (tap) ---------------------------------------------------------------------
    void OnPointerDown(engine::PointerEventData& eventData) override;
    void OnPointerUp(engine::PointerEventData& eventData) override;
    void OnPointerButtonPressed();
    void OnButtonPressed();
    void OnHandReturn();
    void ResetButtonStatus();
    void ButtonInteractableHandler(bool status);
    void ResetVariable();

    // --- the beam (hold) --------------------------------------------------------------------
    void OnPointerDownCallBack();
    void OnPointerUpCallBack();
    void DrainEnergyAfterCharge();
    void DrainEnergy();
    void RefillEnergy();
    void ShowChargeParticle(float target, bool status);
    void ChargeParticleHandle(bool status);
    bool IsRunAnimationPlaying() const;
    void OnTakeShotPowerUp();

    /// The meter's value, 0..1 (kept here too, so the cycle runs without a meter image).
    float meter() const;
    /// A finger is down on the hand button (for its pressed look).
    bool isHeld() const { return heldBy_ != kNoPointer; }
    /// The beam is charging or firing.
    bool isBeamActive() const { return beamHeld_; }

    std::string TypeName() const override { return "EnergyButtonHandler"; }

    static constexpr float kShootTransition = 0.08f;
    static constexpr float kRunExitSeconds = 0.1f;
    static constexpr const char* kChargeCall = "DrainEnergyAfterCharge";

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

private:
    static constexpr int kNoPointer = -1000;

    engine::Routine Drain();
    engine::Routine Refill();
    engine::Routine DrainFill();
    engine::Routine RefillFillProportional();
    engine::Routine ShootAfterCharge();
    void SetMeter(float value);
    void SetPressed(bool value);
    void RaiseShootPriority(bool status);
    void ApplyPowerUpDurations();

    engine::Coroutine afterCharge_;
    float meter_ = 1.0f;
    int heldBy_ = kNoPointer;
    bool beamHeld_ = false;
    static inline ShootPriorityEvent* shootPriority_ = nullptr;
};

}  // namespace game

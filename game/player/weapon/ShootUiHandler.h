// The fire button and its meter. A normal shot empties the meter, locks the button and refills
// it over the cooldown; with the shooting power-up the button is a magazine of quick shots
// whose meter refills step by step, unlocking as soon as one shot is back.
#pragma once

#include <memory>

#include "engine/objects/Component.h"
#include "engine/objects/Object.h"
#include "engine/tween/Sequence.h"

namespace engine {
class Image;
class OnScreenButton;
}  // namespace engine

namespace BaseArchitecture::Variables {
class Bool;
}

namespace game {

class ShootUiHandler : public engine::Component {
public:
    /// The cooldown / magazine meter (a radial fill).
    engine::Handle<engine::Image> FillImage;
    /// The shooting power-up bought before the level; with it (or the test hook's flag) the
    /// button is a magazine.
    std::shared_ptr<BaseArchitecture::Variables::Bool> IsShootPowerUp;
    /// Locked while cooling down or empty.
    engine::Handle<engine::OnScreenButton> FireButton;
    /// Seconds to refill after a normal shot.
    float CoolDownTimer = 2.0f;
    /// Base refill time of the power-up magazine.
    float CoolDownTimerForPowerUps = 4.0f;
    /// Magazine size with the power-up.
    int TotalNumberOfShots = 4;
    /// Meter share of one shot; 1 / TotalNumberOfShots from start.
    float fillStep = 0.25f;
    /// Shots taken from the magazine.
    int shotsFired = 0;
    engine::tween::Sequence shotSequence;

    /// Bound to the fire button.
    void OnFireButtonPressed();
    void FireCallBack();
    void OnPowerUpFireButtonPressed();
    void FireFiller();
    void RefillAfterCooldown();
    /// Switches the shooting power-up on or off (a developer aid).
    void TestPowerUpFire(bool status);

    std::string TypeName() const override { return "ShootUiHandler"; }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    float Meter() const;
    void SetMeter(float value);
    void SetLocked(bool locked);
    void StopSequence();
    /// Gives back the shots whose meter steps the refill has filled since it started.
    void CountRefilledShots();
    int shotsRecovered_ = 0;
};

}  // namespace game

/*
 * Turns presses of the fire button into Weapon::OnFire events and limits their rate through a
 * meter and a lock on the button. A press goes either to the single shot path, which locks until a
 * full cooldown has run, or to the magazine path, which counts shots and locks when they run out.
 * Both paths drive the one shotSequence, so each stops the old sequence before building its own.
 * The end of that sequence unlocks the button, so a path that locks must also leave a sequence
 * running.
 */
#include "game/player/weapon/ShootUiHandler.h"

#include <algorithm>
#include <cmath>

#include "engine/tween/DOTween.h"
#include "engine/tween/TweenShortcuts.h"
#include "engine/ui/Image.h"
#include "engine/ui/controls/OnScreenButton.h"
#include "game/persistence/PreferenceHandler.h"
#include "game/persistence/variables/Bool.h"
#include "game/player/weapon/Weapon.h"

namespace game {

namespace {

constexpr float kEmptyTime = 0.2f;
constexpr float kRefillPause = 0.25f;

}  // namespace

void ShootUiHandler::Start() {
    // Four shots give steps of 0.25. A count of zero or less falls back to one full step instead
    // of dividing by zero.
    fillStep = TotalNumberOfShots > 0 ? 1.0f / static_cast<float>(TotalNumberOfShots) : 1.0f;
    SetMeter(1.0f);
}

void ShootUiHandler::OnDestroy() { StopSequence(); }

float ShootUiHandler::Meter() const {
    const engine::Image* image = FillImage.Get();
    return image != nullptr ? image->fillAmount() : 1.0f;
}

void ShootUiHandler::SetMeter(float value) {
    if (engine::Image* image = FillImage.Get()) image->SetFillAmount(value);
}

void ShootUiHandler::SetLocked(bool locked) {
    if (engine::OnScreenButton* button = FireButton.Get()) button->interactable = !locked;
}

// Ending the old sequence before a new one is built keeps two tweens from driving the same fill
// amount.
void ShootUiHandler::StopSequence() {
    if (shotSequence.IsActive()) shotSequence.Kill();
    shotSequence = {};
}

void ShootUiHandler::OnFireButtonPressed() {
    if (const engine::OnScreenButton* button = FireButton.Get(); button && !button->interactable) {
        return;  // a locked button takes no press
    }
    // Either flag alone is enough to select the magazine.
    const bool magazine =
        PreferenceHandler::IsShootPowerUps || (IsShootPowerUp && IsShootPowerUp->GetValue());
    if (!magazine) {
        FireCallBack();
    } else if (shotsFired < TotalNumberOfShots) {
        OnPowerUpFireButtonPressed();
    }
}

void ShootUiHandler::FireCallBack() {
    StopSequence();
    shotSequence = engine::tween::DOTween::Sequence();
    if (engine::Image* image = FillImage.Get()) {
        shotSequence.Append(engine::tween::DOFillAmount(*image, 0.0f, kEmptyTime));
    }
    // The lock holds until the callback set in FireFiller runs, after 0.2 s of emptying and 2 s of
    // refilling with the default cooldown.
    SetLocked(true);
    Weapon::InvokeOnFire();
    FireFiller();
}

void ShootUiHandler::FireFiller() {
    engine::Image* image = FillImage.Get();
    if (image != nullptr) {
        shotSequence.Append(engine::tween::DOFillAmount(*image, 1.0f, CoolDownTimer));
    } else {
        // Without an image the emptying tween was not appended either, so one interval covers both
        // parts and the lock lasts as long as with a meter.
        shotSequence.AppendInterval(kEmptyTime + CoolDownTimer);
    }
    const engine::Handle<ShootUiHandler> self(*this);
    shotSequence.OnComplete([self] {
        if (ShootUiHandler* handler = self.Get()) handler->SetLocked(false);
    });
}

void ShootUiHandler::OnPowerUpFireButtonPressed() {
    ++shotsFired;
    // A press during a refill cancels it, and the new shot is taken from wherever the meter
    // stands.
    StopSequence();
    shotSequence = engine::tween::DOTween::Sequence();
    SetMeter(std::clamp(Meter() - fillStep, 0.0f, 1.0f));
    Weapon::InvokeOnFire();
    if (shotsFired >= TotalNumberOfShots) SetLocked(true);
    RefillAfterCooldown();
}

void ShootUiHandler::RefillAfterCooldown() {
    shotsRecovered_ = 0;
    shotSequence.AppendInterval(kRefillPause);
    // The refill is shorter the fewer shots are out: with the defaults one shot gives 4 - 3 = 1 s
    // and an empty magazine 4 - 0 = 4 s. The lower bound matters for larger magazines, where 6
    // shots with one fired would give -1.
    const float refillTime = std::max(
        0.0f, CoolDownTimerForPowerUps - static_cast<float>(TotalNumberOfShots - shotsFired));
    const engine::Handle<ShootUiHandler> self(*this);
    if (engine::Image* image = FillImage.Get()) {
        shotSequence.Append(engine::tween::DOFillAmount(*image, 1.0f, refillTime));
    } else {
        shotSequence.AppendInterval(refillTime);
    }
    // The sequence's own update: the refill's steps count once its pause is over.
    shotSequence.OnUpdate([self] {
        ShootUiHandler* handler = self.Get();
        if (handler == nullptr || handler->shotSequence.Elapsed() < kRefillPause) return;
        handler->CountRefilledShots();
    });
    shotSequence.OnComplete([self] {
        // A finished refill means a full magazine, whatever was counted on the way.
        if (ShootUiHandler* handler = self.Get()) {
            handler->shotsFired = 0;
            handler->SetLocked(false);
        }
    });
}

void ShootUiHandler::CountRefilledShots() {
    if (fillStep <= 0.0f) return;
    const float meter = Meter();
    const int n = static_cast<int>(std::floor(meter / fillStep));
    // Runs on every update of the sequence but goes on only when the meter has crossed into a new
    // step.
    if (n <= shotsRecovered_) return;
    shotsFired = std::max(0, shotsFired - (n - shotsRecovered_));
    shotsRecovered_ = n;
    SetLocked(!(meter >= fillStep));
}

void ShootUiHandler::TestPowerUpFire(bool status) { PreferenceHandler::IsShootPowerUps = status; }

}  // namespace game

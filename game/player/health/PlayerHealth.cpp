// Player health: damage, the hit event and the delayed failed-level request.
#include "game/player/health/PlayerHealth.h"

#include <cmath>

#include "engine/system/Log.h"
#include "game/core/GameEnums.h"
#include "game/flow/GameManager.h"
#include "game/persistence/variables/Int.h"

namespace game {

namespace {
// SetHealth is overloaded, so the cast picks the version without arguments. Awake and OnDestroy
// both build their handler here, which keeps the unsubscribed one equal to the subscribed one.
engine::StaticEvent<>::Handler GameplayHandler(PlayerHealth* self) {
    return engine::StaticEvent<>::Handler::From<static_cast<void (PlayerHealth::*)()>(
        &PlayerHealth::SetHealth)>(self);
}
}  // namespace

void PlayerHealth::Awake() {
    GameManager::onGameplay.Subscribe(GameplayHandler(this));
}

void PlayerHealth::OnDestroy() {
    GameManager::onGameplay.Unsubscribe(GameplayHandler(this));
}

void PlayerHealth::SetHealth(float value) {
    if (!std::isfinite(value)) {
        engine::Log::Warning("PlayerHealth: ignored a health value of {}", value);
        return;
    }
    _health = value;
}

void PlayerHealth::TakeDamage(float damageAmount) {
    // After the fatal hit the level is already failing; more hits would only repeat the request.
    if (isDead_) return;
    if (!std::isfinite(damageAmount) || damageAmount < 0.0f) {
        engine::Log::Warning("PlayerHealth: ignored a damage amount of {}", damageAmount);
        return;
    }
    _health -= damageAmount;
    // The negated test also takes a NaN health as fatal. With 25 health left, a hit of 25 gives 0
    // and ends here, so OnPlayerHit is not raised for the fatal hit.
    if (!(_health > 0.0f)) {
        _health = 0.0f;
        isDead_ = true;
        Invoke(LvlFailInvokeName, LvlFailDelay, [this] { LvlFail(); });
        return;
    }
    OnPlayerHit.Invoke();
}

void PlayerHealth::LvlFail() {
    GameManager::InvokeChangeGameState(GameState::LevelFail);
}

// Adds to the current health instead of replacing it: 100 with a bonus of 50 becomes 150, which
// PlayerDamageEffect reads half a second later as its maximum.
void PlayerHealth::SetHealth() {
    if (HealthPowerUp) _health += static_cast<float>(HealthPowerUp->GetValue());
}

}  // namespace game

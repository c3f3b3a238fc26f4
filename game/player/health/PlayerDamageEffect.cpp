// Damage effect: the waits resume through the task scheduler after this component may have
// gone, so they hold its handle (or token) and check it before touching anything.
#include "game/player/health/PlayerDamageEffect.h"

#include "engine/objects/ErrandBridge.h"
#include "engine/objects/GameObject.h"
#include "engine/math/Mathf.h"
#include "engine/math/Random.h"
#include "engine/events/StaticEvent.h"
#include "engine/objects/Transform.h"
#include "engine/ui/Image.h"
#include "game/flow/GameManager.h"
#include "game/player/health/PlayerHealth.h"

namespace game {

using CORVID::Tasks::Errand;

namespace {
engine::StaticEvent<>::Handler PlayEffectHandler(PlayerDamageEffect* self) {
    return engine::StaticEvent<>::Handler::From<&PlayerDamageEffect::PlayEffect>(self);
}
// GetMaxHealth returns its errand, so it is reached through a keyed delegate that drops it.
engine::StaticEvent<>::Handler GetMaxHealthHandler(PlayerDamageEffect* self) {
    return engine::StaticEvent<>::Handler(self, "GetMaxHealth", [self] { self->GetMaxHealth(); });
}
}  // namespace

// The start of gameplay is heard from creation on: the HUD that carries this effect is shown by
// that very event, too late for a subscription made when it is enabled.
void PlayerDamageEffect::Awake() {
    GameManager::onGameplay.Subscribe(GetMaxHealthHandler(this));
}

void PlayerDamageEffect::OnDestroy() {
    GameManager::onGameplay.Unsubscribe(GetMaxHealthHandler(this));
}

void PlayerDamageEffect::OnEnable() {
    RegisterEvents(true);
}

void PlayerDamageEffect::OnDisable() {
    RegisterEvents(false);
}

void PlayerDamageEffect::RegisterEvents(bool bind) {
    if (bind) {
        PlayerHealth::OnPlayerHit.Subscribe(PlayEffectHandler(this));
    } else {
        PlayerHealth::OnPlayerHit.Unsubscribe(PlayEffectHandler(this));
    }
}

Errand PlayerDamageEffect::GetMaxHealth() {
    const engine::Handle<PlayerDamageEffect> self(*this);
    co_await Errand::Delay(MaxHealthDelay);
    PlayerDamageEffect* effect = self.Get();
    if (effect == nullptr) co_return;
    if (PlayerHealth* health = effect->playerHealth.Get()) effect->maxHealth = health->Health();
}

void PlayerDamageEffect::UpdateBar() {
    engine::Image* bar = healthFillerImage.Get();
    PlayerHealth* health = playerHealth.Get();
    if (bar == nullptr || health == nullptr) return;
    // Before the maximum is known (0) the quotient has no meaning: show the bar full.
    const float fill =
        maxHealth > 0.0f ? engine::Mathf::Clamp01(health->Health() / maxHealth) : 1.0f;
    bar->SetFillAmount(fill);
}

void PlayerDamageEffect::PlayEffect() {
    UpdateBar();
    engine::GameObject* overlay = damageOverlayImage.Get();
    if (overlay != nullptr && !overlay->activeSelf()) FlashOverlay();
}

// Not a routine awaiting the delay: its frame would come from the heap at every hit.
void PlayerDamageEffect::FlashOverlay() {
    ObjectStatus(true);
    engine::ErrandBridge::CallAfterDelay<&PlayerDamageEffect::EndFlash>(*this, blinkDuration);
}

void PlayerDamageEffect::EndFlash() { ObjectStatus(false); }

void PlayerDamageEffect::ObjectStatus(bool active) {
    if (engine::GameObject* overlay = damageOverlayImage.Get()) overlay->SetActive(active);
    isShaking = active;
}

void PlayerDamageEffect::LateUpdate() {
    if (!isShaking) return;
    engine::Transform& t = transform();
    originalPos = t.localPosition();
    t.SetLocalPosition(originalPos + engine::Random::insideUnitSphere() * shakeMagnitude);
}

}  // namespace game

// Health bar: finds its IHealth at start and refreshes on the class-wide hit and death events.
#include "game/ai/HealthBar.h"

#include "engine/objects/GameObject.h"
#include "engine/system/Log.h"
#include "engine/math/Mathf.h"
#include "engine/ui/Image.h"
#include "game/core/IHealth.h"
#include "game/ai/states/DieState.h"
#include "game/ai/states/HitState.h"

namespace game {

// IHealth is not itself a component type, so this casts sideways through the object's real class.
// An empty handle gives null, which callers have to check.
IHealth* HealthBar::Target() const {
    return dynamic_cast<IHealth*>(healthComponent.Get());
}

// The health found at this moment becomes the full mark, so damage taken before Start would not
// show as missing.
void HealthBar::Start() {
    IHealth* health = GetComponentInParent<IHealth>();
    if (health == nullptr) {
        engine::Log::Error("[HealthBar] Could not find an IHealth on parent of '" +
                           gameObject().name + "'");
        SetEnabled(false);
        return;
    }
    healthComponent = dynamic_cast<engine::Component*>(health);
    maxHealth = health->Health();
    UpdateFill();
}

// With health 30 of a full 120 the bar is filled to 0.25; health 150 gives 1.25, which is clamped
// to 1. Without a health source or an image nothing changes.
void HealthBar::UpdateFill() {
    IHealth* health = Target();
    engine::Image* image = fillImage.Get();
    if (health == nullptr || image == nullptr) return;
    // A full health of 0 would divide by zero; such a bar reads empty.
    const float fraction = maxHealth > 0.0f ? health->Health() / maxHealth : 0.0f;
    image->SetFillAmount(engine::Mathf::Clamp01(fraction));
}

// Before Start has found a target this only subscribes. On a later enable the current health
// becomes the new full mark, so a bar switched on again at health 40 reads full at 40.
void HealthBar::OnEnable() {
    if (IHealth* health = Target()) {
        maxHealth = health->Health();
        UpdateFill();
    }
    Subscribe(true);
}

void HealthBar::OnDisable() {
    Subscribe(false);
}

// The events are shared by the whole class and outlive a single bar, so each subscription has to
// be undone on disable. Both branches use delegates built the same way, which lets the removal
// match what was added; the casts pick between the two OnEnemyHit overloads.
void HealthBar::Subscribe(bool bind) {
    using HitFn = void (HealthBar::*)(engine::GameObject*);
    using DiedFn = void (HealthBar::*)(engine::GameObject*, Enemy*);
    const auto hit = engine::Delegate<void(engine::GameObject*)>::From<static_cast<HitFn>(
        &HealthBar::OnEnemyHit)>(this);
    const auto died = engine::Delegate<void(
        engine::GameObject*, Enemy*)>::From<static_cast<DiedFn>(&HealthBar::OnEnemyHit)>(this);
    if (bind) {
        HitState::OnAnyEnemyHit.Subscribe(hit);
        DieState::OnEnemyDied.Subscribe(died);
    } else {
        HitState::OnAnyEnemyHit.Unsubscribe(hit);
        DieState::OnEnemyDied.Unsubscribe(died);
    }
}

// The event arrives for every enemy, so other enemies' hits are filtered out. Only the direct
// parent counts, although Start accepts an IHealth found higher up.
void HealthBar::OnEnemyHit(engine::GameObject* enemyGO) {
    const engine::Transform* parent = transform().parent();
    if (parent != nullptr && enemyGO == &parent->gameObject()) UpdateFill();
}

void HealthBar::OnEnemyHit(engine::GameObject* enemyGO, Enemy* /*enemy*/) {
    OnEnemyHit(enemyGO);
}

}  // namespace game

// Entry starts one polling routine per source; exit of a heard source stops the latest one.
// Distances are measured from this trigger's object and compared squared.
#include "game/ai/perception/EnemyHearing.h"

#include <algorithm>
#include <limits>

#include "engine/objects/GameObject.h"
#include "engine/physics/Collider.h"
#include "game/ai/Enemy.h"
#include "game/ai/EnemyCharacteristics.h"
#include "game/ai/states/ChaseState.h"
#include "game/ai/states/DieState.h"
#include "game/ai/states/HitState.h"
#include "game/ai/states/HitReactionState.h"
#include "game/ai/states/StunState.h"
#include "game/core/GameEvents.h"
#include "game/persistence/variables/Int.h"
#include "game/player/MovementController.h"

namespace game {

namespace {

constexpr std::string_view kPlayerTag = "Player";
constexpr std::string_view kObjectTag = "Object";
constexpr std::string_view kBulletTag = "Bullet";
constexpr std::string_view kEnemyTag = "Ai";

// Without a power-up asset the radius is the tuning's own.
constexpr int kNoPowerUp = 100;

const EnemyCharacteristics& DefaultCharacteristics() {
    static const EnemyCharacteristics defaults;
    return defaults;
}

}  // namespace

bool EnemyHearing::IsHeardTag(std::string_view tag) {
    return tag == kPlayerTag || tag == kObjectTag || tag == kBulletTag || tag == kEnemyTag;
}

float EnemyHearing::GetThreshold(std::string_view tag, const EnemyHearing& sh) {
    const Enemy* owner = sh.enemy.Get();
    const EnemyCharacteristics& c =
        owner != nullptr ? owner->Characteristics() : DefaultCharacteristics();
    if (tag == kPlayerTag) {
        const int percent = sh.hearingPowerUp ? sh.hearingPowerUp->Value : kNoPowerUp;
        // A negative percentage would square into a positive radius; it means "deaf" instead.
        return std::max(0.0f, c.playerHearingDistance * static_cast<float>(percent) / 100.0f);
    }
    if (tag == kObjectTag) return std::max(0.0f, c.objectHearingDistance);
    if (tag == kBulletTag || tag == kEnemyTag) return std::max(0.0f, c.gunHearingDistance);
    return std::numeric_limits<float>::max();
}

void EnemyHearing::Awake() {
    enemy = GetComponentInParent<Enemy>(true);
    hearingRoutine = {};
    waitcheckInterval.seconds = checkInterval;
    waitalertDuration.seconds = alertDuration;
}

void EnemyHearing::Start() {
    if (playerMotion) return;
    if (engine::Transform* player = PlayerTransform()) {
        playerMotion = player->gameObject().GetComponent<MovementController>();
    }
}

Enemy* EnemyHearing::ResolveEnemy() {
    if (Enemy* found = enemy.Get()) return found;
    // The enemy may have been added after this component.
    enemy = GetComponentInParent<Enemy>(true);
    return enemy.Get();
}

engine::Transform* EnemyHearing::PlayerTransform() {
    if (Enemy* owner = ResolveEnemy()) {
        if (engine::GameObject* player = owner->playerGO.Get()) return &player->transform();
    }
    return GameEvents::InvokeOnPlayerTransform();
}

void EnemyHearing::OnTriggerEnter(engine::Collider& other) {
    if (!IsHeardTag(other.tag())) return;
    Enemy* owner = ResolveEnemy();
    if (owner == nullptr || owner->IsInState<StunState>()) return;
    // What the enemy carries (a swarmer's stolen loot) is no noise to it.
    if (other.transform().IsChildOf(owner->transform())) return;
    CheckDistance(other);
    // Earlier routines go on: several sources can be followed at once.
    hearingRoutine =
        StartCoroutine(Heard(engine::Handle<engine::Transform>(other.transform()), other.tag()));
}

void EnemyHearing::OnTriggerExit(engine::Collider& other) {
    if (!hearingRoutine || !IsHeardTag(other.tag())) return;
    const engine::Transform* parent = transform().parent();
    if (parent != nullptr && &other.gameObject() == &parent->gameObject()) return;
    StopCoroutine(hearingRoutine);
    hearingRoutine = {};
}

void EnemyHearing::CheckDistance(engine::Collider& /*other*/) {}

engine::Routine EnemyHearing::Heard(engine::Handle<engine::Transform> target, std::string tag) {
    const float threshold = GetThreshold(tag, *this);
    const float thresholdSq = threshold * threshold;
    while (true) {
        Enemy* owner = enemy.Get();
        if (owner == nullptr) co_return;
        if (owner->IsInState<ChaseState>()) co_return;  // already after something
        // A dying enemy hears nothing: a noise would otherwise pull it out of its death.
        if (owner->IsInState<DieState>()) co_return;
        if (tag == kPlayerTag) {
            const MovementController* motion = playerMotion.Get();
            if (motion != nullptr && motion->m_PlayerState != PlayerState::Walk) {
                co_yield waitcheckInterval;
                continue;
            }
        }
        // A shot gives away the shooter, not the bullet.
        if (tag == kBulletTag) target = PlayerTransform();
        const engine::Transform* source = target.Get();
        if (source == nullptr) co_return;  // the source is gone
        if ((source->position() - transform().position()).sqrMagnitude() <= thresholdSq) {
            co_yield OnHeardTarget(target, tag);
            co_return;
        }
        co_yield waitcheckInterval;
    }
}

engine::Routine EnemyHearing::OnHeardTarget(engine::Handle<engine::Transform> target,
                                            std::string /*tag*/) {
    Enemy* owner = enemy.Get();
    // A shot that just hit it is no news: the hit reaction (any kind's) runs its course.
    if (owner == nullptr || owner->IsInState<HitReactionState>()) co_return;
    owner->SetState(States::Alert);
    co_yield waitalertDuration;
    owner = enemy.Get();
    if (owner == nullptr || owner->IsInState<HitState>()) co_return;
    if (owner->IsInState<DieState>()) co_return;  // killed during the wait
    if (engine::Transform* chased = target.Get()) owner->StartChasing(chased);
}

}  // namespace game

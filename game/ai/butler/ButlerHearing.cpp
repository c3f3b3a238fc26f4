/*
 * Turns a noise into the odds of the butler's next shot and then into an attack. When a heard
 * collider enters the trigger, the base class calls CheckDistance, which stores accuracy and miss
 * offset for that distance, and starts the polling routine; that routine runs OnHeardTarget once
 * the source is within its radius. Getters and setters choose between the shared asset and the
 * local field by the same test, so a value is read back from where it was written.
 */
#include "game/ai/butler/ButlerHearing.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/objects/GameObject.h"
#include "engine/physics/Collider.h"
#include "game/ai/butler/ButlerEnemy.h"
#include "game/ai/states/AlertState.h"
#include "game/ai/states/DieState.h"
#include "game/ai/states/HitState.h"
#include "game/ai/states/HitReactionState.h"
#include "game/persistence/PreferenceHandler.h"
#include "game/persistence/variables/Float.h"

namespace game {

void ButlerHearing::Awake() {
    // The base call fills the alert wait that OnHeardTarget yields, so it must stay.
    EnemyHearing::Awake();
    butlerEnemy = GetComponentInParent<ButlerEnemy>(true);
    if (engine::AudioSource* source = dialogAudioSource.Get()) {
        source->SetVolume(PreferenceHandler::SoundVolume());
    }
}

float ButlerHearing::ButlerAccuracy() const {
    return butlerAccuracy ? butlerAccuracy->Value : localAccuracy_;
}

void ButlerHearing::SetButlerAccuracy(float value) {
    if (butlerAccuracy) {
        butlerAccuracy->SetValue(value);
    } else {
        localAccuracy_ = value;
    }
}

float ButlerHearing::ButlerProbability() const {
    return butlerProbability ? butlerProbability->Value : localProbability_;
}

void ButlerHearing::SetButlerProbability(float value) {
    if (butlerProbability) {
        butlerProbability->SetValue(value);
    } else {
        localProbability_ = value;
    }
}

// Both bounds are inclusive: exactly 6 gives 0.6, 6.5 gives 0.35 and 9 gives 0.2.
float ButlerHearing::GetAccuracy(float dist) {
    if (dist <= 4.0f) return 1.0f;
    if (dist <= 6.0f) return 0.6f;
    if (dist <= 8.0f) return 0.35f;
    return 0.2f;
}

float ButlerHearing::GetProbability(float dist) {
    if (dist <= 4.0f) return 0.0f;
    // At 7 units this gives (7 - 4) / 6 = 0.5; the clamp holds it at 1 beyond 10.
    return std::clamp((dist - 4.0f) / 6.0f, 0.0f, 1.0f);
}

// Runs once per entering collider, so the odds keep the distance at entry, not the one at which
// the noise is finally heard, and a later entry overwrites them.
void ButlerHearing::CheckDistance(engine::Collider& other) {
    const engine::Transform* butler = transform().parent();
    const engine::Vector3 from = butler != nullptr ? butler->position() : transform().position();
    const float dist = engine::Vector3::Distance(other.transform().position(), from);
    SetButlerProbability(GetProbability(dist));
    SetButlerAccuracy(GetAccuracy(dist));
}

void ButlerHearing::CheckSwarmer(engine::Transform* target) {
    if (target == nullptr || !gameObject().CompareTag("Ai")) return;
    const Enemy* other = target->gameObject().GetComponent<Enemy>();
    if (other == nullptr || other->enemyType != EnemyType::SwarmerEnemy) return;
    engine::AudioSource* source = dialogAudioSource.Get();
    if (source == nullptr) return;
    // Stopping first makes a line that is still playing start over.
    source->Stop();
    source->clip = dialogs;
    source->Play();
}

engine::Routine ButlerHearing::OnHeardTarget(engine::Handle<engine::Transform> target,
                                             std::string tag) {
    ButlerEnemy* butler = butlerEnemy.Get();
    engine::Transform* heard = target.Get();
    if (butler == nullptr || heard == nullptr) co_return;
    // The shot that just hit it is no news: an alert now would cut short the hit and the
    // aimed answer it leads to.
    if (butler->IsInState<HitReactionState>()) co_return;
    CheckSwarmer(heard);
    butler->SetTargetHearing(heard);
    // An "Object" noise skips the sight test and goes straight to the alert; another source is
    // chased when CanSeePlayer fails.
    if (tag != "Object" && !butler->CanSeePlayer(heard, transform().position())) {
        butler->StartChasing(heard);
        co_return;
    }
    butler->alertState->TargetToChase = heard;
    butler->SetState(States::Alert);
    co_yield waitalertDuration;
    // The butler may have been destroyed during the wait, so the handle is resolved again before
    // use.
    butler = butlerEnemy.Get();
    if (butler == nullptr || butler->IsInState<HitState>()) co_return;
    if (butler->IsInState<DieState>()) co_return;  // killed during the wait
    butler->SetState(States::Attack);
}

}  // namespace game

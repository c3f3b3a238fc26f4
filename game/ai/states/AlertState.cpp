// Alert: the "Alert" animation, then the chase. Perception may request the chase first; the
// later request then finds the chase current and changes nothing.
#include "game/ai/states/AlertState.h"

#include "engine/objects/Time.h"
#include "game/ai/Enemy.h"

namespace game {

void AlertState::Enter() {
    if (engine::Animator* a = animator.Get()) a->CrossFade("Alert", 0.1f);
    elapsedTime = 0.0f;
}

void AlertState::Execute() {
    elapsedTime += engine::Time::deltaTime();
    if (elapsedTime >= alertDuration && baseEnemy != nullptr) {
        baseEnemy->StartChasing(TargetToChase.Get());
    }
}

}  // namespace game

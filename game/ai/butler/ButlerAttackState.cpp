/*
 * Aims and turns the butler before starting the timed attack, then requests the search state once
 * the cooldown has passed.
 */
#include "game/ai/butler/ButlerAttackState.h"

#include "game/ai/Enemy.h"

namespace game {

void ButlerAttackState::Enter() {
    if (baseEnemy != nullptr) baseEnemy->SetFaceRotation();
    BeginAttack();
}

void ButlerAttackState::Execute() {
    if (CooldownReached() && baseEnemy != nullptr) baseEnemy->SetState(States::Search);
}

}  // namespace game

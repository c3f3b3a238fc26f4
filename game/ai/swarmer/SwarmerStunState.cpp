/*
 * Draws a patrol point on each entry, runs there through the base class and requests Idle on
 * arrival. Successive stuns may draw the same point.
 */
#include "game/ai/swarmer/SwarmerStunState.h"

#include "engine/math/Random.h"
#include "game/ai/Enemy.h"

namespace game {

SwarmerStunState::SwarmerStunState(engine::Animator* animator, engine::NavMeshAgent* agent,
                                   const std::vector<engine::Vector3>& patrolPoints,
                                   float walkSpeed, Enemy* enemy,
                                   std::string patrolStateAnimClipName)
    : SwarmerRunState(animator, agent, patrolPoints, walkSpeed, enemy),
      patrolStateAnimClipName(std::move(patrolStateAnimClipName)) {
    currentIndex = RandomIndex();
}

int SwarmerStunState::RandomIndex() const {
    // With no points 0 is only a filler; RunToCurrentPoint checks for an empty list before it uses
    // the index.
    if (patrolPoints.empty()) return 0;
    return engine::Random::Range(0, static_cast<int>(patrolPoints.size()));
}

void SwarmerStunState::Enter() {
    currentIndex = RandomIndex();
    if (engine::Animator* a = animator.Get()) a->CrossFade("StunRun", 0.2f);
    RunToCurrentPoint();
    if (baseEnemy != nullptr) OnAnyEnemyPatrolState.Invoke(&baseEnemy->gameObject());
    StartRoutine();
}

void SwarmerStunState::Arrived() {
    currentIndex = RandomIndex();
    // The arrival routine cleared patrolRoutine before calling this, so only the agent is stopped
    // here, not the coroutine that is still running.
    StopRoutineAndAgent();
    if (baseEnemy != nullptr) baseEnemy->SetState(States::Idle);
}

void SwarmerStunState::Exit() { StopRoutineAndAgent(); }

}  // namespace game

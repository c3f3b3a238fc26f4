// Search: the enemy stands and looks. The timeout counts check intervals, not measured time, so
// the default 5 s gives up at the 34th check.
#include "game/ai/states/SearchState.h"

#include "game/ai/Enemy.h"
#include "game/ai/EnemyCharacteristics.h"
#include "game/ai/states/AgentMoves.h"
#include "game/ai/states/ChaseState.h"

namespace game {

void SearchState::Enter() {
    if (baseEnemy != nullptr) OnAnyEnemySearchState.Invoke(&baseEnemy->gameObject());
    agent_moves::Stop(agent.Get());
    if (engine::Animator* a = animator.Get()) a->CrossFade("Search", 0.2f);
    if (baseEnemy == nullptr) return;
    baseEnemy->PlaySFX(baseEnemy->Characteristics().searchingSound);
    if (baseEnemy->gameObject().activeInHierarchy()) {
        searchRoutine = baseEnemy->StartCoroutine(SearchRoutine());
    }
}

void SearchState::Exit() {
    if (searchRoutine && baseEnemy != nullptr) baseEnemy->StopCoroutine(searchRoutine);
    searchRoutine = {};
    agent_moves::Stop(agent.Get());
}

engine::Routine SearchState::SearchRoutine() {
    float timer = 0.0f;
    while (true) {
        co_yield intervalWait;
        if (baseEnemy->CanSeePlayer(PlayerTarget.Get(), baseEnemy->transform().position())) {
            searchRoutine = {};  // the request exits this state; it must not stop this routine
            // The chase goes after what was just seen, not after whatever it last followed (a
            // noise or another enemy it has already reached).
            if (baseEnemy->chaseState) baseEnemy->chaseState->PlayerTarget = PlayerTarget;
            baseEnemy->SetState(States::Chase);
            co_return;
        }
        timer += CheckInterval;
        if (timer >= searchDuration) {
            searchRoutine = {};
            baseEnemy->SetState(States::Idle);
            co_return;
        }
    }
}

}  // namespace game

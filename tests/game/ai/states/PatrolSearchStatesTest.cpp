// The calm and investigating states on a baked floor: idle timing, patrols between the points,
// the timed search, the walk to the last known position, the hunt and the alert pause.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/game/ai/states/StateTestSupport.h"

namespace game::test {
namespace {

using engine::LogLevel;
using engine::Vector3;

TEST_F(StatesTest, IdleWaitsItsDurationAndRestartsOnEveryEntry) {
    // Subscribed before the walker exists, so the idle entries during its activation and first
    // frame are recorded too.
    EventCounter idles(IdleState::OnAnyEnemyIdle);
    Walker w = MakeWalker(Vector3::zero);
    world.Step();  // the first frame enters idle once more
    EXPECT_EQ(AnimState(*w.animator), "Idle");

    world.Advance(tuning->idleDuration - 0.5);
    // Leaving early and coming back waits the whole duration again.
    w.enemy->SetState(States::Alert);
    // Alert and back with no frame between. If the old timer ran on, only 0.5 s would be left and
    // the enemy would be gone well before the next check, at 0.1 s short of a full duration.
    w.enemy->SetState(States::Idle);
    world.Advance(tuning->idleDuration - 0.1);
    EXPECT_TRUE(w.enemy->IsInState<IdleState>());
    world.Advance(0.2);
    EXPECT_TRUE(w.enemy->IsInState<PatrolState>());
    ASSERT_FALSE(idles.raised.empty());
    EXPECT_EQ(idles.raised.back(), w.object());
}

TEST_F(StatesTest, PatrolWalksFromPointToPointWithIdlesBetween) {
    const std::vector<Vector3> points = {{6, 0, 0}, {-6, 0, 4}, {0, 0, -7}};
    Walker w = MakeWalker(Vector3::zero, points);
    // Lets the first idle run out before the handler is subscribed. An idle entry recorded at the
    // origin, 6 units from the nearest point, would fail the distance check below.
    world.Advance(tuning->idleDuration + 0.05);
    std::vector<Vector3> arrivals;
    const auto idle = engine::Delegate<void(engine::GameObject*)>(
        this, "arrival", [&](engine::GameObject*) { arrivals.push_back(w.position()); });
    IdleState::OnAnyEnemyIdle.Subscribe(idle);
    ASSERT_TRUE(w.enemy->IsInState<PatrolState>());
    EXPECT_EQ(AnimState(*w.animator), tuning->patrolStateAnimClipName);
    EXPECT_FLOAT_EQ(w.agent->speed, tuning->walkSpeed);
    EXPECT_FALSE(w.agent->isStopped);
    // The test does not assume which point comes first; it asks the state for its index and
    // compares the destination with that point.
    const Vector3& chosen = points[static_cast<std::size_t>(w.enemy->patrolState->currentIndex)];
    EXPECT_LT(Vector3::Distance(w.agent->destination(), chosen), 0.2f);

    world.Advance(40.0);
    IdleState::OnAnyEnemyIdle.Unsubscribe(idle);
    ASSERT_GE(arrivals.size(), 3u);
    for (const Vector3& at : arrivals) {
        // Each arrival is measured against its nearest point, since the order of the visits is not
        // fixed here.
        float nearest = 1e9f;
        for (const Vector3& p : points) nearest = std::min(nearest, Vector3::Distance(at, p));
        EXPECT_LT(nearest, 0.35f) << "went idle away from every patrol point";
    }
    EXPECT_TRUE(world.log.Contains(LogLevel::Info, "State changed from PatrolState to IdleState"));
}

TEST_F(StatesTest, PatrolToWhereItStandsArrivesAtTheFirstCheck) {
    Walker w = MakeWalker(Vector3(2, 0, 2), {{2, 0, 2}});
    world.Step();
    w.enemy->SetState(States::Patrol);
    // The walker already stands on its one point, yet it must still be patrolling 0.05 s before
    // the first check: arrival is noticed at the checks, not on entry.
    world.Advance(PatrolState::CheckInterval - 0.05);
    EXPECT_TRUE(w.enemy->IsInState<PatrolState>());
    world.Advance(0.1);
    EXPECT_TRUE(w.enemy->IsInState<IdleState>());
    EXPECT_TRUE(w.agent->isStopped);
}

TEST_F(StatesTest, PatrolWithoutPointsNeverArrives) {
    Walker w = MakeWalker(Vector3::zero);
    world.Step();
    w.enemy->SetState(States::Patrol);
    world.Advance(5.0);
    EXPECT_TRUE(w.enemy->IsInState<PatrolState>());
    // Having no path must not count as having arrived, or an enemy without points would drop back
    // to idle.
    EXPECT_FALSE(w.agent->hasPath());
}

struct SearchCase {
    const char* name;
    float searchDuration;
    bool playerVisible;
    double stillSearchingAt;  // seconds after entry
    double doneAt;
    bool chases;  // else idles
};

TEST_F(StatesTest, SearchTable) {
    // The duration is measured in whole checks, so a search ends at the first check that reaches
    // it, not at the exact time; doneAt leaves room for that. In the last row the 0.1 s have
    // already run out at the first check, so a chase proves that sight is tested before the
    // timeout.
    const SearchCase cases[] = {
        {"hidden player: gives up once the checks add up", 0.5f, false, 0.5, 0.75, false},
        {"a duration under one interval ends at the first check", 0.1f, false, 0.1, 0.25, false},
        {"sight wins over the timeout at the same check", 0.1f, true, 0.1, 0.25, true},
    };
    for (const SearchCase& c : cases) {
        SCOPED_TRACE(c.name);
        tuning->searchDuration = c.searchDuration;
        PlacePlayer(Vector3(0, 0, 5));
        // Halfway between the enemy at z = 0 and the player at z = 5.
        engine::GameObject* wall = c.playerVisible ? nullptr : WallAt(2.5f);
        Walker w = MakeWalker(Vector3::zero, {}, EnemyType::ButlerEnemy, c.name);
        world.Step();
        w.enemy->SetState(States::Search);
        // The search finds the player by itself on entry: no target was handed over before
        // SetState.
        EXPECT_EQ(w.enemy->searchState->PlayerTarget.Get(), &player->transform());
        EXPECT_EQ(w.audio->clip, tuning->searchingSound);
        EXPECT_EQ(AnimState(*w.animator), "Search");

        world.Advance(c.stillSearchingAt);
        EXPECT_TRUE(w.enemy->IsInState<SearchState>());
        world.Advance(c.doneAt - c.stillSearchingAt);
        if (c.chases) {
            EXPECT_TRUE(w.enemy->IsInState<ChaseState>());
        } else {
            EXPECT_TRUE(w.enemy->IsInState<IdleState>());
        }
        // The walker is switched off and the wall destroyed before the next row, which reuses the
        // same places; a wall left over from the second row would hide the player in the third.
        w.object()->SetActive(false);
        if (wall != nullptr) engine::Object::Destroy(wall);
        world.Step();
    }
}

TEST_F(StatesTest, SearchHoldsTheAgentWhereItIs) {
    Walker w = MakeWalker(Vector3::zero, {{8, 0, 0}});
    WallAt(2.5f);
    // Behind the wall, so that sight does not turn the search into a chase, which would move the
    // agent.
    PlacePlayer(Vector3(0, 0, 5));
    world.Step();
    w.enemy->SetState(States::Patrol);
    world.Advance(0.5);
    ASSERT_TRUE(w.agent->hasPath());
    w.enemy->SetState(States::Search);
    // Half a second to come to rest before the position is sampled; over the second after that it
    // may drift less than 0.01.
    world.Advance(0.5);
    const Vector3 stoppedAt = w.position();
    world.Advance(1.0);
    EXPECT_TRUE(w.agent->isStopped);
    EXPECT_LT(Vector3::Distance(w.position(), stoppedAt), 0.01f);
}

TEST_F(StatesTest, LastKnownPositionIsWalkedToThenSearched) {
    WallAt(-2.5f);
    PlacePlayer(Vector3(0, 0, -5));  // behind the wall
    Walker w = MakeWalker(Vector3::zero);
    EventCounter entries(LastKnownPosState::OnAnyEnemyLastKnownPos);
    world.Step();
    // Has to come before SetState: entering the state sends the agent to the stored position, as
    // the destination check shows before any frame runs.
    w.enemy->UpdateLastPosState(Vector3(6, 0, 3), &player->transform());
    w.enemy->SetState(States::lastKnownPos);
    EXPECT_EQ(entries.raised.size(), 1u);
    EXPECT_LT(Vector3::Distance(w.agent->destination(), Vector3(6, 0, 3)), 0.2f);

    ASSERT_TRUE(StepUntil([&] { return !w.enemy->IsInState<LastKnownPosState>(); }, 10.0));
    EXPECT_TRUE(w.enemy->IsInState<SearchState>());
    EXPECT_LT(Vector3::Distance(w.position(), Vector3(6, 0, 3)),
              LastKnownPosState::ArriveThreshold + 0.1f);
}

TEST_F(StatesTest, LastKnownPositionChasesATargetItSees) {
    PlacePlayer(Vector3(0, 0, 5));
    Walker w = MakeWalker(Vector3::zero);
    world.Step();
    // The remembered point lies to the side while the player stands in view at z = 5, so a chase
    // after one check means that sight beat the walk.
    w.enemy->UpdateLastPosState(Vector3(-6, 0, 0), &player->transform());
    w.enemy->SetState(States::lastKnownPos);
    world.Advance(LastKnownPosState::CheckInterval + 0.05);
    EXPECT_TRUE(w.enemy->IsInState<ChaseState>());
}

TEST_F(StatesTest, LastKnownPositionOffTheMeshGoesIdleAtOnce) {
    Walker w = MakeWalker(Vector3(50, 0, 50));
    ASSERT_FALSE(w.agent->isOnNavMesh());
    world.Step();
    // The state gives up while it is being entered, so the enemy is already idle when SetState
    // returns. The log shows that it did pass through LastKnownPosState.
    w.enemy->SetState(States::lastKnownPos);
    EXPECT_TRUE(w.enemy->IsInState<IdleState>());
    EXPECT_TRUE(
        world.log.Contains(LogLevel::Info, "State changed from LastKnownPosState to IdleState"));
}

// One row of HuntTable: the level flag on entry and which of the two places the hunt must end at.
struct HuntCase {
    const char* name;
    bool targetMet;
    bool endsAtHuntPoint;  // else at the player's old position
};

TEST_F(StatesTest, HuntTable) {
    // The two possible ends lie more than 12 units apart, so the 0.4 tolerance below cannot
    // confuse them.
    const Vector3 huntPoint(7, 0, 7);
    const Vector3 playerWas(-5, 0, 3);
    const HuntCase cases[] = {
        {"target not met: searches where the player was", false, false},
        {"target met: one random point, then searches", true, true},
    };
    tuning->huntWalkSpeed = 4.0f;
    for (const HuntCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The walkers share this flag object, so it is set before the hunt is entered.
        targetMet->Value = c.targetMet;
        PlacePlayer(playerWas);
        // A single patrol point makes the random choice predictable.
        Walker w = MakeWalker(Vector3::zero, {huntPoint}, EnemyType::ButlerEnemy, c.name);
        world.Step();
        w.enemy->SetState(States::Hunt);
        EXPECT_EQ(AnimState(*w.animator), "Hunt");
        EXPECT_FLOAT_EQ(w.agent->speed, 4.0f);
        PlacePlayer(Vector3(0, 0, -9));  // the hunt goes where the player was on entry

        ASSERT_TRUE(StepUntil([&] { return !w.enemy->IsInState<HuntState>(); }, 20.0));
        EXPECT_TRUE(w.enemy->IsInState<SearchState>());
        const Vector3 end = c.endsAtHuntPoint ? huntPoint : playerWas;
        EXPECT_LT(Vector3::Distance(w.position(), end), 0.4f);
        w.object()->SetActive(false);
    }
}

TEST_F(StatesTest, AlertChasesItsTargetAfterItsDuration) {
    PlacePlayer(Vector3(0, 0, 6));
    Walker w = MakeWalker(Vector3::zero);
    world.Step();
    w.enemy->SetState(States::Alert);
    EXPECT_EQ(AnimState(*w.animator), "Alert");
    // Brackets the alert: still waiting 0.05 s before its duration is up, chasing 0.05 s after it.
    world.Advance(tuning->alertDuration - 0.05);
    EXPECT_TRUE(w.enemy->IsInState<AlertState>());
    world.Advance(0.1);
    EXPECT_TRUE(w.enemy->IsInState<ChaseState>());
    // No target was passed in, so the alert itself has supplied the player to the chase.
    EXPECT_EQ(w.enemy->chaseState->PlayerTarget.Get(), &player->transform());
}

}  // namespace
}  // namespace game::test

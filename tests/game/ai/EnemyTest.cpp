// The enemy base: creation into Idle, damage and death with the dead configuration, the living
// configuration restored on re-enable, the sight ray, the detection routine, the level end and
// the siren relay.
#include "game/ai/Enemy.h"

#include <gtest/gtest.h>

#include "engine/render_model/ParticleSystem.h"
#include "game/ai/states/AlertState.h"
#include "game/ai/states/AttackState.h"
#include "game/ai/states/ChaseState.h"
#include "game/ai/states/DieState.h"
#include "game/ai/states/HitState.h"
#include "game/ai/states/IdleState.h"
#include "game/ai/states/SearchState.h"
#include "game/flow/GameManager.h"
#include "tests/game/ai/EnemyTestSupport.h"
#include "tests/support/AllocationCounter.h"

namespace game::test {
namespace {

using engine::LogLevel;
using engine::Vector3;

// MakeEnemy ends by activating the object, and no frame is stepped here, so everything checked is
// in place once activation is done. The log line reads None because there is no earlier state.
TEST_F(EnemyTest, CreationEntersIdleAndKeepsFullHealth) {
    Parts e = MakeEnemy(Vector3::zero);
    EXPECT_TRUE(e.enemy->IsInState<IdleState>());
    EXPECT_TRUE(world.log.Contains(LogLevel::Info, "State changed from None to IdleState"));
    EXPECT_FLOAT_EQ(e.enemy->maxHealth, 100.0f);
    EXPECT_EQ(e.enemy->mainCollider.Get(), e.body);
    EXPECT_EQ(e.enemy->playerGO.Get(), player);
    EXPECT_FLOAT_EQ(e.enemy->alertWait.seconds, tuning->alertDuration);
    // An empty (not absent) patrol list stays empty.
    EXPECT_TRUE(e.enemy->points.empty());
}

struct DamageCase {
    const char* name;
    float damage;
    float health;
    bool dies;
};

// Health is the remainder, held at zero: 100 - 30 leaves 70, 100 - 100 leaves 0, and 100 - 250
// gives 0, not -150. Reaching zero leads to the die state; anything above it, even after 0 damage,
// leads to the hit state.
TEST_F(EnemyTest, DamageTable) {
    const DamageCase cases[] = {
        {"no damage still reacts", 0.0f, 100.0f, false},
        {"some damage", 30.0f, 70.0f, false},
        {"exactly the remaining health kills", 100.0f, 0.0f, true},
        {"overkill leaves health at exactly zero", 250.0f, 0.0f, true},
    };
    for (const DamageCase& c : cases) {
        SCOPED_TRACE(c.name);
        Parts e = MakeEnemy(Vector3::zero, c.name);
        e.enemy->hitClipName = "FrontHit";
        e.enemy->TakeDamage(c.damage);

        EXPECT_FLOAT_EQ(e.enemy->Health(), c.health);
        if (c.dies) {
            EXPECT_TRUE(e.enemy->IsInState<DieState>());
            EXPECT_EQ(e.audio->clip, tuning->dieSound);
            // Death takes the enemy off the Enemy layer and switches off both colliders; a hit it
            // survives must leave all three alone.
            EXPECT_EQ(e.object()->layer(), engine::Layers::Default);
            EXPECT_FALSE(e.body->enabled());
            EXPECT_FALSE(e.detection->enabled());
        } else {
            EXPECT_TRUE(e.enemy->IsInState<HitState>());
            EXPECT_EQ(e.enemy->hitState->hitClipName, "FrontHit");
            EXPECT_EQ(e.audio->clip, tuning->hitSound);
            EXPECT_EQ(e.object()->layer(), engine::Layers::Enemy);
            EXPECT_TRUE(e.body->enabled());
            EXPECT_TRUE(e.detection->enabled());
        }
    }
}

// A request for the state already current is normally ignored; the hit state is the exception, so
// a second hit before the first has played out restarts it. Both hits count: 100 - 10 - 10 = 80.
TEST_F(EnemyTest, SecondHitReentersTheHitState) {
    Parts e = MakeEnemy(Vector3::zero);
    e.enemy->TakeDamage(10.0f);
    e.enemy->TakeDamage(10.0f);
    EXPECT_TRUE(world.log.Contains(LogLevel::Info, "State changed from HitState to HitState"));
    EXPECT_FLOAT_EQ(e.enemy->Health(), 80.0f);
}

TEST_F(EnemyTest, ReenablingAfterDeathRestoresTheLivingConfiguration) {
    Parts e = MakeEnemy(Vector3::zero);
    engine::GameObject* anchor = world.Create("ParticleAnchor", &e.object()->transform());
    anchor->transform().SetLocalPosition(Vector3(0, 2, 0));
    // The soul starts away from the enemy and without a parent, so ending up under the anchor at
    // local zero can only come from the enemy putting it there.
    engine::GameObject* soul = world.Create("Soul");
    soul->transform().SetPosition(Vector3(10, 0, 0));
    e.enemy->ParticleTransform = &anchor->transform();
    e.enemy->diedParticle = soul->AddComponent<engine::ParticleSystem>();

    e.enemy->TakeDamage(500.0f);
    e.enemy->PlaySoulParticles();
    EXPECT_EQ(soul->transform().parent(), nullptr);
    // Restoration belongs to being enabled, so the object is switched off, given a frame, and
    // switched on again.
    e.object()->SetActive(false);
    world.Step();
    e.object()->SetActive(true);

    EXPECT_FLOAT_EQ(e.enemy->Health(), 100.0f);
    EXPECT_EQ(e.object()->layer(), engine::Layers::Enemy);
    EXPECT_TRUE(e.body->enabled());
    EXPECT_TRUE(e.detection->enabled());
    EXPECT_TRUE(e.enemy->IsInState<IdleState>());
    EXPECT_EQ(soul->transform().parent(), &anchor->transform());
    EXPECT_EQ(soul->transform().localPosition(), Vector3::zero);
}

struct SightCase {
    const char* name;
    Vector3 target;
    bool wall;
    bool seen;
};

// The distances of 24 and 30 lie on either side of the vision length, which is 25 in the shipped
// tuning, so the two rows pin the ray's reach from both sides.
TEST_F(EnemyTest, SightTable) {
    const SightCase cases[] = {
        {"clear line", Vector3(0, 0, 5), false, true},
        {"a wall in between blocks it", Vector3(0, 0, 5), true, false},
        {"beyond the vision length", Vector3(0, 0, 30), false, false},
        {"just within the vision length", Vector3(0, 0, 24), false, true},
    };
    Parts e = MakeEnemy(Vector3::zero);
    for (const SightCase& c : cases) {
        SCOPED_TRACE(c.name);
        player->transform().SetPosition(c.target);
        engine::GameObject* wall = nullptr;
        if (c.wall) {
            wall = world.Create("Wall");
            wall->AddComponent<engine::BoxCollider>(Vector3::zero, Vector3(4, 3, 0.2f));
            wall->transform().SetPosition(Vector3(0, 1.0f, 2.5f));
        }
        engine::Physics::SyncTransforms();
        EXPECT_EQ(e.enemy->CanSeePlayer(&player->transform(), e.object()->transform().position()),
                  c.seen);
        // Destruction is deferred; without the step the wall would still stand in the later row
        // that expects a clear line.
        if (wall != nullptr) engine::Object::Destroy(wall);
        world.Step();
    }
}

// The enemy's body is on a layer the sight ray tests, and meeting an enemy counts as a sighting.
// With the eyes 0.3 behind the centre of a body of radius 0.35, its own capsule is the nearest
// thing in the way and has to be skipped for the wall to decide.
TEST_F(EnemyTest, AWalkingEnemyDoesNotSeeItselfThroughAWall) {
    Parts e = MakeEnemy(Vector3::zero);
    player->transform().SetPosition(Vector3(0, 0, 6));
    engine::GameObject* wall = world.Create("Wall");
    wall->AddComponent<engine::BoxCollider>(Vector3::zero, Vector3(4, 3, 0.2f));
    wall->transform().SetPosition(Vector3(0, 1.0f, 3.0f));
    engine::Physics::SyncTransforms();
    // Moved since the last physics step: the body still stands where the transform was.
    e.object()->transform().SetPosition(Vector3(0, 0, -0.3f));
    EXPECT_FALSE(e.enemy->CanSeePlayer(&player->transform(), e.object()->transform().position()));
}

// The other enemy carries the Ai tag and counts as a sighting; the crate has been given no tag and
// does not. Both stand 3 away, so distance plays no part.
TEST_F(EnemyTest, SightCountsAnotherEnemyButNotAnUntaggedCollider) {
    Parts e = MakeEnemy(Vector3::zero, "Looker");
    Parts other = MakeEnemy(Vector3(3, 0, 0), "Other");
    EXPECT_TRUE(e.enemy->CanSeePlayer(&other.object()->transform(), Vector3::zero));

    engine::GameObject* crate = world.Create("Crate");
    crate->AddComponent<engine::BoxCollider>(Vector3::zero, Vector3::one);
    crate->transform().SetPosition(Vector3(-3, 0.5f, 0));
    engine::Physics::SyncTransforms();
    EXPECT_FALSE(e.enemy->CanSeePlayer(&crate->transform(), Vector3::zero));
}

TEST_F(EnemyTest, ASightTestThroughACrowdAllocatesNothing) {
    if (!engine::test::AllocationCountingAvailable()) GTEST_SKIP() << "the sanitizer owns malloc";
    // Enemies in a row stand in each other's line of sight: the ray crosses every one.
    std::vector<Parts> row;
    for (int i = 0; i < 24; ++i) {
        // The spacing of 0.7 is twice the capsule radius of 0.35, so the bodies touch. Their
        // centres run from z 1.0 to 17.1 (1.0 + 0.7 * 23), and the player at 19 is behind them
        // all, 20 from the two lookers.
        row.push_back(MakeEnemy(Vector3(0, 0, 1.0f + 0.7f * static_cast<float>(i)),
                                "Row" + std::to_string(i)));
    }
    player->transform().SetPosition(Vector3(0, 0, 19));
    Parts first = MakeEnemy(Vector3(0, 0, -1), "First");
    Parts second = MakeEnemy(Vector3(0.2f, 0, -1), "Second");
    engine::Physics::SyncTransforms();
    // Bullet's own traversal stacks grow on the first long ray; the second enemy's list is
    // what is counted.
    first.enemy->CanSeePlayer(&player->transform(), first.object()->transform().position());
    engine::test::CountAllocations counted;
    const bool seen =
        second.enemy->CanSeePlayer(&player->transform(), second.object()->transform().position());
    EXPECT_EQ(counted.Count(), 0u);
    EXPECT_TRUE(seen) << "the nearest in the row is an enemy";
}

// PlayerSpoted itself moves the enemy to Alert; the chase needs the alert time to run out, with
// 0.1 s added so the result doesn't hang on one frame.
TEST_F(EnemyTest, SpottedPlayerIsAlertedThenChased) {
    Parts e = MakeEnemy(Vector3::zero);
    player->transform().SetPosition(Vector3(0, 0, 5));
    engine::Physics::SyncTransforms();
    auto* playerBody = player->GetComponent<engine::Collider>();

    e.enemy->PlayerSpoted(*playerBody);
    EXPECT_TRUE(e.enemy->IsInState<AlertState>());
    world.Advance(tuning->alertDuration + 0.1);
    EXPECT_TRUE(e.enemy->IsInState<ChaseState>());
    EXPECT_EQ(e.enemy->chaseState->PlayerTarget.Get(), &player->transform());
    EXPECT_EQ(e.enemy->searchState->PlayerTarget.Get(), &player->transform());
    EXPECT_FALSE(e.enemy->detectionCorotine);
}

// Two timers can end an alert in a chase, the state's and the detection routine's. With the
// state's pushed to 100 s, waiting half a second past the alert time shows that leaving the
// trigger cancelled the routine.
TEST_F(EnemyTest, LeavingTheTriggerDuringTheAlertStopsTheRoutine) {
    Parts e = MakeEnemy(Vector3::zero);
    player->transform().SetPosition(Vector3(0, 0, 5));
    engine::Physics::SyncTransforms();
    auto* playerBody = player->GetComponent<engine::Collider>();

    e.enemy->PlayerSpoted(*playerBody);
    // The alert state chases on its own timer; held off here, only the routine could chase.
    e.enemy->alertState->alertDuration = 100.0f;
    e.enemy->TriggerExited(*playerBody);
    world.Advance(tuning->alertDuration + 0.5);
    EXPECT_TRUE(e.enemy->IsInState<AlertState>());
}

// With the wall up the routine keeps running without alerting. Once the wall is gone no new
// sighting call is made, so the alert has to come from the routine's own next check.
TEST_F(EnemyTest, HiddenPlayerIsRetestedEveryCheckInterval) {
    Parts e = MakeEnemy(Vector3::zero);
    player->transform().SetPosition(Vector3(0, 0, 5));
    engine::GameObject* wall = world.Create("Wall");
    wall->AddComponent<engine::BoxCollider>(Vector3::zero, Vector3(4, 3, 0.2f));
    wall->transform().SetPosition(Vector3(0, 1.0f, 2.5f));
    engine::Physics::SyncTransforms();

    e.enemy->PlayerSpoted(*player->GetComponent<engine::Collider>());
    world.Advance(1.2);
    EXPECT_TRUE(e.enemy->IsInState<IdleState>());

    engine::Object::Destroy(wall);
    world.Step();
    world.Advance(e.enemy->checkIntervalWait + 0.05);
    EXPECT_TRUE(e.enemy->IsInState<AlertState>());
}

// The player is in plain view at 5, so the busy state is what holds detection back: no routine
// starts and the state object stays the same.
TEST_F(EnemyTest, DetectionIsSkippedInBusyStates) {
    const States busy[] = {States::Chase, States::Attack, States::Die, States::Alert, States::Hit};
    for (States state : busy) {
        SCOPED_TRACE(std::string(EnumName(state)));
        Parts e = MakeEnemy(Vector3::zero, std::string(EnumName(state)));
        player->transform().SetPosition(Vector3(0, 0, 5));
        engine::Physics::SyncTransforms();
        e.enemy->SetState(state);
        IState* before = e.enemy->CurrentState();
        e.enemy->PlayerSpoted(*player->GetComponent<engine::Collider>());
        EXPECT_TRUE(e.enemy->SkipDetection());
        EXPECT_FALSE(e.enemy->detectionCorotine);
        EXPECT_EQ(e.enemy->CurrentState(), before);
        // Switched off so that it is out of the way of the next enemy, which is made at the same
        // spot.
        e.object()->SetActive(false);
    }
}

// Winning reaches the enemy through the static onWin event. It drops the search for Idle, and from
// then on a player in clear view starts no routine.
TEST_F(EnemyTest, LevelEndGoesIdleAndStopsSight) {
    Parts e = MakeEnemy(Vector3::zero);
    e.enemy->SetState(States::Search);
    GameManager::onWin.Invoke();
    EXPECT_TRUE(e.enemy->IsLevelEnd());
    EXPECT_TRUE(e.enemy->IsInState<IdleState>());

    player->transform().SetPosition(Vector3(0, 0, 5));
    engine::Physics::SyncTransforms();
    e.enemy->PlayerSpoted(*player->GetComponent<engine::Collider>());
    EXPECT_FALSE(e.enemy->detectionCorotine);
    EXPECT_TRUE(e.enemy->IsInState<IdleState>());
}

// The first argument is where to go, the second the sender to leave out. Near is sent after the
// scout, not the player. Off was disabled and misses the call for good: enabling it later starts
// it in Idle as usual.
TEST_F(EnemyTest, SirenCallsEveryOtherEnabledEnemy) {
    Parts scout = MakeEnemy(Vector3::zero, "Scout");
    Parts near = MakeEnemy(Vector3(4, 0, 0), "Near");
    Parts off = MakeEnemy(Vector3(8, 0, 0), "Off");
    off.object()->SetActive(false);

    Enemy::RaiseSirenAlert(&scout.object()->transform(), scout.object());
    EXPECT_TRUE(scout.enemy->IsInState<IdleState>());
    EXPECT_TRUE(near.enemy->IsInState<ChaseState>());
    EXPECT_EQ(near.enemy->chaseState->PlayerTarget.Get(), &scout.object()->transform());
    off.object()->SetActive(true);
    EXPECT_TRUE(off.enemy->IsInState<IdleState>());
}

TEST_F(EnemyTest, DispatchPlaysTheStateSoundEvenWhenTheStateIsCurrent) {
    Parts e = MakeEnemy(Vector3::zero);
    e.enemy->SetState(States::Alert);
    // Cleared so that the clip found below can only come from the second dispatch. That dispatch
    // sets the sound though no transition happens, which the single log line confirms.
    e.audio->clip = nullptr;
    e.enemy->SetState(States::Alert);
    EXPECT_EQ(e.audio->clip, tuning->alertSound);
    EXPECT_EQ(world.log.Count(LogLevel::Info, "to AlertState"), 1);

    IState* before = e.enemy->CurrentState();
    // Neither of these two requests moves this enemy out of its current state.
    e.enemy->SetState(States::ItemPicked);
    e.enemy->SetState(States::BulletDetected);
    EXPECT_EQ(e.enemy->CurrentState(), before);
}

}  // namespace
}  // namespace game::test

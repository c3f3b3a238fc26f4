// The scout as the level builds it: hits counted to the third that disables it, the siren that
// calls every other enemy, aggressive mode and its end, and the laser shown while it looks.
#include <gtest/gtest.h>

#include <vector>

#include "engine/content/Assets.h"
#include "engine/content/Resources.h"
#include "engine/objects/LayerMask.h"
#include "engine/render_model/MeshRenderer.h"
#include "game/ai/EnemyBehaviours.h"
#include "game/ai/perception/PerceptionBehaviours.h"
#include "game/ai/scout/ScoutAggresiveState.h"
#include "game/ai/scout/ScoutEnemy.h"
#include "game/ai/scout/ScoutHitState.h"
#include "game/ai/scout/SirenState.h"
#include "game/ai/states/ChaseState.h"
#include "game/ai/states/DieState.h"
#include "game/ai/states/HitState.h"
#include "game/ai/states/StunState.h"
#include "game/levels/PrefabRegistry.h"
#include "tests/game/ai/EnemyTestSupport.h"

namespace game::test {
namespace {

class ScoutTest : public EnemyTest {
protected:
    void SetUp() override {
        EnemyTest::SetUp();
        engine::Resources::SetContentRoot({});
        ai::RegisterEnemyAssetTypes();
        engine::Assets::LoadContent();
        levels::PrefabRegistry::ClearBehaviours();
        ai::RegisterEnemyBehaviours();
        ai::RegisterPerceptionBehaviours();
        tuning->idleDuration = 1000.0f;
        player->transform().SetPosition({0, 0, 1.0f});  // within reach, in front of it
        // Built inactive, as a level is, so creation reads what the builders filled in.
        root = world.Create("Enimies");
        root->SetActive(false);
        levels::LevelPlacement placement;
        placement.kind = "scout";
        scout = levels::PrefabRegistry::Build(placement, root->transform())->GetComponent<ScoutEnemy>();
        scout->enemyCharacteristics = tuning;  // a stay-put idle; the shipped tuning otherwise
        root->SetActive(true);
        engine::Physics::SyncTransforms();
        world.Step(2);
    }
    void TearDown() override {
        levels::PrefabRegistry::ClearBehaviours();
        EnemyTest::TearDown();
    }

    int ActiveHitEffects() const {
        int n = 0;
        for (const auto& e : scout->hitParticles) n += e.Get()->activeSelf() ? 1 : 0;
        return n;
    }
    bool EyesPulsing() const { return scout->_leftTween.IsActive() && scout->_rightTween.IsActive(); }
    bool LaserOn() const { return scout->laserFOV.Get()->activeSelf(); }

    engine::GameObject* root = nullptr;
    ScoutEnemy* scout = nullptr;
};

struct HitStep {
    bool scoutHitState;  // else the common hit state
    bool aggressive;
    int effects;
    int layer;
};

TEST_F(ScoutTest, HitsAreCountedToTheThirdWhichDisablesItAndItVanishesAfterItsStun) {
    ASSERT_EQ(scout->hitParticles.size(), 3u);
    EXPECT_EQ(ActiveHitEffects(), 0);
    const HitStep steps[] = {
        {true, true, 1, engine::Layers::Enemy},
        {true, true, 2, engine::Layers::Enemy},
        {false, true, 3, engine::Layers::Default},
    };
    for (const HitStep& step : steps) {
        SCOPED_TRACE(scout->hitCount);
        scout->TakeDamage(0.0f);  // a slap: a hit that costs nothing
        EXPECT_EQ(scout->IsInState<ScoutHitState>(), step.scoutHitState);
        EXPECT_EQ(scout->IsInState<HitState>(), !step.scoutHitState);
        EXPECT_EQ(scout->isAggresiveMode, step.aggressive);
        EXPECT_EQ(ActiveHitEffects(), step.effects);
        EXPECT_EQ(scout->gameObject().layer(), step.layer);
        EXPECT_FLOAT_EQ(scout->Health(), 100.0f);
    }
    EXPECT_TRUE(EyesPulsing());
    EXPECT_FALSE(scout->detectionTrigger.Get()->enabled()) << "disabled: sees nothing";

    int vanished = 0;
    DieState::OnEnemyDied.Subscribe({this, "vanish", [&](engine::GameObject* go, Enemy*) {
                                         if (go == &scout->gameObject()) ++vanished;
                                     }});
    world.Advance(tuning->hitCooldown + 0.05);
    EXPECT_TRUE(scout->IsInState<StunState>());
    world.Advance(tuning->RelaxCooldown + 0.05);
    EXPECT_EQ(vanished, 1);
    EXPECT_FALSE(scout->gameObject().activeSelf());
    DieState::OnEnemyDied.Clear();

    // Respawned: three hits again, calm, nothing showing.
    scout->gameObject().SetActive(true);
    EXPECT_EQ(scout->hitCount, 0);
    EXPECT_EQ(ActiveHitEffects(), 0);
    EXPECT_FALSE(scout->isAggresiveMode);
    EXPECT_FALSE(EyesPulsing());
    EXPECT_EQ(scout->gameObject().layer(), engine::Layers::Enemy);
}

TEST_F(ScoutTest, LethalDamageKillsWhateverTheHitCount) {
    scout->TakeDamage(10.0f);
    scout->TakeDamage(200.0f);
    EXPECT_TRUE(scout->IsInState<DieState>());
}

// Every other enabled enemy runs at the scout, once per entry into the siren; the scout itself
// does not answer its own alarm.
TEST_F(ScoutTest, SirenCallsEveryOtherEnemyToTheScoutOncePerEntry) {
    std::vector<Enemy*> others;
    for (int i = 0; i < 3; ++i) {
        others.push_back(MakeEnemy({10.0f + 3.0f * static_cast<float>(i), 0, 10.0f},
                                   "Other" + std::to_string(i)).enemy);
    }
    int alarms = 0;
    Enemy::sirenAlert.Subscribe({this, "alarms", [&](engine::Transform*, engine::GameObject* go) {
                                     if (go == &scout->gameObject()) ++alarms;
                                 }});
    scout->SetState(States::Attack);
    EXPECT_TRUE(scout->IsInState<SirenState>());
    EXPECT_EQ(alarms, 1);
    EXPECT_TRUE(scout->sirenRotate.IsPlaying());
    for (Enemy* other : others) {
        EXPECT_TRUE(other->IsInState<ChaseState>()) << other->gameObject().name;
        EXPECT_EQ(other->chaseState->PlayerTarget.Get(), &scout->transform());
    }

    // The player gets away: a chase, with the siren stopped; back in range: the siren again.
    player->transform().SetPosition({0, 0, 5.0f});
    world.Step(2);
    EXPECT_TRUE(scout->IsInState<ChaseState>());
    EXPECT_FALSE(scout->sirenRotate.IsPlaying());
    player->transform().SetPosition({0, 0, 1.0f});
    scout->SetState(States::Attack);
    EXPECT_EQ(alarms, 2);
    Enemy::sirenAlert.Clear();
}

TEST_F(ScoutTest, AggressiveAfterAHitUntilItsTimeRunsOutAndASecondHitRestartsIt) {
    scout->aggresiveModeTime = 3.0f;
    scout->TakeDamage(0.0f);
    world.Advance(tuning->hitCooldown + 0.05);  // the hit turns into a chase
    scout->SetState(States::Attack);
    EXPECT_TRUE(scout->IsInState<ScoutAggresiveState>()) << "strikes instead of the siren";
    world.Advance(1.5);
    scout->TakeDamage(0.0f);  // second hit at 2.35 s: the aggressive time starts over
    world.Advance(2.0);
    EXPECT_TRUE(scout->isAggresiveMode);
    EXPECT_TRUE(EyesPulsing());
    world.Advance(1.2);
    EXPECT_FALSE(scout->isAggresiveMode);
    EXPECT_FALSE(EyesPulsing());
    EXPECT_EQ(scout->leftEyeRenderer.Get()->color(), engine::Color::white);
    // Its end asked for an attack without aggression: the siren, right where the player stands.
    EXPECT_TRUE(scout->IsInState<SirenState>());
}

TEST_F(ScoutTest, LaserShowsWhileItIdlesOrSearchesAndTheKindsOwnStatesLeaveIt) {
    struct LaserCase {
        States request;
        bool on;
    };
    const LaserCase cases[] = {{States::Idle, true},    {States::Patrol, false},
                               {States::Search, true},  {States::Attack, true},
                               {States::Chase, false},  {States::Attack, false},
                               {States::Alert, false},  {States::Idle, true},
                               {States::Hit, true}};
    for (const LaserCase& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.request));
        scout->SetState(c.request);
        EXPECT_EQ(LaserOn(), c.on);
    }
}

}  // namespace
}  // namespace game::test

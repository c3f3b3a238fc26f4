// The swarmer as the level builds it: the farthest point of its escape, the dispatch of its
// requests (search is patrol, a chase gives up, bullets startle it, a stolen-nothing escape).
#include <gtest/gtest.h>

#include "engine/content/Assets.h"
#include "engine/content/Resources.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/BoxCollider.h"
#include "game/ai/EnemyBehaviours.h"
#include "game/ai/perception/PerceptionBehaviours.h"
#include "game/ai/states/ChaseState.h"
#include "game/ai/states/DieState.h"
#include "game/ai/states/PatrolState.h"
#include "game/ai/swarmer/SwarmerBulletDetectedState.h"
#include "game/ai/swarmer/SwarmerEnemy.h"
#include "game/ai/swarmer/SwarmerPickUpState.h"
#include "game/levels/PrefabRegistry.h"
#include "tests/game/ai/EnemyTestSupport.h"

namespace game::test {
namespace {

// Puts a swarmer built through the prefab registry into a stepped test world and checks which
// state it is in, or where it stands, after requests, waits and hits. The fixture registers asset
// types and behaviours, builds the enemy under an inactive root, gives it the shared tuning and
// only then activates it, so a test body starts with a swarmer that has already run two steps. The
// tests call the enemy directly and advance the clock just past a tuned delay before looking
// again. The behaviour registry is static, so it is cleared on both sides of a test.
class SwarmerTest : public EnemyTest {
protected:
    void SetUp() override {
        EnemyTest::SetUp();
        engine::Resources::SetContentRoot({});
        ai::RegisterEnemyAssetTypes();
        engine::Assets::LoadContent();
        levels::PrefabRegistry::ClearBehaviours();
        ai::RegisterEnemyBehaviours();
        ai::RegisterPerceptionBehaviours();
        // Far longer than the few seconds a test here advances, so an idle swarmer does not move
        // on by its own timer in the middle of a check.
        tuning->idleDuration = 1000.0f;
        player->transform().SetPosition({0, 0, 30.0f});
        root = world.Create("Enimies");
        // The root stays inactive while the swarmer is built, so the tuning and the patrol points
        // below are in place when it first becomes active in the scene.
        root->SetActive(false);
        levels::LevelPlacement placement;
        placement.kind = "swarmer";
        swarmer = levels::PrefabRegistry::Build(placement, root->transform())
                      ->GetComponent<SwarmerEnemy>();
        swarmer->enemyCharacteristics = tuning;
        // Creates the optional list without putting points in it, which is different from leaving
        // it unset.
        swarmer->patrolPointTransforms.emplace();
        root->SetActive(true);
        world.Step(2);
    }
    void TearDown() override {
        levels::PrefabRegistry::ClearBehaviours();
        EnemyTest::TearDown();
    }
    engine::GameObject* root = nullptr;
    SwarmerEnemy* swarmer = nullptr;
};

struct FarthestCase {
    std::vector<engine::Vector3> points;
    engine::Vector3 player;
    int expected;
};

TEST_F(SwarmerTest, EscapeRunsToThePointFarthestFromThePlayerTiesKeepTheLowerIndex) {
    // Distances from the player decide each row: 0, 10 and 3 give index 1, and with the player at
    // z = 1 the third row's 4.1, 8 and 10 give index 2. The empty list also answers 0, so the
    // index alone cannot tell "first point" from "no points"; the warning checked after the loop
    // does.
    const FarthestCase cases[] = {
        {{{0, 0, 0}, {10, 0, 0}, {-3, 0, 0}}, {0, 0, 0}, 1},
        {{{5, 0, 0}, {-5, 0, 0}, {0, 0, 5}}, {0, 0, 0}, 0},  // three at 5: the first
        {{{4, 0, 0}, {0, 0, 9}, {0, 0, -9}}, {0, 0, 1}, 2},
        {{}, {0, 0, 0}, 0},
    };
    for (const FarthestCase& c : cases) {
        player->transform().SetPosition(c.player);
        swarmer->swarmerPickUp->patrolPoints = c.points;
        EXPECT_EQ(swarmer->swarmerPickUp->GetFarthestPointIndex(), c.expected);
    }
    EXPECT_TRUE(world.log.Contains(engine::LogLevel::Warning, "SwarmerPickUpState: No patrolPoints assigned."));
}

TEST_F(SwarmerTest, SearchIsPatrolAButlerBulletStartlesItAndAChaseGivesUp) {
    swarmer->SetState(States::Search);
    EXPECT_TRUE(swarmer->IsInState<PatrolState>());

    swarmer->EnemyBulletDetected();
    EXPECT_TRUE(swarmer->IsInState<SwarmerBulletDetectedState>());
    // The extra 0.05 s steps past the delay, so the check does not hinge on the very frame in
    // which it runs out.
    world.Advance(tuning->bulletDetectedDelay + 0.05);
    EXPECT_TRUE(swarmer->IsInState<PatrolState>());

    // Whatever length between 1 and 1.5 s the chase takes, the 1.6 s advanced below outlast it.
    swarmer->chaseStateTime = engine::Vector2(1.0f, 1.5f);
    swarmer->StartChasing(&player->transform());
    EXPECT_TRUE(swarmer->IsInState<ChaseState>());
    world.Advance(1.6);
    EXPECT_FALSE(swarmer->IsInState<ChaseState>()) << "the chase was given up";
}

TEST_F(SwarmerTest, AnEscapeWithNothingStolenStillEndsInTheSwarmerVanishing) {
    int vanished = 0;
    // Compares game objects, so only the death of this swarmer is counted.
    DieState::OnEnemyDied.Subscribe({this, "vanish", [&](engine::GameObject* go, Enemy*) {
                                         if (go == &swarmer->gameObject()) ++vanished;
                                     }});
    // One request is enough: when the attack's cooldown is over, the swarmer goes into the pick-up
    // state by itself.
    swarmer->SetState(States::Attack);
    world.Advance(tuning->attackCooldown + 0.05);  // the bag gives nothing: no inventory here
    ASSERT_TRUE(swarmer->IsInState<SwarmerPickUpState>());
    EXPECT_EQ(swarmer->swarmerPickUp->Item(), nullptr);
    // A siren does not stop the escape.
    Enemy::RaiseSirenAlert(&player->transform(), player);
    EXPECT_TRUE(swarmer->IsInState<SwarmerPickUpState>());
    // Any other request ends it: the swarmer vanishes.
    swarmer->SetState(States::Idle);
    // Vanishing is reported as a death, exactly once, and leaves the object inactive.
    EXPECT_EQ(vanished, 1);
    EXPECT_FALSE(swarmer->gameObject().activeSelf());
    // The handler refers to the local `vanished`; emptying the list keeps it from being called
    // after the body has returned.
    DieState::OnEnemyDied.Clear();
}

// One hit clip and the push it must cause. The swarmer stands unrotated at the origin, so its
// facing is +z and an `along` of -1 means a move towards -z.
struct KnockbackCase {
    const char* clip;
    float along;   // expected sign of the move along the swarmer's facing
    float wallAt;  // z of a wall behind it, or 0 for none
};

// A hit shoves the swarmer, away from the player after the hand touched it from the front,
// forwards otherwise; a wall behind stops the slide at the floor's edge. Its agent takes it up
// again a second later.
TEST_F(SwarmerTest, AHitKnocksTheSwarmerBackOrForwardAcrossTheFloorButNotIntoAWall) {
    const KnockbackCase cases[] = {
        {"FrontHit", -1.0f, 0.0f}, {"BackHit", 1.0f, 0.0f}, {"Hit", 1.0f, 0.0f}, {"FrontHit", -1.0f, -0.9f}};
    engine::GameObject* floor = world.Create("Floor");
    floor->SetLayer(engine::Layers::Map);
    // The box is 1 thick and centred half a unit down, so its top lies at y = 0, where the swarmer
    // stands.
    floor->transform().SetPosition({0, -0.5f, 0});
    floor->AddComponent<engine::BoxCollider>(engine::Vector3::zero, engine::Vector3(20, 1, 20));
    engine::GameObject* wall = world.Create("Wall");
    wall->AddComponent<engine::BoxCollider>(engine::Vector3::zero, engine::Vector3(20, 3, 0.2f));
    for (const KnockbackCase& c : cases) {
        SCOPED_TRACE(std::string(c.clip) + (c.wallAt != 0.0f ? " by a wall" : ""));
        wall->SetActive(c.wallAt != 0.0f);
        wall->transform().SetPosition({0, 1.5f, c.wallAt});
        // Brings the colliders to the wall's new place before the bake, which would otherwise work
        // from the previous case's layout.
        engine::Physics::SyncTransforms();
        ASSERT_TRUE(engine::NavMesh::Bake());
        // Switching the swarmer off and on round the move makes it start over at the origin on the
        // new mesh, not carry on from where the last case left it.
        swarmer->gameObject().SetActive(false);
        swarmer->transform().SetPositionAndRotation({0, 0, 0}, engine::Quaternion::identity);
        swarmer->gameObject().SetActive(true);
        world.Step(2);
        // Read after two steps, so any settling onto the mesh is not counted as knockback.
        const engine::Vector3 start = swarmer->transform().position();

        swarmer->SetHitClip(c.clip);
        // A hit of zero damage still sets off the shove, so one swarmer can serve all the cases.
        swarmer->TakeDamage(0.0f);
        world.Advance(0.7);
        const float moved = swarmer->transform().position().z - start.z;
        if (c.wallAt == 0.0f) {
            // Multiplying by the expected sign lets one pair of bounds serve both directions: a
            // move of -0.8 with `along` -1 counts as 0.8.
            EXPECT_GT(moved * c.along, 0.3f) << moved;
            EXPECT_LT(moved * c.along, 1.2f) << moved;
        } else {
            EXPECT_LT(moved, -0.1f) << "pushed back up to the wall";
            constexpr float kBodyRadius = 0.35f;
            // The wall is 0.2 thick, so with its centre at -0.9 the near face is at -0.8. The
            // body's rear edge must stay in front of that, which keeps its centre beyond z =
            // -0.45.
            EXPECT_GT(swarmer->transform().position().z - kBodyRadius, c.wallAt + 0.1f)
                << "into the wall";
        }
        // Together with the 0.7 s above this makes 1.1 s since the hit, just past the second after
        // which the agent takes over.
        world.Advance(0.4);
        EXPECT_TRUE(swarmer->agent.Get()->isOnNavMesh()) << "its agent holds it again";
    }
}

}  // namespace
}  // namespace game::test

// The butler's dispatch and shot: deaf after an attack for a drawn time, the attack refused
// while deaf unless hit, the perfect reply to a hit, blindness outside the heard window, and
// the bullet that hurts the player.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/math/Random.h"
#include "engine/objects/Time.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/internal/BulletAllocator.h"
#include "game/ai/butler/ButlerAttackState.h"
#include "game/combat/EnemyBullet.h"
#include "game/ai/states/HitState.h"
#include "game/ai/states/IdleState.h"
#include "game/ai/states/SearchState.h"
#include "tests/game/ai/butler/ButlerTestSupport.h"
#include "tests/support/AllocationCounter.h"

namespace game::test {
namespace {

int ActiveEnemyBullets(const ObjectsPooler& pool) {
    int n = 0;
    for (const auto& b : pool.enemybullets) n += b.Get()->gameObject().activeSelf() ? 1 : 0;
    return n;
}

struct DeafCase {
    float min, max;
    std::uint32_t seed;
};

// Hearing comes back a drawn time after the accepted attack; in between an attack request is
// refused and the butler stays where it is.
TEST_F(ButlerTest, DeafForADrawnTimeAfterAnAttackAndRefusesAttacksMeanwhile) {
    const DeafCase cases[] = {{1.25f, 1.25f, 1}, {2.0f, 4.0f, 2}, {2.0f, 4.0f, 3}, {1.5f, 3.0f, 4}};
    player->transform().SetPosition({0, 0, 30});  // far off: the shots fly on
    float firstDeaf = -1.0f;
    bool drawsDiffer = false;
    for (const DeafCase& c : cases) {
        SCOPED_TRACE(c.seed);
        engine::Random::InitState(c.seed);
        Butler b = MakeButler({0, 0, 0}, c.min, c.max, "Butler" + std::to_string(c.seed));
        const int flying = ActiveEnemyBullets(*pooler);  // earlier shots that hit nothing yet
        const double start = engine::Time::time();
        b.enemy->SetState(States::Attack);
        ASSERT_TRUE(b.enemy->IsInState<ButlerAttackState>());
        world.Advance(0.45);  // the attack animation's event fires the shot
        EXPECT_FALSE(b.ears()->activeSelf());
        EXPECT_EQ(ActiveEnemyBullets(*pooler), flying + 1);
        world.Advance(0.6);  // the attack ends in a search
        EXPECT_TRUE(b.enemy->IsInState<SearchState>());
        b.enemy->SetState(States::Attack);
        EXPECT_TRUE(b.enemy->IsInState<SearchState>()) << "attack accepted while deaf";

        while (!b.ears()->activeSelf() && engine::Time::time() - start < c.max + 1.0) world.Step();
        const double deaf = engine::Time::time() - start;
        EXPECT_GE(deaf, c.min - 0.001);
        EXPECT_LE(deaf, c.max + engine::test::TestWorld::kFrame + 0.001);
        if (c.max > c.min) {
            if (firstDeaf >= 0.0f && std::abs(firstDeaf - static_cast<float>(deaf)) > 0.05f)
                drawsDiffer = true;
            firstDeaf = static_cast<float>(deaf);
        }
        b.enemy->SetState(States::Attack);
        EXPECT_TRUE(b.enemy->IsInState<ButlerAttackState>()) << "hearing again";
        b.enemy->gameObject().SetActive(false);
    }
    EXPECT_TRUE(drawsDiffer) << "the deaf time is drawn, not fixed";
}

TEST_F(ButlerTest, BlindUntilItHearsAndBlindAgainAfterItsShot) {
    Butler b = MakeButler({0, 0, 0});
    player->transform().SetPosition({0, 0, 5});
    engine::Physics::SyncTransforms();
    const engine::Vector3 eyes = b.enemy->transform().position();
    EXPECT_FALSE(b.enemy->CanSeePlayer(&player->transform(), eyes));
    b.enemy->SetTargetHearing(&player->transform());
    EXPECT_TRUE(b.enemy->CanSeePlayer(&player->transform(), eyes));
    b.enemy->SetState(States::Attack);
    world.Advance(0.45);
    EXPECT_FALSE(b.enemy->canHeard);
    EXPECT_FALSE(b.enemy->CanSeePlayer(&player->transform(), eyes));
}

// Hit while deaf: the hit state, then the stun it requests becomes an attack that the hit lets
// through, aimed perfectly at the player whatever the odds were.
TEST_F(ButlerTest, AHitIsAnsweredWithAPerfectlyAimedShotEvenWhenDeaf) {
    Butler b = MakeButler({0, 0, 0});
    player->transform().SetPosition({4.8f, 0, 6.4f});  // 8 away
    engine::Physics::SyncTransforms();
    b.enemy->NoiseHandling(false);
    accuracy->Value = 0.2f;
    probability->Value = 1.0f;

    b.enemy->TakeDamage(10.0f);
    EXPECT_TRUE(b.enemy->IsInState<HitState>());
    EXPECT_FLOAT_EQ(accuracy->Value, 1.0f);
    EXPECT_FLOAT_EQ(probability->Value, 0.0f);
    world.Advance(tuning->hitCooldown + 0.05);
    ASSERT_TRUE(b.enemy->IsInState<ButlerAttackState>());
    EXPECT_FALSE(b.enemy->isHit);
    const engine::Vector3 perfect =
        (engine::Vector3(0.6f, 0, 0.8f) + engine::Vector3(0, 0.1f, 0)).normalized();
    EXPECT_NEAR((b.enemy->shotDir - perfect).magnitude(), 0.0f, 1e-4f);
    // Facing along the shot, flat.
    const engine::Vector3 facing = b.enemy->transform().forward();
    EXPECT_NEAR((facing - engine::Vector3(0.6f, 0, 0.8f)).magnitude(), 0.0f, 1e-3f);

    // The shot reaches the player and costs its damage.
    world.Advance(1.5);
    EXPECT_EQ(playerHealth->hits, 1);
    EXPECT_FLOAT_EQ(playerHealth->health, 90.0f);
    EXPECT_EQ(ActiveEnemyBullets(*pooler), 0) << "the bullet went back to the pool";
}

// Each shot flies along the direction of the butler that fires it.
TEST_F(ButlerTest, TwoButlersShootAlongTheirOwnAim) {
    Butler west = MakeButler({-4, 0, 0}, 2, 4, "West");
    Butler east = MakeButler({4, 0, 0}, 2, 4, "East");
    player->transform().SetPosition({0, 0, 100});
    engine::Physics::SyncTransforms();
    engine::GameObject* cupA = world.Create("CupA");
    cupA->transform().SetPosition({-4, 1.35f, 10});
    engine::GameObject* cupB = world.Create("CupB");
    cupB->transform().SetPosition({14, 1.35f, 0});
    west.enemy->SetTargetHearing(&cupA->transform());
    east.enemy->SetTargetHearing(&cupB->transform());
    west.enemy->SetState(States::Attack);
    east.enemy->SetState(States::Attack);
    world.Advance(0.45);
    ASSERT_EQ(ActiveEnemyBullets(*pooler), 2);
    for (const auto& handle : pooler->enemybullets) {
        EnemyBullet* bullet = handle.Get();
        if (!bullet->gameObject().activeSelf()) continue;
        const auto* shooter = dynamic_cast<const ButlerEnemy*>(bullet->butlerEnemy.Get());
        ASSERT_NE(shooter, nullptr);
        const engine::Vector3 v = bullet->GetComponent<engine::Rigidbody>()->velocity();
        EXPECT_NEAR((v.normalized() - shooter->shotDir).magnitude(), 0.0f, 1e-3f)
            << shooter->gameObject().name;
    }
    EXPECT_NE(west.enemy->shotDir, east.enemy->shotDir);
}

// A butler's shot is stopped by whatever it meets, but only the player takes its damage: an
// enemy in the line of fire neither loses health nor reacts as if hit.
TEST_F(ButlerTest, AShotThatMeetsAnotherEnemyStopsThereWithoutHurtingIt) {
    Butler shooter = MakeButler({0, 0, 0}, 2, 4, "Shooter");
    Butler inTheWay = MakeButler({0, 0, 3.5f}, 2, 4, "InTheWay");  // too far to hear it
    player->transform().SetPosition({0, 0, 10});  // beyond the other's ears
    engine::Physics::SyncTransforms();
    accuracy->Value = 1.0f;
    shooter.enemy->SetTargetHearing(&player->transform());
    shooter.enemy->SetState(States::Attack);
    world.Advance(1.0);

    EXPECT_FLOAT_EQ(inTheWay.enemy->Health(), 100.0f);
    EXPECT_FALSE(inTheWay.enemy->IsInState<HitState>());
    EXPECT_EQ(playerHealth->hits, 0) << "the enemy in between took the shot";
    EXPECT_EQ(ActiveEnemyBullets(*pooler), 0) << "the bullet stopped at the enemy";
}

TEST_F(ButlerTest, PoolHandsOutIdleBulletsAndGrowsByOneWhenAllAreInUse) {
    const std::size_t start = pooler->enemybullets.size();
    ASSERT_GT(start, 0u);
    EXPECT_EQ(pooler->bullets.size(), static_cast<std::size_t>(combat::ObjectsPoolerSettings{}.bulletsPoolAmount));
    std::vector<EnemyBullet*> taken;
    for (std::size_t i = 0; i < start + 2; ++i) {
        EnemyBullet* b = pooler->GetEnemyBullet();
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(pooler->GetEnemyBullet(), b) << "an idle bullet is handed out until used";
        if (i < start) {
            EXPECT_EQ(b, pooler->enemybullets[i].Get());
        }
        b->gameObject().SetActive(true);
        taken.push_back(b);
    }
    EXPECT_EQ(pooler->enemybullets.size(), start + 2);
    EXPECT_EQ(taken.back()->gameObject().tag, EnemyBullet::Tag);
    taken[1]->gameObject().SetActive(false);
    EXPECT_EQ(pooler->GetEnemyBullet(), taken[1]);
    for (EnemyBullet* b : taken) b->gameObject().SetActive(false);
    world.Step();
    EXPECT_EQ(pooler->enemybullets.size(), start + 2) << "pools never shrink";
}

// Each butler keeps room for its shots when it wakes: a level of many butlers fills the pool
// while it is built, one of few leaves the pool as set up.
TEST_F(ButlerTest, ButlersKeepRoomForTheirShotsInThePool) {
    const std::size_t start = pooler->enemybullets.size();
    for (std::size_t butlers = 1; butlers <= 6; ++butlers) {
        SCOPED_TRACE(std::to_string(butlers) + " butlers");
        MakeButler(engine::Vector3(2.0f * static_cast<float>(butlers), 0, 0), 2.0f, 4.0f,
                   "Butler" + std::to_string(butlers));
        const std::size_t room = butlers * ObjectsPooler::kEnemyBulletsPerShooter;
        EXPECT_EQ(pooler->enemybullets.size(), std::max(start, room));
    }
}

// A bullet that has never been out of the pool is shot while every other one is in flight: its
// colliders and body find their physics storage made when the pool was filled. Bullet's own
// blocks come from its recycling allocator, which is counted apart.
TEST_F(ButlerTest, APooledBulletsFirstShotTakesNothingFromTheHeap) {
    if (!engine::test::AllocationCountingAvailable()) GTEST_SKIP() << "the sanitizer owns malloc";
    ASSERT_GE(pooler->enemybullets.size(), 2u);
    EnemyBullet* first = pooler->GetEnemyBullet();
    first->transform().SetPosition({0, 50, 0});
    first->gameObject().SetActive(true);  // the shot's code paths warmed once
    engine::Physics::SyncTransforms();
    first->gameObject().SetActive(false);
    first->gameObject().SetActive(true);  // back in flight, on the storage it gave back
    world.Step();                         // and started, as a shot a frame earlier is
    ASSERT_TRUE(first->gameObject().activeSelf()) << "the first bullet is still in flight";

    EnemyBullet* fresh = pooler->GetEnemyBullet();
    ASSERT_NE(fresh, first);
    fresh->transform().SetPosition({2, 5, 0});
    const std::uint64_t bulletBlocks = engine::detail::BulletHeapAllocations();
    engine::test::CountAllocations counted;
    fresh->gameObject().SetActive(true);
    engine::Physics::SyncTransforms();
    const std::uint64_t count = counted.Count();
    EXPECT_EQ(count - (engine::detail::BulletHeapAllocations() - bulletBlocks), 0u);
    engine::RaycastHit hit;
    ASSERT_TRUE(engine::Physics::Raycast(engine::Vector3(2, 10, 0), engine::Vector3::down, hit,
                                         20.0f, engine::Physics::AllLayers, true));
    EXPECT_EQ(&hit.collider->gameObject(), &fresh->gameObject()) << "the fresh bullet is in the world";
}

// Every bullet of a many-butler pool wakes for its first shot mid-fight, and its hit effect
// moves up beside it then: the pool made that room when it was filled.
TEST_F(ButlerTest, EveryPooledBulletsFirstWakeTakesNothingFromTheHeap) {
    if (!engine::test::AllocationCountingAvailable()) GTEST_SKIP() << "the sanitizer owns malloc";
    for (std::size_t butlers = 1; butlers <= 12; ++butlers) {
        MakeButler(engine::Vector3(2.0f * static_cast<float>(butlers), 0, 0), 2.0f, 4.0f,
                   "Butler" + std::to_string(butlers));
    }
    // The first wake runs the code paths once; each bullet after it is counted.
    EnemyBullet* first = pooler->GetEnemyBullet();
    first->gameObject().SetActive(true);
    world.Step();
    first->gameObject().SetActive(false);
    std::size_t woken = 1;
    for (const auto& handle : pooler->enemybullets) {
        EnemyBullet* bullet = handle.Get();
        if (bullet == first) continue;
        SCOPED_TRACE("bullet " + std::to_string(woken));
        bullet->transform().SetPosition({0, 50.0f + static_cast<float>(woken), 0});
        const std::uint64_t bulletBlocks = engine::detail::BulletHeapAllocations();
        engine::test::CountAllocations counted;
        bullet->gameObject().SetActive(true);
        const std::uint64_t count = counted.Count();
        EXPECT_EQ(count - (engine::detail::BulletHeapAllocations() - bulletBlocks), 0u);
        world.Step();  // started and flying, as between two shots of a fight
        bullet->gameObject().SetActive(false);
        ++woken;
    }
    EXPECT_EQ(woken, pooler->enemybullets.size());
    EXPECT_GE(woken, 12 * static_cast<std::size_t>(ObjectsPooler::kEnemyBulletsPerShooter));
}

}  // namespace
}  // namespace game::test

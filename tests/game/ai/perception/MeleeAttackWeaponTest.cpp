// The melee weapon: each "DamageToPlayer" event of the attack animation hurts the player's
// IHealth once, "PlaySFX" plays the attack sound, and a player without health is logged.
#include "game/ai/perception/MeleeAttackWeapon.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/content/Resources.h"
#include "game/core/IHealth.h"
#include "tests/game/ai/perception/PerceptionTestSupport.h"

namespace game::test {
namespace {

using engine::LogLevel;
using engine::Vector3;

class FakeHealth : public engine::Component, public IHealth {
public:
    float Health() const override { return health; }
    void SetHealth(float value) override { health = value; }
    void TakeDamage(float amount) override {
        hits.push_back(amount);
        health -= amount;
    }
    float health = 100.0f;
    std::vector<float> hits;
};

class MeleeTest : public PerceptionTest {
protected:
    void SetUp() override {
        PerceptionTest::SetUp();
        engine::Resources::SetContentRoot({});
    }

    /// An attacker with the scout's animator controller and a weapon of `damage`.
    MeleeAttackWeapon* MakeAttacker(float damage) {
        engine::GameObject* go = world.Create("Attacker");
        animator =
            go->AddComponent<engine::Animator>(engine::AnimatorController::Load("anim/EnemyScout"));
        auto* weapon = go->AddComponent<MeleeAttackWeapon>();
        weapon->damageAmount = damage;
        return weapon;
    }

    engine::Animator* animator = nullptr;
};

TEST_F(MeleeTest, EachAttackCycleHurtsThePlayerOnce) {
    auto* health = player->AddComponent<FakeHealth>();
    MeleeAttackWeapon* weapon = MakeAttacker(12.5f);
    EXPECT_EQ(weapon->PlayerHealth(), health);

    world.Advance(1.0);
    EXPECT_TRUE(health->hits.empty());  // idling does not hurt

    for (std::size_t cycle = 1; cycle <= 2; ++cycle) {
        SCOPED_TRACE(cycle);
        animator->CrossFade("Attack", 0.0f);
        world.Advance(1.5);  // the whole one-second clip and then some
        ASSERT_EQ(health->hits.size(), cycle);
        EXPECT_FLOAT_EQ(health->hits.back(), 12.5f);
    }
    EXPECT_FLOAT_EQ(health->health, 75.0f);
}

TEST_F(MeleeTest, PlayerWithoutHealthIsLoggedAndTakesNoDamage) {
    MeleeAttackWeapon* weapon = MakeAttacker(10.0f);
    EXPECT_TRUE(
        world.log.Contains(LogLevel::Error, "IHealth component not found on Player GameObject"));
    EXPECT_EQ(weapon->PlayerHealth(), nullptr);
    // Health given later is not picked up: the weapon looked once, at creation.
    auto* late = player->AddComponent<FakeHealth>();
    animator->CrossFade("Attack", 0.0f);
    world.Advance(1.5);
    EXPECT_TRUE(late->hits.empty());
}

TEST_F(MeleeTest, NoPlayerMeansNoTargetAndNoError) {
    GameEvents::ClearAll();
    MeleeAttackWeapon* weapon = MakeAttacker(10.0f);
    EXPECT_EQ(weapon->PlayerHealth(), nullptr);
    EXPECT_FALSE(world.log.Contains(LogLevel::Error, "IHealth"));
    weapon->DamageToPlayer();  // harmless
}

TEST_F(MeleeTest, AttackSoundIsTheEnemysAttackSound) {
    tuning->attackSound = Clip("attack");
    Parts e = MakeEnemy(Vector3::zero);
    auto* weapon = e.object()->AddComponent<MeleeAttackWeapon>();
    EXPECT_EQ(weapon->baseEnemy.Get(), e.enemy);
    weapon->PlaySFX();
    EXPECT_EQ(e.audio->clip, tuning->attackSound);
}

}  // namespace
}  // namespace game::test

// The butler's aim: the odds set by distance, and what the odds do to shots over many draws.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/objects/GameObject.h"
#include "engine/math/Random.h"
#include "game/ai/butler/ButlerHearing.h"
#include "game/ai/butler/ButlerShootingHelper.h"
#include "tests/support/TestWorld.h"

namespace game::test {
namespace {

// One distance with the results expected for it. The miss offset is the sideways part of a missed
// shot for each unit forward, so it is a tangent and not an angle.
struct OddsCase {
    float dist;
    float accuracy;
    float missOffset;
};

TEST(ButlerOddsTest, AccuracyAndMissOffsetByDistance) {
    // Accuracy falls in steps whose upper ends are inclusive: 4.0 still gives 1.0 while 4.01 gives
    // 0.6, and 8.0 gives 0.35 while 8.01 gives 0.2. The miss offset is (dist - 4) / 6 held to
    // 0..1: 7 gives 3 / 6 = 0.5, and 12 stays at 1.0 like 10.
    const OddsCase cases[] = {
        {0.0f, 1.0f, 0.0f},     {4.0f, 1.0f, 0.0f},      {4.01f, 0.6f, 0.01f / 6.0f},
        {6.0f, 0.6f, 1.0f / 3}, {7.0f, 0.35f, 0.5f},     {8.0f, 0.35f, 2.0f / 3.0f},
        {8.01f, 0.2f, 4.01f / 6}, {10.0f, 0.2f, 1.0f},   {12.0f, 0.2f, 1.0f},
    };
    for (const OddsCase& c : cases) {
        SCOPED_TRACE(c.dist);
        EXPECT_FLOAT_EQ(ButlerHearing::GetAccuracy(c.dist), c.accuracy);
        // An absolute tolerance, because just past 4 the offset is a small difference of rounded
        // floats, too coarse for a comparison in units of the last place.
        EXPECT_NEAR(ButlerHearing::GetProbability(c.dist), c.missOffset, 1e-5f);
    }
}

struct AimCase {
    float accuracy;
    float missOffset;
};

class ButlerAimTest : public engine::test::WorldTest,
                      public ::testing::WithParamInterface<AimCase> {};

// Over many shots from a fixed seed: the share of hits is the accuracy, misses go left and
// right evenly, and a miss is off by atan(offset) sideways and raised 0.15.
TEST_P(ButlerAimTest, HitShareAndMissSpreadFollowTheOdds) {
    const AimCase c = GetParam();
    // The seed makes every run draw the same shots, so the share checks below cannot pass one time
    // and fail the next.
    engine::Random::InitState(20261225);
    engine::GameObject* target = engine::GameObject::Create("Player");
    target->tag = "Player";
    target->transform().SetPosition({0.0f, 0.0f, 10.0f});
    // A hit on the player is the unit direction to the target raised by 0.1 and normalized again;
    // the target sits straight ahead so that x stays 0.
    const engine::Vector3 hitDir = engine::Vector3(0.0f, 0.1f, 1.0f).normalized();
    const engine::Vector3 missLeft = engine::Vector3(-c.missOffset, 0.15f, 1.0f).normalized();
    const engine::Vector3 missRight = engine::Vector3(c.missOffset, 0.15f, 1.0f).normalized();

    constexpr int kShots = 4000;
    int hits = 0, lefts = 0, rights = 0;
    for (int i = 0; i < kShots; ++i) {
        const engine::Vector3 d = ButlerShootingHelper::GetShotDirection(
            engine::Vector3::zero, &target->transform(), c.accuracy, c.missOffset);
        ASSERT_NEAR(d.magnitude(), 1.0f, 1e-4f);
        // The hit test comes first and stays distinct even at offset 0, since a miss is raised
        // 0.15 and not 0.1. At offset 0 the left and right directions coincide, and a miss would
        // be counted as left.
        if ((d - hitDir).magnitude() < 1e-4f) {
            ++hits;
        } else if ((d - missLeft).magnitude() < 1e-4f) {
            ++lefts;
        } else if ((d - missRight).magnitude() < 1e-4f) {
            ++rights;
        } else {
            ADD_FAILURE() << "shot neither hits nor misses by the offset: " << d.x << " " << d.y
                          << " " << d.z;
        }
    }
    // For 4000 shots at accuracy 0.6 the standard deviation of the share is about 0.008, so 0.03
    // leaves nearly four of them.
    EXPECT_NEAR(static_cast<double>(hits) / kShots, c.accuracy, 0.03);
    const int misses = lefts + rights;
    // The split needs enough misses to mean something and an offset that tells left from right;
    // the case with accuracy 1 has neither.
    if (misses > 200 && c.missOffset > 0.0f) {
        EXPECT_NEAR(static_cast<double>(lefts) / misses, 0.5, 0.06);
        // Normalizing scales x and z alike, so their ratio is still the offset: 1.0 gives 45
        // degrees.
        const float sideways = std::atan2(missRight.x, missRight.z) * 57.29578f;
        EXPECT_NEAR(sideways, std::atan(c.missOffset) * 57.29578f, 0.01f);
    }
}

// Each pair matches the distance table: 0.25 belongs to 5.5, 0.5 to 7, and 1.0 to 10 or more.
INSTANTIATE_TEST_SUITE_P(ByDistance, ButlerAimTest,
                         ::testing::Values(AimCase{1.0f, 0.0f}, AimCase{0.6f, 0.25f},
                                           AimCase{0.35f, 0.5f}, AimCase{0.2f, 1.0f}));

class ButlerAimAtObjectTest : public engine::test::WorldTest {};

TEST_F(ButlerAimAtObjectTest, HitGoesStraightAtAnObjectAndNoTargetGivesNoDirection) {
    engine::GameObject* thing = engine::GameObject::Create("Cup");
    thing->tag = "Object";
    thing->transform().SetPosition({3.0f, 0.0f, 4.0f});
    // Accuracy 1 rules out a miss. The target is 5 away, so (3, 0, 4) / 5 = (0.6, 0, 0.8), without
    // the 0.1 raise that a target tagged "Player" gets.
    const engine::Vector3 d = ButlerShootingHelper::GetShotDirection(
        engine::Vector3::zero, &thing->transform(), 1.0f, 0.0f);
    EXPECT_NEAR((d - engine::Vector3(0.6f, 0.0f, 0.8f)).magnitude(), 0.0f, 1e-5f);
    EXPECT_EQ(ButlerShootingHelper::GetShotDirection(engine::Vector3::zero, nullptr, 1.0f, 0.0f),
              engine::Vector3::zero);
}

}  // namespace
}  // namespace game::test

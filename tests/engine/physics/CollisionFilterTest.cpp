// The pairing rule on plain descriptions of simulation objects, with the layer table and
// ignored pairs: no physics world involved.
#include "engine/physics/internal/CollisionFilter.h"

#include <gtest/gtest.h>

#include <string>

namespace engine::detail {
namespace {

// Checks which pairs of simulation objects a CollisionFilter lets through, using hand-filled
// PairTraits. Small builders describe each side, and the table runs every row on a fresh filter,
// so the rule is seen with no layer or ignore settings. The two tests after it each change one
// filter across several calls, so their steps depend on order.
PairTraits Side(Motion motion, bool trigger = false) {
    PairTraits t;
    t.motion = motion;
    t.trigger = trigger;
    return t;
}

struct FilterCase {
    const char* name;
    PairTraits a, b;
    bool pairs;
};

class PairingRuleTable : public ::testing::TestWithParam<FilterCase> {};

TEST_P(PairingRuleTable, PairsOnlyWhatTheRuleNames) {
    const FilterCase& c = GetParam();
    CollisionFilter filter;
    EXPECT_EQ(filter.ShouldPair(c.a, c.b), c.pairs);
    EXPECT_EQ(filter.ShouldPair(c.b, c.a), c.pairs) << "the rule is symmetric";
}

// Two sides with the same serial are parts of one body and must not pair: 3 against 3 is refused,
// 3 against 4 is accepted. Sides that leave the serial at its default still pair, as
// DynamicVsDynamic expects.
PairTraits OfBody(Motion motion, std::uint32_t serial, bool trigger = false) {
    PairTraits t = Side(motion, trigger);
    t.bodySerial = serial;
    return t;
}

// Against Side(D) this would pair like any two dynamic bodies, so only the hollow flag can account
// for the refusal.
PairTraits Hollow() {
    PairTraits t = OfBody(Motion::Dynamic, 7);
    t.hollow = true;
    return t;
}

constexpr Motion S = Motion::Static, K = Motion::Kinematic, D = Motion::Dynamic;

// Solid pairs need at least one dynamic side, while a trigger pair needs only one side that is not
// static. That is why two kinematic sides pair as triggers but not as solids.
INSTANTIATE_TEST_SUITE_P(
    Rule, PairingRuleTable,
    ::testing::Values(
        FilterCase{"StaticVsStatic", Side(S), Side(S), false},
        FilterCase{"StaticTriggerVsStatic", Side(S, true), Side(S), false},
        FilterCase{"StaticTriggerVsStaticTrigger", Side(S, true), Side(S, true), false},
        FilterCase{"StaticTriggerVsKinematic", Side(S, true), Side(K), true},
        FilterCase{"StaticTriggerVsDynamic", Side(S, true), Side(D), true},
        FilterCase{"KinematicTriggerVsKinematicTrigger", Side(K, true), Side(K, true), true},
        FilterCase{"StaticVsKinematic", Side(S), Side(K), false},
        FilterCase{"KinematicVsKinematic", Side(K), Side(K), false},
        FilterCase{"StaticVsDynamic", Side(S), Side(D), true},
        FilterCase{"KinematicVsDynamic", Side(K), Side(D), true},
        FilterCase{"DynamicVsDynamic", Side(D), Side(D), true},
        FilterCase{"PartsOfOneBody", OfBody(D, 3), OfBody(D, 3, true), false},
        FilterCase{"PartsOfTwoBodies", OfBody(D, 3), OfBody(D, 4), true},
        FilterCase{"BodyWithoutColliders", Hollow(), Side(D), false}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(CollisionFilter, LayerTableIsSymmetricAndSilencesOnlyItsPair) {
    CollisionFilter filter;
    // A kinematic trigger and a dynamic body pair by the rule itself, so a refusal below comes
    // from the layer table.
    PairTraits a = Side(K, true), b = Side(D);
    a.layer = 3;
    b.layer = 8;
    EXPECT_TRUE(filter.SetLayerCollision(8, 3, false));
    EXPECT_FALSE(filter.SetLayerCollision(3, 8, false)) << "already off";
    EXPECT_FALSE(filter.LayersCollide(3, 8));
    EXPECT_FALSE(filter.ShouldPair(a, b));
    // Row 3 loses bit 8 alone, giving 0xFFFFFEFF.
    EXPECT_EQ(filter.LayerMaskOf(3), ~(1u << 8));
    b.layer = 9;
    EXPECT_TRUE(filter.ShouldPair(a, b));
    EXPECT_TRUE(filter.SetLayerCollision(3, 8, true));
    EXPECT_EQ(filter.LayerMaskOf(8), 0xFFFFFFFFu);
    // Out-of-range layers are clamped, never read past the table.
    EXPECT_TRUE(filter.LayersCollide(-5, 99));
}

TEST(CollisionFilter, IgnoredPairsAreUnorderedAndForgottenPerId) {
    CollisionFilter filter;
    // All three combinations pair by default, so each refusal below is due to an ignored pair.
    PairTraits a = Side(S, true), b = Side(D), c = Side(D);
    a.ignoreId = 11;
    b.ignoreId = 22;
    c.ignoreId = 33;
    EXPECT_TRUE(filter.SetIgnoredPair(22, 11, true));
    EXPECT_FALSE(filter.SetIgnoredPair(11, 22, true));
    EXPECT_TRUE(filter.SetIgnoredPair(11, 33, true));
    EXPECT_FALSE(filter.ShouldPair(a, b));
    EXPECT_FALSE(filter.ShouldPair(c, a));
    EXPECT_TRUE(filter.ShouldPair(b, c));
    // Drops 11-22 but keeps 11-33, which does not contain 22.
    filter.Forget(22);
    EXPECT_TRUE(filter.ShouldPair(a, b));
    EXPECT_FALSE(filter.ShouldPair(a, c));
    // Removes the last entry, in the opposite order to the one it was added in.
    EXPECT_TRUE(filter.SetIgnoredPair(33, 11, false));
    EXPECT_FALSE(filter.HasIgnoredPairs());
}

}  // namespace
}  // namespace engine::detail

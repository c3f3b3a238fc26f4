// The game's random source: a seed fixes the whole sequence, and every helper stays
// inside its documented range.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "engine/math/Random.h"

namespace {

using engine::Random;

std::vector<float> Draw(int count) {
    std::vector<float> values;
    for (int i = 0; i < count; ++i) {
        values.push_back(Random::value());
        values.push_back(Random::Range(-5.0f, 5.0f));
        values.push_back(static_cast<float>(Random::Range(0, 1000)));
        values.push_back(Random::insideUnitSphere().x);
    }
    return values;
}

TEST(RandomTest, SameSeedSameSequence) {
    Random::InitState(1234);
    std::vector<float> first = Draw(50);
    Random::InitState(1234);
    EXPECT_EQ(Draw(50), first);
    Random::InitState(1235);
    EXPECT_NE(Draw(50), first);
}

TEST(RandomTest, SavedStateResumesTheSequence) {
    Random::InitState(7);
    Draw(3);
    Random::State saved = Random::state();
    std::vector<float> next = Draw(10);
    Random::SetState(saved);
    EXPECT_EQ(Draw(10), next);
}

// Pins the generator's output so a change of algorithm (or of the standard library)
// cannot silently change every seeded run.
TEST(RandomTest, SequenceIsFixedByTheAlgorithmNotTheLibrary) {
    Random::InitState(42);
    std::array<std::uint32_t, 3> raw{Random::NextUInt(), Random::NextUInt(), Random::NextUInt()};
    // The published outputs of the PCG reference demo, pcg32_srandom(42, 54).
    EXPECT_EQ(raw, (std::array<std::uint32_t, 3>{0xa15c02b7u, 0x7b47f409u, 0xba1d3330u}));
}

TEST(RandomTest, RangesStayInBounds) {
    Random::InitState(99);
    bool sawMin = false, sawMaxMinusOne = false;
    for (int i = 0; i < 5000; ++i) {
        float v = Random::value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        float f = Random::Range(2.0f, 3.0f);
        ASSERT_GE(f, 2.0f);
        ASSERT_LE(f, 3.0f);
        int n = Random::Range(-3, 4);
        ASSERT_GE(n, -3);
        ASSERT_LT(n, 4);
        sawMin |= n == -3;
        sawMaxMinusOne |= n == 3;
        ASSERT_LE(Random::insideUnitSphere().magnitude(), 1.0f + 1e-5f);
        ASSERT_LE(Random::insideUnitCircle().magnitude(), 1.0f + 1e-5f);
        ASSERT_NEAR(Random::onUnitSphere().magnitude(), 1.0f, 1e-5f);
        engine::Quaternion q = Random::rotation();
        ASSERT_NEAR(engine::Quaternion::Dot(q, q), 1.0f, 1e-5f);
    }
    EXPECT_TRUE(sawMin);
    EXPECT_TRUE(sawMaxMinusOne);

    EXPECT_EQ(Random::Range(5, 5), 5);
    EXPECT_EQ(Random::Range(5, 2), 5);
    EXPECT_EQ(Random::Range(7.0f, 7.0f), 7.0f);
    // The full int span must not overflow.
    int wide = Random::Range(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    EXPECT_LT(wide, std::numeric_limits<int>::max());
}

}  // namespace

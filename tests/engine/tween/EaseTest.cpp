// Easing curves at their ends and midpoints.
#include "engine/tween/Ease.h"

#include <gtest/gtest.h>

namespace engine::tween {
namespace {

// Checks easing curves through Evaluate and the conversion between an ease and its name. A table
// pairs chosen curves with their value at half progress. A second pass walks the enum by number to
// test ends, clamping and names.
struct EaseCase {
    Ease ease;
    float atHalf;
};

// Midpoints worked out by hand from the curves' formulas.
constexpr EaseCase kCases[] = {
    {Ease::Linear, 0.5f},        {Ease::InQuad, 0.25f},      {Ease::OutQuad, 0.75f},
    {Ease::InOutQuad, 0.5f},     {Ease::InCubic, 0.125f},    {Ease::OutCubic, 0.875f},
    {Ease::InOutSine, 0.5f},     {Ease::InSine, 0.2928932f}, {Ease::OutSine, 0.7071068f},
    {Ease::OutBack, 1.0876975f}, {Ease::InExpo, 0.03125f},   {Ease::OutBounce, 0.765625f},
    {Ease::InQuart, 0.0625f},    {Ease::OutQuint, 0.96875f},
};

TEST(EaseTest, EndsAreExactAndMidpointsMatchTheCurves) {
    for (const EaseCase& c : kCases) {
        SCOPED_TRACE(EaseName(c.ease));
        EXPECT_FLOAT_EQ(Evaluate(c.ease, 0.0f), 0.0f);
        // For example, InCubic gives 0.5 cubed, 0.125, and OutCubic mirrors it as 1 - 0.125 =
        // 0.875. The tolerance covers table values that are rounded decimals.
        EXPECT_NEAR(Evaluate(c.ease, 0.5f), c.atHalf, 1e-5f);
        EXPECT_FLOAT_EQ(Evaluate(c.ease, 1.0f), 1.0f);
    }
}

TEST(EaseTest, EveryEaseHasExactEndsAndANameThatParsesBack) {
    // Counts through the enum's numeric values, so it relies on them running without gaps from 0
    // to InOutBounce. An ease placed after that one would not be visited.
    for (int i = 0; i <= static_cast<int>(Ease::InOutBounce); ++i) {
        auto ease = static_cast<Ease>(i);
        SCOPED_TRACE(EaseName(ease));
        EXPECT_EQ(Evaluate(ease, 0.0f), 0.0f);
        EXPECT_EQ(Evaluate(ease, 1.0f), 1.0f);
        EXPECT_EQ(Evaluate(ease, -3.0f), 0.0f);  // progress outside 0..1 is clamped
        EXPECT_EQ(Evaluate(ease, 7.0f), 1.0f);
        EXPECT_EQ(ParseEase(EaseName(ease)), ease);
    }
    // A spelling in the wrong case gives an empty result, not a fallback ease.
    EXPECT_FALSE(ParseEase("outquad").has_value());
}

}  // namespace
}  // namespace engine::tween

// Math conventions the game relies on: left-handed Y-up Z-forward space, Euler order
// Z-X-Y with angles read back in 0..360, tiny vectors normalising to zero, projections.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

#include "engine/math/Bounds.h"
#include "engine/math/Color.h"
#include "engine/math/Color32.h"
#include "engine/math/Mathf.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Plane.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Ray.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {
// Readable failure messages.
void PrintTo(const Vector3& v, std::ostream* os) {
    *os << "(" << v.x << ", " << v.y << ", " << v.z << ")";
}
void PrintTo(const Vector2& v, std::ostream* os) {
    *os << "(" << v.x << ", " << v.y << ")";
}
void PrintTo(const Quaternion& q, std::ostream* os) {
    // Euler degrees are printed beside the raw components because four quaternion numbers are hard
    // to read as a rotation.
    Vector3 e = q.eulerAngles();
    *os << "q(" << q.x << ", " << q.y << ", " << q.z << ", " << q.w << ") euler(" << e.x << ", "
        << e.y << ", " << e.z << ")";
}
void PrintTo(const Color& c, std::ostream* os) {
    *os << "rgba(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")";
}
}  // namespace engine

namespace {

using engine::Bounds;
using engine::Color;
using engine::Color32;
using engine::Matrix4x4;
using engine::Plane;
using engine::Quaternion;
using engine::Ray;
using engine::Vector2;
using engine::Vector3;
namespace Mathf = engine::Mathf;

// Same rotation: the angle between them is (nearly) zero; q and -q count as equal.
::testing::AssertionResult SameRotation(const Quaternion& a, const Quaternion& b,
                                        float toleranceDegrees = 0.05f) {
    float angle = Quaternion::Angle(a, b);
    // The test is written as "within tolerance succeeds", so a NaN angle compares false and is
    // reported as a failure.
    if (angle <= toleranceDegrees) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "rotations differ by " << angle << " degrees";
}

::testing::AssertionResult Near(const Vector3& a, const Vector3& b, float tolerance = 1e-4f) {
    // The tolerance bounds the length of the difference vector, not each axis on its own. A NaN
    // component fails here too.
    if ((a - b).magnitude() <= tolerance) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") vs ("
                                         << b.x << ", " << b.y << ", " << b.z << ")";
}

TEST(MathfTest, ScalarHelpersFollowTheEngineConventions) {
    struct Case {
        const char* what;
        float actual;
        float expected;
    };
    // Some rows worked out: PingPong(3, 2) has gone 1 past the top, so 2 - 1 = 1. SmoothStep at
    // 0.25 is 3 * 0.0625 - 2 * 0.015625 = 0.15625. LerpAngle goes half of the +20 difference from
    // 350 and gives 360, so its result is not wrapped back to 0. MoveTowardsAngle with a large
    // step returns the target as given, 10, and not the equivalent 370.
    const Case cases[] = {
        {"Repeat wraps negatives", Mathf::Repeat(-1.0f, 360.0f), 359.0f},
        {"Repeat of length is 0", Mathf::Repeat(720.0f, 360.0f), 0.0f},
        {"PingPong rises", Mathf::PingPong(0.5f, 2.0f), 0.5f},
        {"PingPong falls back", Mathf::PingPong(3.0f, 2.0f), 1.0f},
        {"DeltaAngle takes the short way", Mathf::DeltaAngle(350.0f, 10.0f), 20.0f},
        {"DeltaAngle negative", Mathf::DeltaAngle(10.0f, 350.0f), -20.0f},
        {"LerpAngle across 360", Mathf::LerpAngle(350.0f, 10.0f, 0.5f), 360.0f},
        {"MoveTowardsAngle stops at target", Mathf::MoveTowardsAngle(350.0f, 10.0f, 50.0f), 10.0f},
        {"MoveTowardsAngle steps", Mathf::MoveTowardsAngle(350.0f, 10.0f, 5.0f), 355.0f},
        {"MoveTowards never overshoots", Mathf::MoveTowards(1.0f, 2.0f, 5.0f), 2.0f},
        {"MoveTowards steps down", Mathf::MoveTowards(1.0f, -2.0f, 0.5f), 0.5f},
        {"Lerp clamps t", Mathf::Lerp(2.0f, 4.0f, 3.0f), 4.0f},
        {"LerpUnclamped extrapolates", Mathf::LerpUnclamped(2.0f, 4.0f, 2.0f), 6.0f},
        {"InverseLerp clamps", Mathf::InverseLerp(10.0f, 20.0f, 25.0f), 1.0f},
        {"InverseLerp of a == b is 0", Mathf::InverseLerp(5.0f, 5.0f, 5.0f), 0.0f},
        {"SmoothStep midpoint", Mathf::SmoothStep(0.0f, 10.0f, 0.5f), 5.0f},
        {"SmoothStep eases", Mathf::SmoothStep(0.0f, 1.0f, 0.25f), 0.15625f},
        {"Sign of zero is +1", Mathf::Sign(0.0f), 1.0f},
        {"RoundToInt halves to even (2.5)", static_cast<float>(Mathf::RoundToInt(2.5f)), 2.0f},
        {"RoundToInt halves to even (3.5)", static_cast<float>(Mathf::RoundToInt(3.5f)), 4.0f},
        {"FloorToInt negative", static_cast<float>(Mathf::FloorToInt(-0.5f)), -1.0f},
        {"CeilToInt", static_cast<float>(Mathf::CeilToInt(1.2f)), 2.0f},
    };
    for (const Case& c : cases) EXPECT_NEAR(c.actual, c.expected, 1e-4f) << c.what;

    // Near 1 the float spacing is about 1.2e-7, so this sum is the very next float and not 1
    // itself.
    EXPECT_TRUE(Mathf::Approximately(1.0f, 1.0f + 1e-7f));
    EXPECT_FALSE(Mathf::Approximately(1.0f, 1.001f));
    EXPECT_FALSE(Mathf::IsFinite(std::nanf("")));
    EXPECT_FALSE(Mathf::IsFinite(Mathf::Infinity));
}

TEST(MathfTest, SmoothDampConvergesWithoutOvershoot) {
    float velocity = 0.0f;
    float value = 0.0f;
    for (int i = 0; i < 200; ++i) {
        value = Mathf::SmoothDamp(value, 10.0f, velocity, 0.3f, Mathf::Infinity, 0.02f);
        // ASSERT ends the test at the first overshoot, which keeps one bad step from producing a
        // long run of failures.
        ASSERT_LE(value, 10.0f);
    }
    EXPECT_NEAR(value, 10.0f, 1e-3f);
}

TEST(VectorTest, NormalisationOfTinyVectorsYieldsZero) {
    struct Case {
        Vector3 v;
        Vector3 expected;
    };
    // The cut-off is inclusive: length 1e-5 still gives zero, while 2e-5 gives a full unit vector.
    // The last row has length 5, so 3 and 4 become 0.6 and 0.8.
    const Case cases[] = {
        {{0.0f, 0.0f, 0.0f}, Vector3::zero},   {{1e-6f, 0.0f, 0.0f}, Vector3::zero},
        {{1e-5f, 0.0f, 0.0f}, Vector3::zero},  // exactly at the threshold
        {{2e-5f, 0.0f, 0.0f}, Vector3::right}, {{0.0f, 3.0f, 4.0f}, {0.0f, 0.6f, 0.8f}},
    };
    for (const Case& c : cases) {
        Vector3 n = c.v.normalized();
        // Exact check: "== zero" alone would also pass for a tiny non-zero result.
        EXPECT_EQ(n.x, c.expected.x);
        EXPECT_NEAR(n.y, c.expected.y, 1e-6f);
        EXPECT_NEAR(n.z, c.expected.z, 1e-6f);
        Vector3 inPlace = c.v;
        inPlace.Normalize();
        // The in-place and copying forms must agree, including on the tiny inputs. This comparison
        // carries the tolerance of the vector ==, unlike the exact x check above.
        EXPECT_EQ(inPlace, n);
    }
    // Only x is compared, as a plain float, so a tiny leftover value cannot pass through a
    // tolerant vector comparison.
    EXPECT_EQ(Vector2(1e-6f, 0.0f).normalized().x, 0.0f);
    EXPECT_EQ(Vector2(0.0f, 5.0f).normalized(), Vector2::up);
}

// An offset of 5e-6 on one axis counts as equal and 2e-5 does not. Tests that use EXPECT_EQ on
// vectors therefore accept small rounding errors, and need a float comparison where exactness
// matters.
TEST(VectorTest, EqualityIsWithinOneHundredThousandth) {
    EXPECT_EQ(Vector3(1.0f, 2.0f, 3.0f), Vector3(1.0f + 5e-6f, 2.0f, 3.0f));
    EXPECT_NE(Vector3(1.0f, 2.0f, 3.0f), Vector3(1.0f + 2e-5f, 2.0f, 3.0f));
}

TEST(VectorTest, LeftHandedCrossAndAngles) {
    // By components, (0,1,0) x (0,0,1) = (1,0,0). Swapping the operands would flip the sign, so
    // the argument order is part of what is checked.
    EXPECT_EQ(Vector3::Cross(Vector3::up, Vector3::forward), Vector3::right);
    EXPECT_EQ(Vector3::Cross(Vector3::forward, Vector3::right), Vector3::up);

    struct Case {
        Vector3 from, to;
        float angle;
        float signedAboutUp;
    };
    // A turn from forward to right about up is positive. For forward to back the cross product is
    // zero and gives no sign, and the expected answer is +180. A zero vector has no direction, and
    // the angle is expected to be 0 rather than NaN.
    const Case cases[] = {
        {Vector3::forward, Vector3::right, 90.0f, 90.0f},
        {Vector3::forward, Vector3::left, 90.0f, -90.0f},
        {Vector3::forward, Vector3::back, 180.0f, 180.0f},
        {Vector3::forward, {1.0f, 0.0f, 1.0f}, 45.0f, 45.0f},
        {Vector3::forward, Vector3::zero, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(Vector3::Angle(c.from, c.to), c.angle, 1e-3f);
        EXPECT_NEAR(Vector3::SignedAngle(c.from, c.to, Vector3::up), c.signedAboutUp, 1e-3f);
    }
    // In 2D the positive sense is counter-clockwise with x right and y up, so right to up is +90.
    EXPECT_NEAR(Vector2::SignedAngle(Vector2::right, Vector2::up), 90.0f, 1e-3f);
}

TEST(VectorTest, MovementAndProjectionHelpers) {
    EXPECT_EQ(Vector3::MoveTowards(Vector3::zero, {10.0f, 0.0f, 0.0f}, 3.0f), Vector3(3, 0, 0));
    EXPECT_EQ(Vector3::MoveTowards(Vector3::zero, {1.0f, 0.0f, 0.0f}, 3.0f), Vector3(1, 0, 0));
    EXPECT_EQ(Vector3::Lerp(Vector3::zero, Vector3::one, 2.0f), Vector3::one);
    EXPECT_EQ(Vector3::LerpUnclamped(Vector3::zero, Vector3::one, 2.0f), Vector3(2, 2, 2));
    // The target vector need not be unit length: the dot product 8 over the squared length 4 gives
    // 2, and 2 * (0, 2, 0) = (0, 4, 0). The next line covers a zero target, where that division
    // would be 0 / 0.
    EXPECT_EQ(Vector3::Project({3, 4, 5}, {0, 2, 0}), Vector3(0, 4, 0));
    EXPECT_EQ(Vector3::Project({3, 4, 5}, Vector3::zero), Vector3::zero);
    EXPECT_EQ(Vector3::ProjectOnPlane({3, 4, 5}, Vector3::up), Vector3(3, 0, 5));
    // The normal part of the vector is -1, and subtracting it twice turns y from -1 into +1 while
    // x is kept.
    EXPECT_EQ(Vector3::Reflect({1, -1, 0}, Vector3::up), Vector3(1, 1, 0));
    EXPECT_EQ(Vector3::ClampMagnitude({0, 0, 10}, 2.0f), Vector3(0, 0, 2));
    EXPECT_EQ(Vector3::Scale({1, 2, 3}, {2, 3, 4}), Vector3(2, 6, 12));
    EXPECT_EQ(Vector3::Min({1, 5, 3}, {2, 4, 6}), Vector3(1, 4, 3));
    EXPECT_EQ(Vector3::Max({1, 5, 3}, {2, 4, 6}), Vector3(2, 5, 6));
    // These two assignments rely on implicit conversions. Going to 2D drops z, and coming back
    // fills it with 0, so a round trip loses z.
    Vector2 flat = Vector3(1, 2, 3);
    EXPECT_EQ(flat, Vector2(1, 2));
    Vector3 raised = Vector2(1, 2);
    EXPECT_EQ(raised, Vector3(1, 2, 0));
}

TEST(QuaternionTest, EulerTurnsBasisVectorsTheLeftHandedWay) {
    struct Case {
        Vector3 euler;
        Vector3 input;
        Vector3 expected;
    };
    // In the {90, 90, 0} row, X first tips forward to down, and Y then leaves down alone. With Y
    // first, forward would become right, which X does not move. In the {90, 0, 90} row, Z takes
    // right to up and X takes up to forward.
    const Case cases[] = {
        {{0, 90, 0}, Vector3::forward, Vector3::right},
        {{0, 90, 0}, Vector3::right, Vector3::back},
        {{0, 90, 0}, Vector3::up, Vector3::up},
        {{0, -90, 0}, Vector3::forward, Vector3::left},
        {{0, 180, 0}, Vector3::forward, Vector3::back},
        {{90, 0, 0}, Vector3::forward, Vector3::down},
        {{-90, 0, 0}, Vector3::forward, Vector3::up},
        {{0, 0, 90}, Vector3::right, Vector3::up},
        // Order Z, then X, then Y: each of these differs if the order is wrong.
        {{90, 90, 0}, Vector3::forward, Vector3::down},
        {{0, 90, 90}, Vector3::right, Vector3::up},
        {{90, 0, 90}, Vector3::right, Vector3::forward},
    };
    for (const Case& c : cases) {
        Quaternion q = Quaternion::Euler(c.euler);
        EXPECT_TRUE(Near(q * c.input, c.expected))
            << "Euler(" << c.euler.x << ", " << c.euler.y << ", " << c.euler.z << ")";
    }
}

TEST(QuaternionTest, EulerAnglesReadBackInZeroTo360) {
    struct Case {
        Vector3 in;
        Vector3 readBack;
    };
    // Negative and large inputs come back wrapped: -30 as 330, 370 as 10. An x of 100 reads back
    // as 80 with y and z both turned by 180, which is the same rotation. At x = 90, y and z turn
    // about the same axis, so only y - z survives: 0 - 30 reads back as 330.
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 0}},         {{30, 45, 60}, {30, 45, 60}},
        {{-30, -45, 0}, {330, 315, 0}}, {{10, 370, -20}, {10, 10, 340}},
        {{100, 0, 0}, {80, 180, 180}},  // past the pole, x folds back
        {{90, 30, 0}, {90, 30, 0}},     // pole: z reads back 0
        {{90, 0, 30}, {90, 330, 0}},    // pole: the twist moves into y
        {{270, 0, 0}, {270, 0, 0}},
    };
    for (const Case& c : cases) {
        Vector3 e = Quaternion::Euler(c.in).eulerAngles();
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_GE(e[axis], 0.0f);
            // The upper bound is strict because a tiny negative angle plus 360 can round to
            // exactly 360.0f.
            EXPECT_LT(e[axis], 360.0f);
            // Comparing through DeltaAngle lets 359.99 match an expected 0. It would also accept
            // -30 for 330, which is why the range is checked separately above.
            EXPECT_NEAR(Mathf::DeltaAngle(e[axis], c.readBack[axis]), 0.0f, 0.05f)
                << "axis " << axis << " of Euler(" << c.in.x << ", " << c.in.y << ", " << c.in.z
                << ") read back " << e[axis];
        }
    }
}

// The grid includes x = -90 and x = 90, where y and z are not unique. The steps are exact in
// binary, so both ends of each range are reached.
TEST(QuaternionTest, EulerRoundTripAcrossTheSphere) {
    for (float x = -180.0f; x <= 180.0f; x += 22.5f) {
        for (float y = -180.0f; y <= 180.0f; y += 30.0f) {
            for (float z = -180.0f; z <= 180.0f; z += 45.0f) {
                Quaternion q = Quaternion::Euler(x, y, z);
                Vector3 e = q.eulerAngles();
                // Rotations are compared, not angles, because several Euler triples describe one
                // rotation and the read-back triple may differ from the input.
                EXPECT_TRUE(SameRotation(Quaternion::Euler(e), q)) << x << " " << y << " " << z;
                for (int axis = 0; axis < 3; ++axis) {
                    EXPECT_GE(e[axis], 0.0f);
                    EXPECT_LT(e[axis], 360.0f);
                }
            }
        }
    }
}

TEST(QuaternionTest, LookRotation) {
    struct Case {
        Vector3 forward;
        Vector3 up;
        Quaternion expected;
    };
    // The direction may have any length, as in {0, 0, 5}. In that row up is right, so the result
    // is a pure roll of -90 that carries up onto right. A zero direction has nothing to look along
    // and gives identity.
    const Case cases[] = {
        {Vector3::forward, Vector3::up, Quaternion::identity},
        {Vector3::right, Vector3::up, Quaternion::Euler(0, 90, 0)},
        {Vector3::down, Vector3::forward, Quaternion::Euler(90, 0, 0)},
        {{1, 0, 1}, Vector3::up, Quaternion::Euler(0, 45, 0)},
        {{0, 0, 5}, Vector3::right, Quaternion::Euler(0, 0, -90)},
        {Vector3::zero, Vector3::up, Quaternion::identity},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(SameRotation(Quaternion::LookRotation(c.forward, c.up), c.expected));
    }
    // Up parallel to forward still points +Z along forward.
    EXPECT_TRUE(
        Near(Quaternion::LookRotation(Vector3::up, Vector3::up) * Vector3::forward, Vector3::up));
    // A general case: forward follows the direction, up stays in the forward/up plane.
    Vector3 dir = Vector3(2, 1, -3).normalized();
    // No up vector is passed here, and the checks below expect the world up to be used.
    Quaternion q = Quaternion::LookRotation(dir);
    EXPECT_TRUE(Near(q * Vector3::forward, dir));
    // A horizontal right axis means there is no roll. An upside-down result would also pass this
    // line, so the next one rules it out by requiring the up axis to point upwards.
    EXPECT_NEAR(Vector3::Dot(q * Vector3::right, Vector3::up), 0.0f, 1e-5f);
    EXPECT_GT((q * Vector3::up).y, 0.0f);
}

TEST(QuaternionTest, InterpolationAndAngles) {
    Quaternion quarter = Quaternion::Euler(0, 90, 0);
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(Quaternion::identity, quarter, 0.5f),
                             Quaternion::Euler(0, 45, 0)));
    // Slerp limits t to 1, so t = 2 stops at 90 degrees, while the unclamped form below continues
    // to 180.
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(Quaternion::identity, quarter, 2.0f), quarter));
    EXPECT_TRUE(SameRotation(Quaternion::SlerpUnclamped(Quaternion::identity, quarter, 2.0f),
                             Quaternion::Euler(0, 180, 0)));
    // Lerp is compared at the midpoint, where symmetry puts a linear blend on the same 45 degrees
    // as Slerp. At other values strictly between 0 and 1 the two differ, so a similar check there
    // would need another expected value.
    EXPECT_TRUE(SameRotation(Quaternion::Lerp(Quaternion::identity, quarter, 0.5f),
                             Quaternion::Euler(0, 45, 0)));
    // Short way round across 0/360.
    EXPECT_TRUE(SameRotation(
        Quaternion::Slerp(Quaternion::Euler(0, 10, 0), Quaternion::Euler(0, 350, 0), 0.5f),
        Quaternion::identity));

    EXPECT_NEAR(Quaternion::Angle(Quaternion::identity, quarter), 90.0f, 1e-3f);
    Quaternion negated(-quarter.x, -quarter.y, -quarter.z, -quarter.w);
    // Negating all four components leaves the rotation unchanged but makes the dot product -1. The
    // angle has to ignore that sign, or it would come out as 360 instead of 0.
    EXPECT_NEAR(Quaternion::Angle(quarter, negated), 0.0f, 1e-3f);

    Quaternion step = Quaternion::RotateTowards(Quaternion::identity, quarter, 30.0f);
    EXPECT_NEAR(Quaternion::Angle(Quaternion::identity, step), 30.0f, 1e-2f);
    // The angle check above would also accept a turn of -30 degrees, so the direction is checked
    // here.
    EXPECT_TRUE(SameRotation(step, Quaternion::Euler(0, 30, 0)));
    // A step limit larger than the remaining 90 degrees lands on the target and does not pass it.
    EXPECT_TRUE(
        SameRotation(Quaternion::RotateTowards(Quaternion::identity, quarter, 500.0f), quarter));
}

TEST(QuaternionTest, AxisAngleInverseAndFromTo) {
    Quaternion q = Quaternion::AngleAxis(90.0f, Vector3::up);
    EXPECT_TRUE(SameRotation(q, Quaternion::Euler(0, 90, 0)));
    float angle = 0.0f;
    Vector3 axis;
    // The axis goes in with length sqrt(2) and is expected back as a unit vector, so AngleAxis
    // must not depend on the caller normalising it.
    Quaternion::AngleAxis(40.0f, Vector3(1, 1, 0)).ToAngleAxis(angle, axis);
    EXPECT_NEAR(angle, 40.0f, 1e-3f);
    EXPECT_TRUE(Near(axis, Vector3(1, 1, 0).normalized()));

    Quaternion r = Quaternion::Euler(20, 130, -40);
    EXPECT_TRUE(SameRotation(r * Quaternion::Inverse(r), Quaternion::identity));
    // r turns the vector and its inverse must undo that. The three different components expose
    // swapped axes that a symmetric vector could hide.
    EXPECT_TRUE(Near(Quaternion::Inverse(r) * (r * Vector3(1, 2, 3)), Vector3(1, 2, 3)));
    // Composition applies the right-hand operand first.
    EXPECT_TRUE(SameRotation(Quaternion::Euler(0, 90, 0) * Quaternion::Euler(90, 0, 0),
                             Quaternion::Euler(90, 90, 0)));

    struct Case {
        Vector3 from, to;
    };
    // For opposite directions the cross product is zero and gives no axis, so some perpendicular
    // one has to be picked. Equal directions need no turn at all.
    const Case cases[] = {{Vector3::forward, Vector3::up},
                          {Vector3::forward, Vector3::back},
                          {Vector3::up, Vector3::down},
                          {{1, 2, 3}, {-3, 0.5f, 2}},
                          {Vector3::right, Vector3::right}};
    for (const Case& c : cases) {
        // Both sides are normalised because a rotation keeps length and the pairs may differ in
        // it: {1, 2, 3} and {-3, 0.5, 2} do. Only the place where from lands is checked, so the
        // choice of axis for opposite vectors stays free.
        EXPECT_TRUE(Near(Quaternion::FromToRotation(c.from, c.to) * c.from.normalized(),
                         c.to.normalized()));
    }
}

TEST(MatrixTest, TrsInverseRoundTrip) {
    Vector3 position(3, -2, 7);
    Quaternion rotation = Quaternion::Euler(25, -70, 10);
    Vector3 scale(2, 0.5f, 3);
    // The scale differs on each axis and the rotation uses all three angles, so a mixed-up row,
    // column or order shows in the checks below.
    Matrix4x4 m = Matrix4x4::TRS(position, rotation, scale);
    Matrix4x4 inv = m.inverse();
    Matrix4x4 product = m * inv;
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 4; ++col) {
            EXPECT_NEAR(product(row, col), row == col ? 1.0f : 0.0f, 1e-5f);
        }
    }
    Vector3 p(1, 2, 3);
    // This fixes the order in which TRS applies its parts to a point: scale, then rotation, then
    // translation.
    EXPECT_TRUE(Near(m.MultiplyPoint3x4(p), position + rotation * Vector3::Scale(scale, p)));
    EXPECT_TRUE(Near(inv.MultiplyPoint(m.MultiplyPoint(p)), p));
    // A vector is a direction, so the translation must not appear in the result. The scale does:
    // forward has length 3 afterwards.
    EXPECT_TRUE(Near(m.MultiplyVector(Vector3::forward), rotation * Vector3(0, 0, 3)));
    EXPECT_TRUE(Near(m.GetPosition(), position));
    EXPECT_TRUE(Near(m.lossyScale(), scale));
    EXPECT_TRUE(SameRotation(m.rotation(), rotation));
    // The determinant is the product of the scales, 2 * 0.5 * 3 = 3, because rotation and
    // translation do not change volume.
    EXPECT_NEAR(m.determinant(), 3.0f, 1e-4f);
    // A scale of 0 on y flattens space, so no inverse exists. The all-zero matrix is the signal
    // for that, and callers that may pass such a scale can test for it.
    EXPECT_EQ(Matrix4x4::Scale({1, 0, 1}).inverse(), Matrix4x4::zero);  // singular
    EXPECT_TRUE((Matrix4x4::identity * m) == m);
    EXPECT_EQ(m.transpose().transpose(), m);
}

TEST(MatrixTest, ViewAndPerspectiveProjectTheCameraAxisToTheCentre) {
    Vector3 cameraPos(1, 2, 3);
    Quaternion cameraRot = Quaternion::Euler(10, 90, 0);
    Matrix4x4 view = Matrix4x4::WorldToCamera(cameraPos, cameraRot);
    Matrix4x4 expectedView = Matrix4x4::TRS(cameraPos, cameraRot, Vector3::one).inverse();
    // The view matrix must equal the inverse of the camera's own transform at unit scale.
    // Comparing the flat array covers all 16 elements, whatever their storage order.
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(view.m[i], expectedView.m[i], 1e-5f);

    Vector3 ahead = cameraPos + cameraRot * Vector3(0, 0, 5);
    EXPECT_TRUE(Near(view.MultiplyPoint(ahead), Vector3(0, 0, 5)));  // in front: +z

    const float fov = 60.0f, nearPlane = 0.3f, farPlane = 100.0f;
    Matrix4x4 proj = Matrix4x4::Perspective(fov, 16.0f / 9.0f, nearPlane, farPlane);
    Matrix4x4 viewProj = proj * view;
    // The point lies straight ahead of the camera, so it must land at x = y = 0 after both
    // transforms. The product applies view first and projection second.
    Vector3 centre = viewProj.MultiplyPoint(ahead);
    EXPECT_NEAR(centre.x, 0.0f, 1e-5f);
    EXPECT_NEAR(centre.y, 0.0f, 1e-5f);
    EXPECT_GT(centre.z, -1.0f);
    EXPECT_LT(centre.z, 1.0f);

    // Depth maps to -1 at the near plane and +1 at the far plane. Code that expects a 0 to 1 depth
    // range would need a conversion.
    EXPECT_NEAR(proj.MultiplyPoint({0, 0, nearPlane}).z, -1.0f, 1e-4f);
    EXPECT_NEAR(proj.MultiplyPoint({0, 0, farPlane}).z, 1.0f, 1e-4f);
    // The field of view is vertical: at depth 10 the half height is tan(30) * 10, about 5.77. The
    // half width used below is that times the aspect ratio, about 10.26.
    float halfHeight = std::tan(fov * 0.5f * Mathf::Deg2Rad) * 10.0f;
    Vector3 topEdge = proj.MultiplyPoint({0, halfHeight, 10.0f});
    EXPECT_NEAR(topEdge.y, 1.0f, 1e-4f);  // +Y is up on screen
    Vector3 rightEdge = proj.MultiplyPoint({halfHeight * 16.0f / 9.0f, 0, 10.0f});
    EXPECT_NEAR(rightEdge.x, 1.0f, 1e-4f);

    Matrix4x4 ortho = Matrix4x4::Ortho(-4, 4, -2, 2, 1, 11);
    // The x of 4 is the right edge and gives 1, the y of -2 is the bottom edge and gives -1, and
    // the z of 6 is midway between 1 and 11 and gives 0.
    EXPECT_TRUE(Near(ortho.MultiplyPoint({4, -2, 6}), Vector3(1, -1, 0)));

    Matrix4x4 look = Matrix4x4::LookAt(cameraPos, cameraPos + Vector3::right, Vector3::up);
    // LookAt gives a matrix that turns local forward towards the target. It is therefore an
    // object-to-world transform, unlike WorldToCamera, which goes the opposite way.
    EXPECT_TRUE(Near(look.MultiplyVector(Vector3::forward), Vector3::right));
}

TEST(ColorTest, ParseConvertAndConstants) {
    struct Case {
        const char* text;
        bool ok;
        Color expected;
    };
    // Six digits mean opaque and eight carry alpha last: 80 in hex is 128, so alpha is 128 / 255.
    // Either letter case is accepted. A missing #, a wrong digit count or a non-hex character
    // gives no value.
    const Case cases[] = {
        {"#FF0000", true, Color::red},
        {"#00ff0080", true, Color(0, 1, 0, 128.0f / 255.0f)},
        {"#FFFFFF00", true, Color(1, 1, 1, 0)},
        {"FF0000", false, {}},
        {"#FF00", false, {}},
        {"#GG0000", false, {}},
        {"#FF0000FF0", false, {}},
        {"", false, {}},
    };
    for (const Case& c : cases) {
        auto parsed = Color::Parse(c.text);
        // ASSERT is needed here because reading an empty optional below would be undefined
        // behaviour.
        ASSERT_EQ(parsed.has_value(), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(*parsed, c.expected) << c.text;
        }
    }
    // Channels are rounded, not cut off: 0.5 * 255 = 127.5 becomes 128, which is 80 in hex.
    EXPECT_EQ(Color(1, 0.5f, 0, 1).ToHtmlStringRGBA(), "#FF8000FF");
    EXPECT_EQ(Color(2, -1, 0.5f, 1).ToHtmlStringRGBA(), "#FF0080FF");  // clamped

    // The conversion to bytes is implicit and also rounds: 0.25 * 255 = 63.75 becomes 64.
    Color32 bytes = Color(1.0f, 0.5f, 0.0f, 0.25f);
    EXPECT_EQ(bytes, Color32(255, 128, 0, 64));
    EXPECT_EQ(Color(Color32(255, 0, 51, 255)), Color(1, 0, 0.2f, 1));
    EXPECT_EQ(Color::Lerp(Color::black, Color::white, 0.5f), Color(0.5f, 0.5f, 0.5f, 1));
    EXPECT_EQ(Color::clear.a, 0.0f);
    EXPECT_EQ(Color::grey, Color::gray);
    EXPECT_EQ(Color::white * Color::red, Color::red);
}

TEST(BoundsTest, ContainmentGrowthAndQueries) {
    // The second argument is the full size, so the extents are half of it.
    Bounds b({0, 0, 0}, {2, 4, 6});
    EXPECT_EQ(b.extents, Vector3(1, 2, 3));
    EXPECT_EQ(b.min(), Vector3(-1, -2, -3));
    // The corner itself counts as inside, so the faces belong to the box.
    EXPECT_TRUE(b.Contains({1, 2, 3}));
    EXPECT_FALSE(b.Contains({1.1f, 0, 0}));

    // Only the maximum x has to move, from 1 to 5. The centre follows to (-1 + 5) / 2 = 2, so code
    // must not assume that it stays put when a box grows.
    b.Encapsulate(Vector3(5, 0, 0));
    EXPECT_EQ(b.min(), Vector3(-1, -2, -3));
    EXPECT_EQ(b.max(), Vector3(5, 2, 3));
    EXPECT_EQ(b.center, Vector3(2, 0, 0));

    Bounds other;
    other.SetMinMax({4, 1, 2}, {8, 8, 8});
    EXPECT_TRUE(b.Intersects(other));
    // The y and z ranges still overlap, but x starts at 6 and the box ends at 5. A gap on one axis
    // is enough to separate them.
    other.SetMinMax({6, 0, 0}, {8, 1, 1});
    EXPECT_FALSE(b.Intersects(other));
    // Each axis is clamped on its own: 10 to 5, 0 stays, -10 to -3. A point inside comes back
    // unchanged.
    EXPECT_EQ(b.ClosestPoint({10, 0, -10}), Vector3(5, 0, -3));
    EXPECT_EQ(b.ClosestPoint({1, 1, 1}), Vector3(1, 1, 1));

    float distance = 0.0f;
    EXPECT_TRUE(b.IntersectRay(Ray({-11, 0, 0}, {1, 0, 0}), distance));
    // The ray starts at x = -11 and enters through the face at x = -1. The box behind the start of
    // the reversed ray below does not count as a hit.
    EXPECT_NEAR(distance, 10.0f, 1e-5f);
    EXPECT_FALSE(b.IntersectRay(Ray({-11, 0, 0}, {-1, 0, 0})));
}

TEST(BoundsTest, RayAndPlane) {
    Ray ray({0, 5, 0}, {0, -10, 0});
    EXPECT_EQ(ray.direction, Vector3::down);  // normalised on construction
    // Distances run along the unit direction, so 2 units down from y = 5 is y = 3. With the raw
    // -10 it would be -15.
    EXPECT_EQ(ray.GetPoint(2.0f), Vector3(0, 3, 0));

    Plane ground(Vector3::up, Vector3(0, 1, 0));
    float enter = 0.0f;
    ASSERT_TRUE(ground.Raycast(ray, enter));
    // The plane lies at y = 1 and the ray starts at y = 5, which makes 4 units. The next two rays
    // miss: one points away from the plane, the other runs parallel to it.
    EXPECT_NEAR(enter, 4.0f, 1e-5f);
    EXPECT_FALSE(ground.Raycast(Ray({0, 5, 0}, Vector3::up), enter));
    EXPECT_FALSE(ground.Raycast(Ray({0, 5, 0}, Vector3::right), enter));
    // The distance is signed and negative on the side opposite the normal: y = -1 is 2 below the
    // plane at y = 1.
    EXPECT_NEAR(ground.GetDistanceToPoint({3, -1, 2}), -2.0f, 1e-5f);
    EXPECT_EQ(ground.ClosestPointOnPlane({3, -1, 2}), Vector3(3, 1, 2));
}

}  // namespace

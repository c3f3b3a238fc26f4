// Rectangle layout on an overlay canvas: anchors, pivots and the reference-resolution
// scale at several screen sizes, and the utilities built on it.
#include <gtest/gtest.h>

#include "engine/objects/Object.h"
#include "engine/math/Vector2Int.h"
#include "engine/ui/RectTransformUtility.h"
#include "tests/engine/ui/UiTestSupport.h"

namespace engine {
namespace {

using test::MakeRect;
using test::RectSpec;

// Checks where rectangles land on screen and what the layout utilities make of them. A table of
// placements drives one parameterised test: it sets the screen size, builds a canvas and a
// rectangle from the row, and compares the world corners with pixel positions worked out by hand.
// The tests after it start from the same fixture, which sets a 1920x1080 screen, and cover
// resizing, placing one rectangle over another, moves made through the transform, cloning and hit
// tests. On these canvases one world unit is one screen pixel, so corners can be compared with
// pixels directly.
void ExpectNear(const Vector2& actual, const Vector2& expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
}

// Corners 0 and 2 are diagonal opposites, so their midpoint is the centre whatever the pivot,
// where position() would give the pivot point.
Vector2 WorldCenter(const RectTransform& rt) {
    Vector3 c[4];
    rt.GetWorldCorners(c);
    return {(c[0].x + c[2].x) * 0.5f, (c[0].y + c[2].y) * 0.5f};
}

struct PlacementCase {
    const char* name;
    int screenWidth, screenHeight;
    // 0 scales by width and 1 by height, against a 1920x1080 reference. On a 2400x1080 screen that
    // is 2400/1920 = 1.25 or 1080/1080 = 1.
    float match;
    RectSpec spec;
    Vector2 bottomLeft, topRight;  // world corners = screen pixels
};

const PlacementCase kPlacements[] = {
    {"TopRightCornerAtReference",
     1920,
     1080,
     0.0f,
     {{1, 1}, {1, 1}, {1, 1}, {-10, -20}, {200, 100}},
     {1710, 960},
     {1910, 1060}},
    {"TopRightCornerAtHalfSize",
     960,
     540,
     0.0f,
     {{1, 1}, {1, 1}, {1, 1}, {-10, -20}, {200, 100}},
     {855, 480},
     {955, 530}},
    {"TopRightCornerWiderScreenMatchWidth",
     2400,
     1080,
     0.0f,
     {{1, 1}, {1, 1}, {1, 1}, {-10, -20}, {200, 100}},
     {2137.5f, 930},
     {2387.5f, 1055}},
    {"TopRightCornerWiderScreenMatchHeight",
     2400,
     1080,
     1.0f,
     {{1, 1}, {1, 1}, {1, 1}, {-10, -20}, {200, 100}},
     {2190, 960},
     {2390, 1060}},
    {"StretchedBottomHalfAtReference",
     1920,
     1080,
     0.0f,
     {{0, 0}, {1, 0.5f}, {0.5f, 0.5f}, {0, 0}, {-20, -20}},
     {10, 10},
     {1910, 530}},
    {"StretchedBottomHalfAtHalfSize",
     960,
     540,
     0.0f,
     {{0, 0}, {1, 0.5f}, {0.5f, 0.5f}, {0, 0}, {-20, -20}},
     {5, 5},
     {955, 265}},
    {"CentreAnchorLowerLeftPivot",
     1920,
     1080,
     0.0f,
     {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {100, 50}},
     {960, 540},
     {1060, 590}},
    {"CentreAnchorLowerLeftPivotHalfSize",
     960,
     540,
     0.0f,
     {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {100, 50}},
     {480, 270},
     {530, 295}},
};

// UiTest already brings in the gtest base class, so only the parameter interface is added;
// TestWithParam would bring in a second one.
class RectPlacement : public test::UiTest, public ::testing::WithParamInterface<PlacementCase> {};

TEST_P(RectPlacement, CornersLandOnTheExpectedPixels) {
    const PlacementCase& c = GetParam();
    // This replaces the size set in SetUp and comes before the canvas is made. No world step
    // follows, so the corners have to be right as soon as the rectangle is built.
    Screen::SetSize(c.screenWidth, c.screenHeight);
    Canvas* canvas = MakeCanvas("Canvas", c.match);
    RectTransform* rt = MakeRect("Box", &canvas->transform(), c.spec);

    Vector3 corners[4];
    rt->GetWorldCorners(corners);
    ExpectNear(corners[0], c.bottomLeft, "bottom-left");
    ExpectNear(corners[2], c.topRight, "top-right");
    // Corner 1 shares its x with corner 0 and its y with corner 2, which fixes the corner order as
    // bottom-left, top-left, top-right.
    ExpectNear({corners[1].x, corners[1].y}, {c.bottomLeft.x, c.topRight.y}, "top-left");
}

INSTANTIATE_TEST_SUITE_P(Layouts, RectPlacement, ::testing::ValuesIn(kPlacements),
                         [](const auto& p) { return std::string(p.param.name); });

using RectLayout = test::UiTest;

TEST_F(RectLayout, ScreenResizeReplacesNestedChildrenOnNextFrame) {
    Canvas* canvas = MakeCanvas();
    // A panel stretched over the right half, and a button pinned to its top-left corner.
    RectTransform* panel =
        MakeRect("Panel", &canvas->transform(), {{0.5f, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
    // The panel covers x 960 to 1920 over the full height, so its top-left corner is (960, 1080)
    // and the button's is (960 + 20, 1080 - 30) = (980, 1050).
    RectTransform* button =
        MakeRect("Button", panel, {{0, 1}, {0, 1}, {0, 1}, {20, -30}, {100, 40}});
    Vector3 corners[4];
    button->GetWorldCorners(corners);
    ExpectNear(corners[1], {980, 1050}, "top-left at 1920x1080");

    Screen::SetSize(960, 540);
    // After this step the scale is 0.5: the panel's corner is at (480, 540) and the button's
    // offset shrinks to (10, -15), which gives (490, 525).
    world.Step();
    button->GetWorldCorners(corners);
    ExpectNear(corners[1], {490, 525}, "top-left at 960x540");
    EXPECT_FLOAT_EQ(panel->rect().width, 960.0f) << "canvas units do not change with the scale";
}

TEST_F(RectLayout, SwitchToRectTransformBuildingBlocksPutOneRectOverAnother) {
    // The second size gives a scale of 0.5, so mixing up pixels and canvas units, which goes
    // unnoticed at scale 1, fails there.
    for (const Vector2Int screen : {Vector2Int(1920, 1080), Vector2Int(960, 540)}) {
        Screen::SetSize(screen.x, screen.y);
        Canvas* canvas = MakeCanvas();
        // `from` has a lower-left pivot, so its rect is offset from its pivot; `to` lives
        // under another parent with other anchors and an upper-right pivot.
        RectTransform* from =
            MakeRect("From", &canvas->transform(), {{0, 0}, {0, 0}, {0, 0}, {300, 200}, {120, 80}});
        RectTransform* holder = MakeRect("Holder", &canvas->transform(),
                                         {{0.5f, 0.5f}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
        RectTransform* to = MakeRect("To", holder, {{1, 1}, {1, 1}, {1, 1}, {-50, -40}, {60, 30}});

        const Rect fr = from->rect();
        // The way from the pivot to the rectangle's centre, in canvas units. With a lower-left
        // pivot xMin and yMin are 0, so it is (60, 40).
        const Vector2 fromOffset{fr.width * 0.5f + fr.xMin(), fr.height * 0.5f + fr.yMin()};
        // The pivot's position is already in pixels, while the offset is in canvas units and has
        // to be scaled first. At 960x540 this is (150, 100) + (30, 20) = (180, 120).
        const Vector2 screenPoint =
            RectTransformUtility::WorldToScreenPoint(nullptr, from->position()) +
            fromOffset * canvas->scaleFactor();
        ExpectNear(screenPoint, WorldCenter(*from), "screen point is from's centre");

        Vector2 local;
        ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(*to, screenPoint,
                                                                             nullptr, local));
        const Rect tr = to->rect();
        // `local` is measured from the pivot of `to`, so adding it alone would put the pivot on
        // the point. The centre of `to` lies at (-30, -15) from its upper-right pivot; subtracting
        // that moves the pivot 30 right and 15 up, and the centre lands on the point. The sum
        // works because `to` is neither rotated nor scaled against its parent.
        const Vector2 result = to->anchoredPosition() + local -
                               Vector2(tr.width * 0.5f + tr.xMin(), tr.height * 0.5f + tr.yMin());
        to->SetAnchoredPosition(result);
        ExpectNear(WorldCenter(*to), WorldCenter(*from), "to now sits over from's centre");
        EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(*to, screenPoint));
        // The next pass builds its own canvas at another screen size, so this one is removed
        // first.
        Object::DestroyImmediate(&canvas->gameObject());
    }
}

TEST_F(RectLayout, MovingTheTransformMovesTheAnchoredPosition) {
    Canvas* canvas = MakeCanvas();
    RectTransform* rt =
        MakeRect("Box", &canvas->transform(), {{0, 0}, {0, 0}, {0.5f, 0.5f}, {100, 100}, {50, 50}});
    // With both anchors at the lower-left corner and a scale of 1, the anchored position and the
    // world position are the same numbers, so a move made through either must show in the other.
    rt->SetPosition({400, 300, 0});
    ExpectNear(rt->anchoredPosition(), {400, 300}, "world move at scale 1");
    rt->SetAnchoredPosition({10, 10});
    ExpectNear(rt->position(), {10, 10}, "anchored move");
}

TEST_F(RectLayout, RootRectangleFollowsItsTransformFromTheStart) {
    GameObject* go = GameObject::CreateWith<RectTransform>("Loose");
    auto* rt = static_cast<RectTransform*>(&go->transform());
    // The rectangle has no parent and nothing has read its layout yet. The move must be taken over
    // into the anchored position, not overwritten by the starting one.
    rt->SetLocalPosition({40, 60, 5});
    ExpectNear(rt->anchoredPosition(), {40, 60}, "a first move is kept, not undone");
    GameObject* clone = Object::Instantiate(*go);
    auto* copy = static_cast<RectTransform*>(&clone->transform());
    copy->SetLocalPosition({50, 60, 5});
    ExpectNear(copy->anchoredPosition(), {50, 60}, "the clone starts from the original's place");
}

TEST_F(RectLayout, InstantiateKeepsRectState) {
    Canvas* canvas = MakeCanvas();
    RectTransform* rt =
        MakeRect("Box", &canvas->transform(), {{1, 0}, {1, 0}, {1, 0}, {-30, 40}, {70, 20}});
    GameObject* clone = Object::Instantiate(rt->gameObject(), &canvas->transform());
    // The cast also checks that the clone was given a RectTransform and not a plain Transform.
    auto* copy = dynamic_cast<RectTransform*>(&clone->transform());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->anchorMin(), rt->anchorMin());
    EXPECT_EQ(copy->pivot(), rt->pivot());
    EXPECT_EQ(copy->sizeDelta(), rt->sizeDelta());
    ExpectNear(copy->position(), rt->position(), "same place");
}

TEST_F(RectLayout, ScreenPointInRotatedAndScaledRectangle) {
    Canvas* canvas = MakeCanvas();
    RectTransform* rt = MakeRect("Box", &canvas->transform(),
                                 {{0, 0}, {0, 0}, {0.5f, 0.5f}, {500, 500}, {200, 100}});
    // Rotation and scale work about the pivot, here the rectangle's centre at (500, 500).
    rt->SetLocalRotation(Quaternion::Euler(0, 0, 90));
    rt->SetLocalScale({2, 2, 1});
    // Turned a quarter and doubled: it now covers 200 px across and 400 px up and down.
    EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(*rt, {500, 690}));
    // Without the turn the doubled rectangle would span x 300 to 700 and hold this point; turned,
    // it ends at x 600.
    EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(*rt, {690, 500}));
    Vector2 local;
    ASSERT_TRUE(
        RectTransformUtility::ScreenPointToLocalPointInRectangle(*rt, {500, 600}, nullptr, local));
    // The point is 100 pixels above the pivot. Undoing the scale of 2 leaves 50, and undoing the
    // quarter turn makes world up the local +x direction.
    ExpectNear(local, {50, 0}, "local point");
}

}  // namespace
}  // namespace engine

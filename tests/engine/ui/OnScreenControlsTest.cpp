// The on-screen stick and control buttons, driven through real pointer events.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/controls/Joystick.h"
#include "engine/ui/controls/OnScreenButton.h"
#include "tests/engine/ui/UiTestSupport.h"

namespace engine {
namespace {

using test::MakeRect;
using test::MakeTarget;

// Queues real pointer events at an on-screen stick and button, then checks axes, handle position
// and callbacks. The fixture puts a joystick on an area covering the left half of the screen and
// wires its base and handle by hand. Queued input takes effect at the next world.Step(), so those
// checks follow a step. Disabling the stick or hiding the button is checked without one, because
// both must reset at once.
class Controls : public test::UiTest {
public:
    void SetUp() override {
        UiTest::SetUp();
        canvas = MakeCanvas();
        // Centre (480, 540) with size 960 by 1080 puts the area's lower-left corner at (0, 0), so
        // positions anchored to that corner equal screen pixels.
        Image* area = MakeTarget("StickArea", &canvas->transform(), {480, 540}, {960, 1080});
        joystick = area->gameObject().AddComponent<Joystick>();
        // Base centred at (300, 300), radius 100; the handle is anchored at its centre.
        base = MakeRect("Base", area->rectTransform(),
                        {{0, 0}, {0, 0}, {0.5f, 0.5f}, {300, 300}, {200, 200}});
        // Anchor and pivot both sit in the middle, so anchoredPosition is directly the handle's
        // offset from the base centre, and zero means at rest.
        handle = MakeRect("Handle", base, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {60, 60}});
        joystick->background = base;
        joystick->handle = handle;
    }
    Canvas* canvas = nullptr;
    Joystick* joystick = nullptr;
    RectTransform* base = nullptr;
    RectTransform* handle = nullptr;
};

struct StickCase {
    const char* name;
    Vector2 drag;  // finger offset from the base centre, pixels
    // Compared with the deflection as a fraction of the radius: (15, 10) over 100 is about 0.18,
    // under 0.2, so both axes read zero.
    float deadZone;
    float handleRange;
    // Drag divided by the radius, cut to length 1: (300, 400) is 500 long and gives (0.6, 0.8).
    // Past the dead zone the value is not rescaled, so 30 pixels still read 0.3.
    Vector2 axes;
    // Axes times radius times handleRange: full deflection with a range of 0.5 stops the handle at
    // 50 while the axis still reads 1.
    Vector2 handlePosition;
};

const StickCase kStick[] = {
    {"InsideHalfway", {50, 0}, 0.0f, 1.0f, {0.5f, 0}, {50, 0}},
    {"AtTheEdge", {0, -100}, 0.0f, 1.0f, {0, -1}, {0, -100}},
    {"BeyondTheEdgeIsClamped", {300, 400}, 0.0f, 1.0f, {0.6f, 0.8f}, {60, 80}},
    {"InsideTheDeadZone", {15, 10}, 0.2f, 1.0f, {0, 0}, {0, 0}},
    {"JustOutsideTheDeadZone", {30, 0}, 0.2f, 1.0f, {0.3f, 0}, {30, 0}},
    {"ShortHandleTravel", {200, 0}, 0.0f, 0.5f, {1, 0}, {50, 0}},
};

class StickAxes : public Controls, public ::testing::WithParamInterface<StickCase> {};

TEST_P(StickAxes, ReadsTheFingerOffset) {
    const StickCase& c = GetParam();
    joystick->deadZone = c.deadZone;
    joystick->handleRange = c.handleRange;
    const Vector2 centre{300, 300};
    Input::QueuePointerDown(0, centre);
    world.Step();
    Input::QueuePointerMove(0, centre + c.drag);
    world.Step();
    EXPECT_NEAR(joystick->Horizontal(), c.axes.x, 1e-5f);
    EXPECT_NEAR(joystick->Vertical(), c.axes.y, 1e-5f);
    EXPECT_NEAR(handle->anchoredPosition().x, c.handlePosition.x, 1e-3f);
    EXPECT_NEAR(handle->anchoredPosition().y, c.handlePosition.y, 1e-3f);

    // Released at the dragged point, not at the centre, so the zeros below can come only from the
    // release.
    Input::QueuePointerUp(0, centre + c.drag);
    world.Step();
    EXPECT_EQ(joystick->Direction(), Vector2::zero);
    EXPECT_EQ(handle->anchoredPosition(), Vector2::zero);
}

INSTANTIATE_TEST_SUITE_P(Offsets, StickAxes, ::testing::ValuesIn(kStick),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(Controls, FloatingBaseJumpsToTheFingerAndHidesOnRelease) {
    joystick->joystickType = Joystick::JoystickType::Floating;
    world.Step();
    EXPECT_FALSE(base->gameObject().activeSelf()) << "hidden until touched";

    // Well away from the base's resting place at (300, 300), so a base that failed to jump would
    // be noticed.
    Input::QueuePointerDown(0, {600, 700});
    world.Step();
    EXPECT_TRUE(base->gameObject().activeSelf());
    EXPECT_NEAR(base->position().x, 600.0f, 1e-3f);
    EXPECT_NEAR(base->position().y, 700.0f, 1e-3f);
    EXPECT_EQ(joystick->Direction(), Vector2::zero) << "pressing places the base, no deflection";

    // 50 pixels above the new centre over a radius of 100 gives 0.5; measured from the old centre
    // it would be clamped instead.
    Input::QueuePointerMove(0, {600, 750});
    world.Step();
    EXPECT_NEAR(joystick->Vertical(), 0.5f, 1e-5f);

    Input::QueuePointerUp(0, {600, 750});
    world.Step();
    EXPECT_FALSE(base->gameObject().activeSelf());
}

TEST_F(Controls, DisablingAHeldStickResetsIt) {
    Input::QueuePointerDown(0, {300, 300});
    Input::QueuePointerMove(0, {400, 300});
    world.Step();
    // Without a real deflection first, the zero after disabling would prove nothing.
    ASSERT_FLOAT_EQ(joystick->Horizontal(), 1.0f);
    // No step and no pointer up follow: disabling must itself clear the direction and drop the
    // held finger.
    joystick->SetEnabled(false);
    EXPECT_EQ(joystick->Direction(), Vector2::zero);
    EXPECT_FALSE(joystick->isHeld());
}

TEST_F(Controls, OnScreenButtonPressReleaseAndToggle) {
    Image* image = MakeTarget("Sprint", &canvas->transform(), {1700, 200}, {150, 150});
    auto* button = image->gameObject().AddComponent<OnScreenButton>();
    // One log shared by the three listeners also fixes their order: press comes before on, release
    // before off.
    std::vector<std::string> log;
    button->onPress.AddListener([&log] { log.push_back("press"); });
    button->onRelease.AddListener([&log] { log.push_back("release"); });
    button->onToggle.AddListener([&log](bool on) { log.push_back(on ? "on" : "off"); });

    Input::QueuePointerDown(4, {1700, 200});
    world.Step();
    EXPECT_TRUE(button->pressed());
    Input::QueuePointerDown(5, {1710, 210});  // a second finger changes nothing
    Input::QueuePointerUp(5, {1710, 210});
    world.Step();
    EXPECT_TRUE(button->pressed());
    Input::QueuePointerUp(4, {1200, 200});  // released away from the button still releases
    world.Step();
    EXPECT_FALSE(button->pressed());
    EXPECT_EQ(log, (std::vector<std::string>{"press", "on", "release", "off"}));

    log.clear();
    button->toggleMode = true;
    // Two taps yield just four entries: the first latches the button on, the second turns it off,
    // and onRelease waits for that second tap.
    Gesture(0, {{1700, 200}});
    EXPECT_TRUE(button->pressed()) << "a toggle stays on after the finger lifts";
    Gesture(0, {{1700, 200}});
    EXPECT_FALSE(button->pressed());
    EXPECT_EQ(log, (std::vector<std::string>{"press", "on", "release", "off"}));
}

TEST_F(Controls, HidingAHeldButtonReleasesIt) {
    Image* image = MakeTarget("Sprint", &canvas->transform(), {1700, 200}, {150, 150});
    auto* button = image->gameObject().AddComponent<OnScreenButton>();
    int releases = 0;
    button->onRelease.AddListener([&releases] { ++releases; });
    Input::QueuePointerDown(0, {1700, 200});
    world.Step();
    image->gameObject().SetActive(false);
    EXPECT_FALSE(button->pressed());
    EXPECT_EQ(releases, 1);
    // The finger lifts after the button was already released by hiding, so the count must stay at
    // 1.
    Input::QueuePointerUp(0, {1700, 200});
    world.Step();
    EXPECT_EQ(releases, 1);
}

}  // namespace
}  // namespace engine

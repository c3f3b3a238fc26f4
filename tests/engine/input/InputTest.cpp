// Polled keyboard and touch state: what each query answers in the frames around an event.
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "tests/support/TestWorld.h"

namespace engine {
namespace {

using InputState = test::WorldTest;

// The rows are consecutive frames of one run, so key state carries over and their order matters. A
// down in row 1 keeps held true through rows 2 and 3 without further events, while the down flag
// is true in row 1 alone.
TEST_F(InputState, KeyDownAndUpAreTrueForExactlyTheirFrame) {
    struct Frame {
        const char* queue;  // "down", "up", "both" or ""
        bool held, down, up;
    };
    const Frame frames[] = {
        {"", false, false, false},   {"down", true, true, false}, {"", true, false, false},
        {"", true, false, false},    {"up", false, false, true},  {"", false, false, false},
        {"both", false, true, true},  // a tap inside one frame is seen both ways
        {"", false, false, false},
    };
    int i = 0;
    for (const Frame& f : frames) {
        const std::string q = f.queue;
        if (q == "down" || q == "both") Input::QueueKeyDown(KeyCode::Space);
        if (q == "up" || q == "both") Input::QueueKeyUp(KeyCode::Space);
        // The queued events only show up in the queries after this step, so it has to sit between
        // queueing and checking.
        world.Step();
        EXPECT_EQ(Input::GetKey(KeyCode::Space), f.held) << "frame " << i;
        EXPECT_EQ(Input::GetKeyDown(KeyCode::Space), f.down) << "frame " << i;
        EXPECT_EQ(Input::GetKeyUp(KeyCode::Space), f.up) << "frame " << i;
        EXPECT_FALSE(Input::GetKey(KeyCode::LeftShift)) << "other keys untouched";
        ++i;
    }
}

TEST_F(InputState, KeysQueuedAreInvisibleUntilTheNextFrame) {
    Input::QueueKeyDown(KeyCode::F1);
    EXPECT_FALSE(Input::GetKey(KeyCode::F1));
    world.Step();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::F1));
}

TEST_F(InputState, TouchesReportPhasesAndDeltasPerFrame) {
    Input::QueuePointerDown(7, {100, 100});
    world.Step();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 7);

    Input::QueuePointerDown(2, {500, 500});
    Input::QueuePointerMove(7, {110, 100});
    // Two moves in one frame add up: 100,100 to 110,100 to 130,90 gives one delta of (30, -10),
    // not just the last hop of (20, -10).
    Input::QueuePointerMove(7, {130, 90});
    world.Step();
    ASSERT_EQ(Input::touchCount(), 2);
    const Touch first = Input::GetTouch(0);
    EXPECT_EQ(first.fingerId, 7) << "in the order the touches began";
    EXPECT_EQ(first.phase, TouchPhase::Moved);
    EXPECT_EQ(first.deltaPosition, Vector2(30, -10));
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Began);

    Input::QueuePointerUp(7, {130, 90});
    world.Step();
    ASSERT_EQ(Input::touchCount(), 2) << "an ended touch is listed for its last frame";
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Stationary);

    world.Step();
    ASSERT_EQ(Input::touchCount(), 1);
    // Finger 7 has left the list, so finger 2 slides from index 1 to 0. Follow a touch by
    // fingerId, as indices shift.
    EXPECT_EQ(Input::GetTouch(0).fingerId, 2);
    // The mouse position stays at finger 7's release point, although finger 2 is still down at
    // 500,500.
    EXPECT_EQ(Input::mousePosition(), Vector3(130, 90, 0));
}

TEST_F(InputState, ResetDropsEverything) {
    Input::QueueKeyDown(KeyCode::W);
    Input::QueuePointerDown(0, {1, 1});
    world.Step();
    Input::QueueKeyDown(KeyCode::A);  // still queued at reset
    EngineLoop::Shutdown();
    // This step would deliver the queued A if shutdown had cleared only the held keys and not the
    // queue.
    world.Step();
    EXPECT_FALSE(Input::GetKey(KeyCode::W));
    EXPECT_FALSE(Input::GetKey(KeyCode::A));
    EXPECT_EQ(Input::touchCount(), 0);
}

}  // namespace
}  // namespace engine

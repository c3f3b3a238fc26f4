// The task library running on the engine loop: delays on game time, resumption from
// the main loop, the hidden driver object surviving scene loads.
#include "engine/objects/ErrandBridge.h"
#include "engine/objects/ErrandRoutines.h"
#include "errand/ArgumentNullException.h"
#include "engine/objects/SceneManager.h"
#include "engine/objects/Time.h"
#include "errand/Errand.h"
#include "tests/support/TestWorld.h"

namespace engine {
namespace {

using CORVID::Tasks::Errand;

using ErrandBridgeTest = test::WorldTest;

// Checks that tasks and routines run by the engine loop follow game time, resume inside a frame
// and end in the right status. A test starts a task, then moves the world forward, since nothing
// resumes until frames run. The second half turns routines into tasks and counts the frames they
// take, or ties a task to an object and destroys that object.
TEST_F(ErrandBridgeTest, DelayResumesOnTheMainLoopAfterGameTime) {
    float resumedAt = -1;
    bool resumedInFrame = false;
    // The captures live in the lambda object and not in the coroutine's frame, so the lambda is a
    // named local that outlives the wait.
    auto waitAndMark = [&]() -> Errand {
        co_await Errand::Delay(0.25f);
        resumedAt = Time::time();
        resumedInFrame = EngineLoop::inFrame();
    };
    world.Step(1);
    const float start = Time::time();
    waitAndMark();
    world.Advance(0.2);
    EXPECT_LT(resumedAt, 0);
    world.Advance(0.1);
    EXPECT_GE(resumedAt - start, 0.25f - 1e-4f);
    // The delay ends in the first frame that reaches 0.25 s, so it can be late by less than one
    // 1/60 s frame.
    EXPECT_LT(resumedAt - start, 0.25f + 1.0f / 60.0f);
    EXPECT_TRUE(resumedInFrame);
    GameObject* driver = GameObject::Find("ErrandScheduler");
    ASSERT_NE(driver, nullptr);
    // The driver lives in the persistent scene, so loading another scene does not take the pending
    // delays with it.
    EXPECT_EQ(driver->scene(), &SceneManager::persistentScene());
}

TEST_F(ErrandBridgeTest, TimeScaleZeroFreezesDelaysAndSceneLoadsKeepThem) {
    SceneManager::RegisterScene("Other", 3, [](Scene&) {});
    bool done = false;
    auto wait = [&]() -> Errand {
        co_await Errand::Delay(0.5f);
        done = true;
    };
    wait();
    Time::SetTimeScale(0);
    // Two seconds of clock time pass, but at scale 0 game time stands still and the half second
    // does not run down.
    world.Advance(2.0);
    EXPECT_FALSE(done);
    Time::SetTimeScale(1);
    SceneManager::LoadScene("Other");
    // 0.6 s covers the full 0.5 s delay after the scene change, as none of it was used up while
    // frozen.
    world.Advance(0.6);
    EXPECT_TRUE(done);
}

TEST_F(ErrandBridgeTest, OwnerTokensTellDestroyedObjectsApart) {
    GameObject* go = world.Create("owner");
    const void* token = ErrandBridge::OwnerToken(*go);
    EXPECT_FALSE(ErrandBridge::IsTokenDestroyed(token));
    Object::Destroy(go);
    // Destroy takes effect at the end of the frame, so a step is needed before the slot is free to
    // be taken again.
    world.Step(1);
    world.Create("reuses the slot");
    // The token belongs to the destroyed object and not to its slot, so the new object does not
    // make it look alive.
    EXPECT_TRUE(ErrandBridge::IsTokenDestroyed(token));
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

using CORVID::Tasks::ErrandStatus;

class ToErrandTest : public test::WorldTest {
protected:
    // Counts the main-thread queue runs: one per frame once the scheduler is driven.
    int QueueRunsUntil(const Errand& task, int limit = 20) {
        // Steps before it checks, so a task done in the first frame returns 1. Frames run before
        // the call are not counted, and -1 means the limit was reached while still pending.
        for (int run = 1; run <= limit; ++run) {
            world.Step(1);
            if (task.Status() != ErrandStatus::Pending) return run;
        }
        return -1;
    }
};

TEST_F(ToErrandTest, RoutineYieldingNothingThreeTimesFinishesOnTheFourthQueueRun) {
    int steps = 0;
    auto threeYields = [&]() -> Routine {
        for (int i = 0; i < 3; ++i) {
            ++steps;
            co_yield nullptr;
        }
    };
    Errand task = ToErrand(threeYields());
    EXPECT_EQ(steps, 0) << "the first step runs from the queue, not inside the call";
    // Runs 1 to 3 each end at a yield; run 4 leaves the loop and reaches the end of the routine.
    EXPECT_EQ(QueueRunsUntil(task), 4);
    EXPECT_EQ(task.Status(), ErrandStatus::Succeeded);
}

TEST_F(ToErrandTest, WaitsMapToTimedErrands) {
    auto waits = []() -> Routine {
        co_yield WaitForSeconds(0.2f);
        co_yield WaitForFixedUpdate();
        bool flag = false;
        int frames = 0;
        // The count goes up on each call, so the condition holds on the third; flag stays false
        // throughout.
        co_yield WaitUntil([&] { return ++frames > 2 || flag; });
    };
    Errand task = ToErrand(waits());
    world.Advance(0.15);
    EXPECT_EQ(task.Status(), ErrandStatus::Pending);
    // 0.45 s in total: 0.2 for the timed wait, and the rest for the fixed step and the three
    // polls.
    world.Advance(0.3);
    EXPECT_EQ(task.Status(), ErrandStatus::Succeeded);
}

TEST_F(ToErrandTest, ThrowingRoutineFaultsAndEmptyRoutineIsAnArgumentError) {
    auto bad = []() -> Routine {
        co_yield nullptr;
        throw std::runtime_error("broken step");
    };
    Errand task = ToErrand(bad());
    // The throw comes in the second step, after the yield. It ends up in the task's status and
    // does not escape from Step.
    world.Step(3);
    EXPECT_EQ(task.Status(), ErrandStatus::Faulted);
    try {
        // An empty routine is refused at the call itself, so the error is caught here and not read
        // from a task.
        ToErrand(Routine{});
        FAIL() << "expected an argument-null error";
    } catch (const CORVID::Tasks::ArgumentNullException& e) {
        EXPECT_EQ(e.ParamName(), "enumerator");
    }
}

TEST_F(ToErrandTest, ToDependCancelsWhenTheObjectIsGone) {
    GameObject* owner = world.Create("owner");
    Errand kept = ToDepend(Errand::Delay(0.1f), *owner);
    Errand dropped = ToDepend(Errand::Delay(0.1f), *owner);
    (void)kept;
    Object::Destroy(owner);
    world.Advance(0.3);
    // 0.3 s is well past the 0.1 s delay, so an untied task would have succeeded; the owner went
    // at the end of the first frame, before the delay was up.
    EXPECT_EQ(dropped.Status(), ErrandStatus::Canceled);
}

}  // namespace
}  // namespace engine

// The main-thread queue, the per-frame and physics-step sets, and their guards.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "errand/ArgumentNullException.h"
#include "errand/Errand.h"
#include "errand/ErrandAwaiterOf.h"
#include "errand/ErrandCompletionSourceOf.h"
#include "errand/ErrandMethodBuilderOf.h"
#include "errand/ErrandScheduler.h"
#include "tests/errand/FakeErrandHost.h"

namespace errand_test {
namespace {

using namespace CORVID::Tasks;

// Drives the scheduler by hand through a fake host and checks what ran, in which pass, what was
// logged and what was let go. Tests put actions into the one-shot queue, the per-frame set or the
// physics-step set, then advance with host.Frame() or host.PhysicsStep(); results come back
// through counters captured by reference, so those locals must outlive the passes. The scheduler
// is reached through static functions, so its queue and sets are shared state, and tests that run
// several cases from a blank scheduler call ResetState between them. The tests that apply equally
// to both sets are written once and run for each through a table of function pointers.
class ErrandSchedulerTest : public ErrandTest {};

// Counts the frames of suspended routines that are destroyed.
struct FrameGuard {
    int& destroyed;
    // Runs when the coroutine frame holding the guard goes away, whether the routine finished or
    // was destroyed while suspended. Tests must therefore check that the routine is still pending
    // before they read the count as frames freed.
    ~FrameGuard() { ++destroyed; }
};

// Stays suspended only as long as the given task stays pending. The guard is a local of the
// coroutine, so it lives in the frame and counts that frame's destruction.
Errand AwaitForever(Errand task, int& destroyed) {
    FrameGuard guard{destroyed};
    co_await task;
}

// Same wait through the result-carrying handle type; the co_return makes it an ErrandOf<int>
// routine and is not reached while the task is pending.
ErrandOf<int> AwaitForeverOf(Errand task, int& destroyed) {
    FrameGuard guard{destroyed};
    co_await task;
    co_return 1;
}

// Parent and child each hold a guard on the same counter, so freeing the whole chain adds 2; a
// count of 1 would mean one of the two frames leaked.
Errand AwaitChild(Errand task, int& destroyed) {
    FrameGuard guard{destroyed};
    co_await AwaitForever(task, destroyed);
}

Errand AwaitChildOf(Errand task, int& destroyed) {
    FrameGuard guard{destroyed};
    co_await AwaitForeverOf(task, destroyed);
}

// One way for routines to be waiting when the state is reset. The test calls make first and hands
// its result to start, which returns the outermost routine.
struct PendingAtReset {
    const char* name;
    std::function<Errand()> make;  // the work the routines wait on
    int routines;                  // frames suspended behind it
    std::function<Errand(Errand, int&)> start;
};

TEST_F(ErrandSchedulerTest, ResetFreesTheFramesOfRoutinesStillWaiting) {
    // Lives outside the table because two lambdas of the last case share it: make fills it, and
    // start completes it.
    ErrandRef<ErrandCompletionSource> manual;
    const PendingAtReset cases[] = {
        {"delay", [] { return Errand::Delay(100.0f); }, 1, AwaitForever},
        {"delay awaited by a parent", [] { return Errand::Delay(100.0f); }, 2, AwaitChild},
        {"delay awaited by a parent of a result", [] { return Errand::Delay(100.0f); }, 2, AwaitChildOf},
        {"wait until", [] { return Errand::WaitUntil([] { return false; }); }, 1, AwaitForever},
        {"resumption queued",
         [&manual] {
             manual = Errand::CreateManualTask();
             return manual->Task();
         },
         1,
         [&manual](Errand task, int& destroyed) {
             // The await has to come before the result is set. With the order swapped the routine
             // would find a finished task, and there would be no queued continuation to test.
             Errand routine = AwaitForever(task, destroyed);
             manual->TrySetResult();  // the continuation now waits in the queue
             return routine;
         }},
    };
    for (const PendingAtReset& c : cases) {
        SCOPED_TRACE(c.name);
        int destroyed = 0;
        Errand routine = c.start(c.make(), destroyed);
        ASSERT_FALSE(routine.IsCompleted());
        ASSERT_EQ(destroyed, 0);
        ErrandScheduler::ResetState();
        // The local handle to the outermost routine is still in scope here, so the frames must be
        // freed by the reset itself, not by the last handle going away.
        EXPECT_EQ(destroyed, c.routines);
        manual = {};
        ErrandHost::Set(&host);
    }
}

TEST_F(ErrandSchedulerTest, NullActionsAreRefusedNamingTheParameter) {
    for (auto schedule : {&ErrandScheduler::Schedule, &ErrandScheduler::SchedulePerFrame,
                          &ErrandScheduler::SchedulePerFixedFrame}) {
        try {
            schedule(Action());
            ADD_FAILURE() << "expected an argument-null error";
        } catch (const ArgumentNullException& e) {
            EXPECT_EQ(e.ParamName(), "action");
        }
    }
    // Removal treats an empty action as simply not found, while the three scheduling calls above
    // throw.
    EXPECT_FALSE(ErrandScheduler::RemovePerFrame(Action()));
}

TEST_F(ErrandSchedulerTest, DriverIsRequestedOnceOnFirstScheduleAndPassesWaitForIt) {
    int runs = 0;
    ErrandScheduler::Update();  // not initialised: nothing happens, no driver requested
    EXPECT_EQ(host.driverRequests, 0);
    EXPECT_FALSE(ErrandScheduler::IsInitialized());
    ErrandScheduler::Schedule(Action([&] { ++runs; }));
    ErrandScheduler::SchedulePerFrame(Action([] {}));
    ErrandScheduler::Schedule(Action([&] { ++runs; }));
    // Three calls, two to the queue and one to the per-frame set, share a single driver request.
    EXPECT_EQ(host.driverRequests, 1);
    EXPECT_TRUE(ErrandScheduler::IsInitialized());
    host.Frame();
    EXPECT_EQ(runs, 2);
}

TEST_F(ErrandSchedulerTest, DriverFailureIsLoggedRethrownAndRetriedNextTime) {
    host.failDriver = true;
    EXPECT_THROW(ErrandScheduler::Schedule(Action([] {})), std::runtime_error);
    EXPECT_EQ(host.Texts("error"),
              std::vector<std::string>{"Failed to initialize ErrandScheduler: no scene"});
    EXPECT_FALSE(ErrandScheduler::IsInitialized());
    host.failDriver = false;
    ErrandScheduler::Schedule(Action([] {}));
    // The failed attempt counts as a request too, so the retry brings the total to 2.
    EXPECT_EQ(host.driverRequests, 2);
    EXPECT_TRUE(ErrandScheduler::IsInitialized());
}

TEST_F(ErrandSchedulerTest, QueueHolds1023AndRefusesThe1024th) {
    int runs = 0;
    for (int i = 0; i < 1023; ++i) ErrandScheduler::Schedule(Action([&] { ++runs; }));
    EXPECT_TRUE(host.lines.empty());
    EXPECT_EQ(ErrandScheduler::QueuedCount(), 1023);
    // Adds 1000 rather than 1 so that a wrongly accepted action would show up as 2023 instead of
    // 1023.
    ErrandScheduler::Schedule(Action([&] { runs += 1000; }));
    EXPECT_EQ(host.Texts("error"), std::vector<std::string>{"Action queue is full!"});
    host.Frame();
    EXPECT_EQ(runs, 1023);
    // After the drain the ring takes a full load again, wrapping around its end.
    for (int i = 0; i < 1023; ++i) ErrandScheduler::Schedule(Action([&] { ++runs; }));
    host.Frame();
    EXPECT_EQ(runs, 2046);
    // Still the one error from the first load, so none of the second 1023 was refused.
    EXPECT_EQ(host.Texts("error").size(), 1u);
}

TEST_F(ErrandSchedulerTest, EntryBeingRunStillHoldsItsSlot) {
    int runs = 0;
    bool scheduledFromFirst = false;
    ErrandScheduler::Schedule(Action([&] {
        ++runs;
        scheduledFromFirst = true;
        // At this moment 1022 entries wait behind the running one. The running entry still counts,
        // making 1023, so this call finds the ring full.
        ErrandScheduler::Schedule(Action([&] { runs += 1000; }));
    }));
    for (int i = 1; i < 1023; ++i) ErrandScheduler::Schedule(Action([&] { ++runs; }));
    ASSERT_TRUE(host.lines.empty());
    host.Frame();
    ASSERT_TRUE(scheduledFromFirst);
    EXPECT_EQ(host.Texts("error"), std::vector<std::string>{"Action queue is full!"});
    EXPECT_EQ(ErrandScheduler::QueuedCount(), 0);
    host.Frame();
    EXPECT_EQ(runs, 1023) << "the action refused while the ring was full never runs";
}

TEST_F(ErrandSchedulerTest, ActionsQueuedDuringADrainWaitForTheNextFrame) {
    std::vector<int> ranAtFrame;
    ErrandScheduler::Schedule(Action([&] {
        ranAtFrame.push_back(host.frame);
        ErrandScheduler::Schedule(Action([&] { ranAtFrame.push_back(host.frame); }));
    }));
    // Covers the other source of late work: a per-frame action that queues a one-shot in frame 1.
    // It too must wait, which gives the second 2 in the expected list.
    ErrandScheduler::SchedulePerFrame(Action([&] {
        if (host.frame == 1) {
            ErrandScheduler::Schedule(Action([&] { ranAtFrame.push_back(host.frame); }));
        }
    }));
    host.Frames(3);
    EXPECT_EQ(ranAtFrame, (std::vector<int>{1, 2, 2}));
}

TEST_F(ErrandSchedulerTest, ThrowingOneShotIsLoggedAndTheDrainGoesOn) {
    int after = 0;
    ErrandScheduler::Schedule(Action([] { throw std::runtime_error("one-shot failed"); }));
    ErrandScheduler::Schedule(Action([&] { ++after; }));
    host.Frame();
    EXPECT_EQ(after, 1);
    EXPECT_EQ(host.Texts("exception"), std::vector<std::string>{"one-shot failed"});
}

// Per-frame and physics-step sets behave alike; each runs only in its own pass.
struct SetCase {
    const char* name;
    void (*add)(Action);
    bool (*remove)(const Action&);
    void (*clear)();
    // Selects which host call runs this set: the physics step when true, the frame when false.
    bool physics;
};

// GoogleTest finds this by argument-dependent lookup and prints the case name instead of the raw
// bytes of the struct.
void PrintTo(const SetCase& c, std::ostream* out) {
    *out << c.name;
}

class ActionSetTest : public ErrandTest, public ::testing::WithParamInterface<SetCase> {
protected:
    void Pass() {
        if (GetParam().physics) {
            host.PhysicsStep();
        } else {
            host.Frame();
        }
    }
    // Runs the pass that must leave the set under test alone.
    void OtherPass() {
        if (GetParam().physics) {
            host.Frame();
        } else {
            host.PhysicsStep();
        }
    }
};

TEST_P(ActionSetTest, RunsEveryPassOnceUntilRemoved) {
    int runs = 0;
    Action action([&] { ++runs; });
    GetParam().add(action);
    GetParam().add(action);  // already there: no second entry
    Pass();
    Pass();
    OtherPass();
    // Two own passes give 2. A duplicate entry would have given 4, and running in the other pass
    // would have given 3.
    EXPECT_EQ(runs, 2);
    EXPECT_TRUE(GetParam().remove(action));
    EXPECT_FALSE(GetParam().remove(action));
    Pass();
    EXPECT_EQ(runs, 2);
}

TEST_P(ActionSetTest, ThrowingActionIsLoggedAndRemoved) {
    int runs = 0, others = 0;
    GetParam().add(Action([&] {
        ++runs;
        throw std::runtime_error("per-pass failed");
    }));
    GetParam().add(Action([&] { ++others; }));
    Pass();
    Pass();
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(others, 2);
    EXPECT_EQ(host.Texts("exception"), std::vector<std::string>{"per-pass failed"});
}

TEST_P(ActionSetTest, ActionOfADestroyedOwnerIsRemovedWithoutBeingCalled) {
    int owner = 0, runs = 0;
    GetParam().add(Action([&] { ++runs; }).WithOwner(&owner));
    Pass();
    host.destroyed.insert(&owner);
    Pass();
    // Makes the owner count as alive again. An action that had merely been skipped would run in
    // the next pass and raise the count to 2, so staying at 1 shows it was removed.
    host.destroyed.clear();
    Pass();
    EXPECT_EQ(runs, 1);
}

TEST_P(ActionSetTest, ChangesMadeDuringAPassTakeEffectNextPass) {
    int selfRuns = 0, addedRuns = 0;
    Action added([&] { ++addedRuns; });
    // Declared before it is assigned so that the lambda can capture it by reference and pass its
    // own action to remove.
    Action self;
    self = Action([&] {
        ++selfRuns;
        GetParam().remove(self);
        GetParam().add(added);
    });
    GetParam().add(self);
    Pass();
    EXPECT_EQ(selfRuns, 1);
    EXPECT_EQ(addedRuns, 0);
    Pass();
    EXPECT_EQ(selfRuns, 1);
    EXPECT_EQ(addedRuns, 1);
    GetParam().clear();
    Pass();
    EXPECT_EQ(addedRuns, 1);
    self = Action();  // the action captured itself through `self`
}

// Passes may keep their copy of an unchanged set; what leaves the set must still be let go
// of at once (outside a pass) or at the end of the pass that removed it.
TEST_P(ActionSetTest, WhatLeavesTheSetIsReleasedAtOnce) {
    struct Way {
        const char* name;
        std::function<void(const Action&)> leave;  // called outside a pass
    };
    const Way ways[] = {
        {"remove", [](const Action& a) { GetParam().remove(a); }},
        {"clear", [](const Action&) { GetParam().clear(); }},
        {"disable", [](const Action&) { ErrandScheduler::OnDisable(); }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        // The use count tells who still holds the action: this local is one reference, and a live
        // copy of the lambda's state is another.
        auto capture = std::make_shared<int>(0);
        Action action([capture] { ++*capture; });
        GetParam().add(action);
        Pass();
        Pass();  // the second pass over an unchanged set
        ASSERT_EQ(*capture, 2);
        way.leave(action);
        // Drops the test's own hold, leaving the scheduler as the only possible remaining holder.
        action = Action();
        EXPECT_EQ(capture.use_count(), 1) << "nothing holds the removed action";
    }

    auto capture = std::make_shared<int>(0);
    Action self;  // its function and target only, so it holds no reference
    Action removesItself([&self, capture, runs = 0]() mutable {
        if (++runs == 2) GetParam().remove(self);
    });
    // Matching goes by function and target, so this copy is enough for remove to find the entry
    // without keeping the captured state alive and spoiling the count.
    self = Action(removesItself.GetFunction(), removesItself.Target());
    GetParam().add(removesItself);
    removesItself = Action();  // only the set (and a pass's copy) hold it now
    Pass();
    // One reference is the local and the other is the lambda held by the set. The first run must
    // not have removed it yet.
    ASSERT_EQ(capture.use_count(), 2);
    Pass();  // the second run removes it
    EXPECT_EQ(capture.use_count(), 1) << "removed during a pass: gone when the pass ends";
}

// The last lambda turns the case name into the test name suffix, so names must be unique and
// limited to letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Errand, ActionSetTest,
    ::testing::Values(SetCase{"PerFrame", &ErrandScheduler::SchedulePerFrame,
                              &ErrandScheduler::RemovePerFrame,
                              &ErrandScheduler::ClearPerFrameActions, false},
                      SetCase{"PerFixedFrame", &ErrandScheduler::SchedulePerFixedFrame,
                              &ErrandScheduler::RemovePerFixedFrame,
                              &ErrandScheduler::ClearPerFixedFrameActions, true}),
    [](const ::testing::TestParamInfo<SetCase>& param) { return param.param.name; });

TEST_F(ErrandSchedulerTest, PhysicsStepNeverDrainsTheQueue) {
    int runs = 0;
    ErrandScheduler::Schedule(Action([&] { ++runs; }));
    host.PhysicsStep();
    EXPECT_EQ(runs, 0);
    host.Frame();
    EXPECT_EQ(runs, 1);
}

TEST_F(ErrandSchedulerTest, PassesDoNotNest) {
    int inner = 0;
    // The one-shot runs inside the frame's drain, so both calls below arrive while a pass is
    // active and must return without starting another.
    ErrandScheduler::Schedule(Action([&] {
        EXPECT_TRUE(ErrandScheduler::IsProcessing());
        ErrandScheduler::Update();
        ErrandScheduler::FixedUpdate();
    }));
    ErrandScheduler::SchedulePerFixedFrame(Action([&] { ++inner; }));
    host.Frame();
    // A nested FixedUpdate would have run the physics-step action, as nothing else in this test
    // does.
    EXPECT_EQ(inner, 0);
    EXPECT_FALSE(ErrandScheduler::IsProcessing());
}

TEST_F(ErrandSchedulerTest, AfterQuitNothingIsAcceptedOrRun) {
    for (bool byHostFlag : {false, true}) {
        SCOPED_TRACE(byHostFlag ? "host flag" : "OnApplicationQuit");
        // Undoes the quit state left by the previous round, which would otherwise make the
        // scheduler refuse this round's setup.
        ErrandScheduler::ResetState();
        host.quitting = false;
        int runs = 0;
        Action perFrame([&] { ++runs; });
        ErrandScheduler::SchedulePerFrame(perFrame);
        if (byHostFlag) {
            host.quitting = true;
        } else {
            ErrandScheduler::OnApplicationQuit();
        }
        EXPECT_NO_THROW(ErrandScheduler::Schedule(Action([&] { ++runs; })));
        EXPECT_EQ(ErrandScheduler::QueuedCount(), 0);
        // False although the action was added before quitting: after quit, removal reports nothing
        // found.
        EXPECT_FALSE(ErrandScheduler::RemovePerFrame(perFrame));
        host.Frame();
        host.PhysicsStep();
        EXPECT_EQ(runs, 0);
    }
}

TEST_F(ErrandSchedulerTest, DisablingEmptiesBothSetsAndDelaysStillWorkAfterwards) {
    int frames = 0, steps = 0;
    ErrandScheduler::SchedulePerFrame(Action([&] { ++frames; }));
    ErrandScheduler::SchedulePerFixedFrame(Action([&] { ++steps; }));
    Errand before = Errand::Delay(0.1f);
    ErrandScheduler::OnDisable();
    host.Frame();
    host.PhysicsStep();
    EXPECT_EQ(frames + steps, 0);
    // Disabling also stops the work that completes delays, so this one stays pending although a
    // frame has passed.
    EXPECT_FALSE(before.IsCompleted());
    // Starting another delay sets the processing going again, and the next frame completes the
    // earlier delay along with this one.
    Errand after = Errand::Delay(0.1f);
    host.Frame();
    EXPECT_TRUE(before.IsCompleted());
    EXPECT_TRUE(after.IsCompleted());
}

}  // namespace
}  // namespace errand_test

// Delay, DelayRealtime, NextFrame, WaitUntil/WaitWhile and WaitForFixedUpdate against
// the virtual clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "errand/ArgumentException.h"
#include "errand/Errand.h"
#include "tests/errand/ErrandProbe.h"
#include "tests/errand/FakeErrandHost.h"

namespace errand_test {
namespace {

using namespace CORVID::Tasks;

class ErrandTimingTest : public ErrandTest {};

TEST_F(ErrandTimingTest, NonPositiveDelaysContinueWithoutSuspending) {
    for (float seconds : {0.0f, -1.0f, -0.0f, -INFINITY}) {
        for (auto delay : {&Errand::Delay, &Errand::DelayRealtime, &Errand::Wait}) {
            Probe probe;
            Watch(delay(seconds), probe, host);
            EXPECT_TRUE(probe.resumedInsideCall) << seconds;
        }
    }
    EXPECT_EQ(host.driverRequests, 0) << "nothing was scheduled";
}

TEST_F(ErrandTimingTest, NaNDurationIsAnArgumentError) {
    for (auto delay : {&Errand::Delay, &Errand::DelayRealtime}) {
        try {
            delay(std::numeric_limits<float>::quiet_NaN());
            ADD_FAILURE();
        } catch (const ArgumentException& e) {
            EXPECT_STREQ(e.what(), "Delay duration cannot be NaN");
            EXPECT_EQ(e.ParamName(), "seconds");
        }
    }
}

// Delay(0.25) awaited at game time t resumes at the start of the frame after the first
// frame whose game time is >= t + 0.25.
struct DelayCase {
    float startTime;
    float deltaTime;
    int resumedAtFrame;
};

class DelayBoundaryTest : public ErrandTest, public ::testing::WithParamInterface<DelayCase> {};

TEST_P(DelayBoundaryTest, ResumesTheFrameAfterTheDeadlineIsSeen) {
    const DelayCase& c = GetParam();
    host.time = c.startTime;
    Probe probe;
    Watch(Errand::Delay(0.25f), probe, host);
    host.Frames(c.resumedAtFrame - 1, c.deltaTime);
    EXPECT_FALSE(probe.resumed);
    host.Frame(c.deltaTime);
    EXPECT_TRUE(probe.resumed);
    EXPECT_EQ(probe.resumedAtFrame, c.resumedAtFrame);
}

INSTANTIATE_TEST_SUITE_P(Errand, DelayBoundaryTest,
                         ::testing::Values(DelayCase{0.0f, 0.125f, 3},  // deadline equals time
                                           DelayCase{0.0f, 0.25f, 2}, DelayCase{0.0f, 1.0f, 2},
                                           DelayCase{0.0f, 0.1f, 4}, DelayCase{10.0f, 0.0625f, 5}));

Errand ChainOfDelays(FakeErrandHost& host, std::vector<int>& frames, float seconds, int count) {
    for (int i = 0; i < count; ++i) {
        co_await Errand::Delay(seconds);
        frames.push_back(host.frame);
    }
}

TEST_F(ErrandTimingTest, DelayStartedInsideAPassNeverResumesInThatFrame) {
    std::vector<int> frames;
    // Tiny delays at a large game time round to the current time: due in the pass that
    // started them, yet resumed only from the next frame's drain.
    host.time = 100000.0f;
    ChainOfDelays(host, frames, 1e-6f, 3);
    host.Frames(8);
    EXPECT_EQ(frames, (std::vector<int>{2, 3, 4}));
    // One frame's worth: seen due in the next frame, resumed in the one after.
    frames.clear();
    ChainOfDelays(host, frames, 0.125f, 2);
    host.Frames(8);
    EXPECT_EQ(frames, (std::vector<int>{10, 12}));
}

TEST_F(ErrandTimingTest, TimeScaleZeroFreezesGameTimeDelaysButNotRealtime) {
    Errand game = Errand::Delay(0.25f);
    Errand real = Errand::DelayRealtime(0.25f);
    host.timeScale = 0.0f;
    host.Frames(10);
    EXPECT_FALSE(game.IsCompleted());
    EXPECT_TRUE(real.IsCompleted());
    host.timeScale = 1.0f;
    host.Frame();
    EXPECT_FALSE(game.IsCompleted());
    host.Frame();
    EXPECT_TRUE(game.IsCompleted());
}

TEST_F(ErrandTimingTest, EqualDeadlinesCompleteInTheSamePass) {
    std::vector<int> order;
    for (int i = 0; i < 5; ++i) {
        Errand::Delay(0.5f).OnCompleted(Action([&order, i] { order.push_back(i); }));
    }
    Errand::Delay(0.25f).OnCompleted(Action([&order] { order.push_back(-1); }));
    host.Frames(4);
    EXPECT_EQ(order, (std::vector<int>{-1}));
    host.Frame();
    // A binary heap does not keep equal deadlines in call order; they only share the pass.
    std::sort(order.begin() + 1, order.end());
    EXPECT_EQ(order, (std::vector<int>{-1, 0, 1, 2, 3, 4}));
    EXPECT_EQ(Errand::PendingDelayCount(), 0);
}

// Equal deadlines complete in the delay heap's order, which callers see; a pass may complete
// more than it pops at a time, and the order holds across that.
TEST_F(ErrandTimingTest, DueDelaysCompleteInTheHeapsOrder) {
    std::vector<int> order;
    for (int i = 0; i < 40; ++i) {
        const float seconds = i % 3 == 0 ? 0.5f : 0.25f;
        Errand::Delay(seconds).OnCompleted(Action([&order, i] { order.push_back(i); }));
    }
    host.Frame(1.0f);  // every deadline is seen in this pass
    host.Frame();      // and the continuations run from the next one's queue
    EXPECT_EQ(order, (std::vector<int>{1,  4,  38, 7,  16, 35, 31, 32, 34, 8,  17, 29, 37, 10,
                                       26, 19, 20, 23, 22, 2,  5,  11, 25, 13, 28, 14, 33, 39,
                                       6,  21, 12, 27, 15, 3,  36, 9,  24, 30, 18, 0}));
}

// The delay processor completes due delays a few at a time; when a completion throws (here
// the host's error log, when the queue refuses a continuation), the due delays not yet
// completed stay in the heap, as they would had they never been popped.
TEST_F(ErrandTimingTest, ACompletionThatThrowsLeavesTheLaterDueDelaysWaiting) {
    std::vector<int> resumed;
    std::vector<Errand> delays;
    for (int i = 0; i < 3; ++i) {
        delays.push_back(Errand::Delay(0.25f + 0.125f * static_cast<float>(i)));
        delays.back().OnCompleted(Action([&resumed, i] { resumed.push_back(i); }));
    }
    // Leaves room in the queue for one continuation when the delays are seen due.
    ErrandScheduler::Schedule(Action([] {
        for (int i = 0; i < 1022; ++i) ErrandScheduler::Schedule(Action([] {}));
    }));
    host.throwOnError = true;
    host.Frame(1.0f);
    host.throwOnError = false;
    EXPECT_EQ(host.Texts("error"), std::vector<std::string>{"Action queue is full!"});
    EXPECT_EQ(delays[0].Status(), ErrandStatus::Succeeded);
    EXPECT_EQ(delays[1].Status(), ErrandStatus::Succeeded) << "completed; its continuation refused";
    EXPECT_EQ(delays[2].Status(), ErrandStatus::Pending);
    EXPECT_EQ(Errand::PendingDelayCount(), 1);
    host.Frame();
    EXPECT_EQ(resumed, std::vector<int>{0});
}

TEST_F(ErrandTimingTest, NextFrameResumesOneQueueRunAfterItsEntry) {
    Probe probe;
    Watch(Errand::NextFrame(), probe, host);
    host.Frame();
    EXPECT_FALSE(probe.resumed);
    host.Frame();
    EXPECT_EQ(probe.resumedAtFrame, 2);
}

TEST_F(ErrandTimingTest, WaitUntilChecksFirstOnTheNextPass) {
    int calls = 0;
    bool ready = true;
    Probe probe;
    Watch(Errand::WaitUntil([&] {
              ++calls;
              return ready;
          }),
          probe, host);
    EXPECT_EQ(calls, 0);
    host.Frame();
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(probe.resumed);
    host.Frames(3);
    EXPECT_EQ(calls, 1) << "the check removed itself";
    EXPECT_EQ(probe.resumedAtFrame, 2);
}

TEST_F(ErrandTimingTest, WaitWhileCompletesOnceThePredicateTurnsFalse) {
    int remaining = 3;
    Errand task = Errand::WaitWhile([&] { return --remaining > 0; });
    host.Frames(2);
    EXPECT_FALSE(task.IsCompleted());
    host.Frame();
    EXPECT_TRUE(task.IsCompleted());
    EXPECT_THROW(Errand::WaitWhile({}), ArgumentException);
}

TEST_F(ErrandTimingTest, WaitForFixedUpdateCompletesOnTheSecondPerFrameStep) {
    Errand task = Errand::WaitForFixedUpdate();
    host.PhysicsStep();
    host.PhysicsStep();
    host.Frame();
    EXPECT_FALSE(task.IsCompleted());
    host.Frame();
    EXPECT_TRUE(task.IsCompleted());
    EXPECT_EQ(task.Status(), ErrandStatus::Succeeded);
}

TEST_F(ErrandTimingTest, ThrowingPredicateIsLoggedRemovedAndFaultsItsHandle) {
    int calls = 0;
    Probe probe;
    Watch(Errand::WaitUntil([&]() -> bool {
              ++calls;
              throw std::runtime_error("predicate failed");
          }),
          probe, host);
    host.Frames(3);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(host.Texts("exception"), std::vector<std::string>{"predicate failed"});
    ASSERT_TRUE(probe.resumed);
    EXPECT_EQ(Message(probe.error), "predicate failed");
}

TEST_F(ErrandTimingTest, DelayRealtimeFollowsTheRealClock) {
    Errand task = Errand::DelayRealtime(0.3f);
    host.Frames(2);
    EXPECT_FALSE(task.IsCompleted());
    host.Frame();
    EXPECT_TRUE(task.IsCompleted());
}

}  // namespace
}  // namespace errand_test

// WhenAll, WhenAny and the ErrandUtility combinators: success, fault, cancel and
// argument-error paths.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "errand/AggregateException.h"
#include "errand/ArgumentException.h"
#include "errand/ArgumentNullException.h"
#include "errand/ErrandCancellationTokenSource.h"
#include "errand/ErrandUtility.h"
#include "errand/OperationCanceledException.h"
#include "errand/TimeoutException.h"
#include "tests/errand/ErrandProbe.h"
#include "tests/errand/FakeErrandHost.h"

namespace errand_test {
namespace {

using namespace CORVID::Tasks;

// Drives the task combinators against a fake clock that moves only when a test runs frames, so
// completion times can be checked to the exact frame. Each test builds tasks, combines them, steps
// the host until the combined handle completes, and then reads its status, result or stored error.
// Faults are inspected by rethrowing them through GetResult and capturing the exception. Both
// FramesUntil overloads return the host's running frame number, not the frames they spent, and
// they stop at their limit without failing, so the assertions after them must catch a task that
// never ends.
class ErrandUtilityTest : public ErrandTest {
protected:
    static Errand Fault(const std::string& message) {
        return Errand::FromException(std::runtime_error(message));
    }
    // Frames are 0.125 s; runs until `task` completes and returns the frame count.
    int FramesUntil(const Errand& task, int limit = 200) {
        for (int i = 0; i < limit && !task.IsCompleted(); ++i) host.Frame();
        return host.frame;
    }
    template <class T>
    int FramesUntil(const ErrandOf<T>& task, int limit = 200) {
        for (int i = 0; i < limit && !task.IsCompleted(); ++i) host.Frame();
        return host.frame;
    }
    // Returns null when GetResult does not throw, so a check on the returned error also fails if
    // the task unexpectedly succeeded.
    static std::exception_ptr ErrorOf(const Errand& task) {
        try {
            task.GetResult();
        } catch (...) {
            return std::current_exception();
        }
        return nullptr;
    }
};

TEST_F(ErrandUtilityTest, WhenAllCompletesAfterTheLastTask) {
    // The longest delay decides: 0.375 s at 0.125 s a frame is due in frame 3. The
    // default-constructed Errand() counts as already finished here, whereas WithTimeout and
    // WithCancellation refuse such a handle as not valid.
    Errand all = Errand::WhenAll(
        {Errand::Delay(0.125f), Errand::Delay(0.375f), Errand(), Errand::Delay(0.25f)});
    host.Frames(3);
    EXPECT_FALSE(all.IsCompleted());
    // Seen due in frame 3, the watcher resumes in 4, the result's await in 5.
    EXPECT_EQ(FramesUntil(all), 5);
    EXPECT_EQ(all.Status(), ErrandStatus::Succeeded);
    // An empty list, or one holding just finished handles, succeeds at once; no frame is run
    // before the status is read.
    EXPECT_EQ(Errand::WhenAll({}).Status(), ErrandStatus::Succeeded);
    EXPECT_EQ(Errand::WhenAll({Errand(), Errand()}).Status(), ErrandStatus::Succeeded);
}

TEST_F(ErrandUtilityTest, WhenAllReportsOneFaultAsItselfAndSeveralAsAnAggregateInOrder) {
    auto later = Errand::CreateManualTask();
    // The manual task stands first in the list but faults last. The expected order below is
    // therefore the order in which the faults arrive, not the order of the arguments.
    Errand all = Errand::WhenAll({later->Task(), Fault("first"), Errand::NextFrame()});
    host.Frame();
    later->TrySetException(std::make_exception_ptr(std::logic_error("second")));
    FramesUntil(all);
    auto aggregate = ErrorAs<AggregateException>(ErrorOf(all));
    ASSERT_TRUE(aggregate);
    // Stops the test here if the count is wrong, since the next lines index both entries.
    ASSERT_EQ(aggregate->InnerExceptions().size(), 2u);
    EXPECT_EQ(Message(aggregate->InnerExceptions()[0]), "first");
    EXPECT_EQ(Message(aggregate->InnerExceptions()[1]), "second");

    Errand single = Errand::WhenAll({Fault("only"), Errand::Delay(0.125f)});
    FramesUntil(single);
    EXPECT_EQ(Message(ErrorOf(single)), "only");
    // A lone fault keeps its own type and message; the aggregate wrapper appears only when there
    // are several.
    EXPECT_FALSE(ErrorAs<AggregateException>(ErrorOf(single)));
}

TEST_F(ErrandUtilityTest, WhenAllCountsCanceledTasksAsSuccess) {
    // A canceled non-generic handle resumes its awaiter normally; a task faulted with
    // the cancellation error cancels the shared source, whose await also returns normally.
    Errand all =
        Errand::WhenAll({Errand::Break(), Errand::FromException(OperationCanceledException())});
    FramesUntil(all);
    EXPECT_EQ(all.Status(), ErrandStatus::Succeeded);
}

TEST_F(ErrandUtilityTest, WhenAnyYieldsTheFirstTaskToFinishWithoutError) {
    Errand delay = Errand::Delay(1.0f);
    // The faulted task is listed first and has already ended, yet it does not win. The result is
    // the handle of the delay itself, which is why it can be compared with ==.
    ErrandOf<Errand> any = Errand::WhenAny({Fault("lost"), delay});
    FramesUntil(any);
    EXPECT_EQ(any.GetResult(), delay);

    Errand quick = Errand::Delay(0.125f);
    Errand slow = Errand::Delay(0.5f);
    // The slower task is listed first to show that finishing time decides the winner, not
    // position.
    ErrandOf<Errand> race = Errand::WhenAny({slow, quick});
    FramesUntil(race);
    EXPECT_EQ(race.GetResult(), quick);
    // The result does not need the losing delay; it is run to its end so that it does not stay
    // pending.
    FramesUntil(slow);
}

TEST_F(ErrandUtilityTest, WhenAnyWithoutTasksFaultsThroughItsResult) {
    ErrandOf<Errand> any = Errand::WhenAny({});
    // The call itself does not throw: the handle comes back already faulted, and the argument
    // error surfaces when GetResult is called.
    ASSERT_EQ(any.Status(), ErrandStatus::Faulted);
    try {
        (void)any.GetResult();
        // Reached only if GetResult returned normally, which would otherwise let the test pass
        // without checking anything.
        ADD_FAILURE();
    } catch (const ArgumentException& e) {
        EXPECT_STREQ(e.what(), "At least one task is required");
        EXPECT_EQ(e.ParamName(), "tasks");
    }
}

TEST_F(ErrandUtilityTest, SecondsMsAndMinutesAreDelays) {
    struct Case {
        Errand task;
        int dueFrames;
    } cases[] = {{ErrandUtility::Seconds(0.25f), 2},
                 {ErrandUtility::Ms(375.0f), 3},
                 {ErrandUtility::Minutes(0.5f / 60.0f), 4}};
    host.Frames(1);
    // The loop variable keeps step with host.frame, as one frame has already run. Each task must
    // be incomplete before its due frame and stay complete from then on.
    for (int frame = 2; frame <= 5; ++frame) {
        host.Frame();
        for (const Case& c : cases) EXPECT_EQ(c.task.IsCompleted(), frame >= c.dueFrames) << frame;
    }
    // Unlike the combinators that store their argument errors in the handle, a NaN delay throws
    // straight from the call.
    EXPECT_THROW(ErrandUtility::Ms(std::nanf("")), ArgumentException);
}

TEST_F(ErrandUtilityTest, WithTimeoutTellsWhetherTheTaskFinishedFirst) {
    struct Case {
        float taskSeconds, timeoutSeconds;
        bool finished;
    } cases[] = {{2.0f, 1.0f, false}, {2.0f, 3.0f, true}, {0.0f, 0.0f, true}};
    for (const Case& c : cases) {
        Errand task = Errand::Delay(c.taskSeconds);
        ErrandOf<bool> result = ErrandUtility::WithTimeout(task, c.timeoutSeconds);
        FramesUntil(result);
        EXPECT_EQ(result.GetResult(), c.finished) << c.taskSeconds << "/" << c.timeoutSeconds;
        // After a time-out the 2 s task is still running, because the limit ends only the wait. It
        // is finished here before the next case starts.
        FramesUntil(task);
    }
}

TEST_F(ErrandUtilityTest, WithTimeoutFaultsThroughItsResult) {
    // This call stands outside the try block on purpose to the check: an exception thrown by the
    // call itself would fail the test, so the error has to come from GetResult.
    ErrandOf<bool> invalid = ErrandUtility::WithTimeout(Errand(), 1.0f);
    try {
        (void)invalid.GetResult();
        ADD_FAILURE();
    } catch (const ArgumentException& e) {
        EXPECT_STREQ(e.what(), "Task is not valid");
        EXPECT_EQ(e.ParamName(), "task");
    }
    // A faulting task loses the race to the timer, so the result is a plain time-out.
    ErrandOf<bool> faulted = ErrandUtility::WithTimeout(Fault("bad"), 0.25f);
    FramesUntil(faulted);
    EXPECT_FALSE(faulted.GetResult());
}

TEST_F(ErrandUtilityTest, WithRetryWaitsBetweenAttemptsThenReportsTheLastError) {
    std::vector<int> attemptFrames;
    int attempts = 0;
    Errand retry = ErrandUtility::WithRetry(
        [&] {
            // Records the frame in which the factory is called. The first entry is 0 because
            // WithRetry makes its first attempt inside the call, before any frame runs.
            attemptFrames.push_back(host.frame);
            return Fault("attempt " + std::to_string(++attempts));
        },
        3, 0.25f);
    FramesUntil(retry);
    // Each wait of 0.25 s at 0.125 s frames: seen due two frames on, resumed one later.
    EXPECT_EQ(attemptFrames, (std::vector<int>{0, 3, 6}));
    auto aggregate = ErrorAs<AggregateException>(ErrorOf(retry));
    ASSERT_TRUE(aggregate);
    EXPECT_STREQ(aggregate->what(), "Task failed after 3 attempts");
    // Three attempts failed but only the last error is kept as an inner exception; the message
    // carries the number of attempts.
    ASSERT_EQ(aggregate->InnerExceptions().size(), 1u);
    EXPECT_EQ(Message(aggregate->InnerException()), "attempt 3");
}

TEST_F(ErrandUtilityTest, WithRetryEdgeCases) {
    int calls = 0;
    Errand none = ErrandUtility::WithRetry(
        [&] {
            ++calls;
            return Errand();
        },
        0, 1.0f);
    // With zero attempts the handle is already faulted without a frame. The aggregate has no inner
    // exception because the factory was never called.
    auto aggregate = ErrorAs<AggregateException>(ErrorOf(none));
    ASSERT_TRUE(aggregate);
    EXPECT_STREQ(aggregate->what(), "Task failed after 0 attempts");
    EXPECT_TRUE(aggregate->InnerExceptions().empty());
    EXPECT_EQ(calls, 0);

    Errand second = ErrandUtility::WithRetry(
        [&] { return ++calls == 1 ? Fault("once") : Errand::NextFrame(); }, 3, 0.125f);
    FramesUntil(second);
    EXPECT_EQ(second.Status(), ErrandStatus::Succeeded);
    EXPECT_EQ(calls, 2);

    // An empty factory is reported through the returned handle rather than thrown by the call, and
    // both functions name the same parameter.
    for (Errand missing : {ErrandUtility::WithRetry({}, 3, 0.0f),
                           ErrandUtility::WithTimeoutAndRetry({}, 1.0f, 3, 0.0f)}) {
        auto error = ErrorAs<ArgumentNullException>(ErrorOf(missing));
        ASSERT_TRUE(error);
        EXPECT_EQ(error->ParamName(), "taskFactory");
    }
}

TEST_F(ErrandUtilityTest, WithTimeoutAndRetryFailsWithTheTimeOutOfTheLastAttempt) {
    int attempts = 0;
    Errand retry = ErrandUtility::WithTimeoutAndRetry(
        [&] {
            ++attempts;
            // Each attempt needs 5 s against a 0.5 s limit, so both permitted attempts time out.
            // The aggregate's inner exception is then the time-out, not an error from the task.
            return Errand::Delay(5.0f);
        },
        0.5f, 2, 0.0f);
    FramesUntil(retry);
    EXPECT_EQ(attempts, 2);
    auto aggregate = ErrorAs<AggregateException>(ErrorOf(retry));
    ASSERT_TRUE(aggregate);
    auto timeout = ErrorAs<TimeoutException>(aggregate->InnerException());
    ASSERT_TRUE(timeout);
    EXPECT_STREQ(timeout->what(), "Task timed out after 0.5 seconds");
    host.Frames(60);  // let the abandoned delays finish

    Errand quick =
        ErrandUtility::WithTimeoutAndRetry([] { return Errand::Delay(0.125f); }, 1.0f, 2, 0.0f);
    FramesUntil(quick);
    EXPECT_EQ(quick.Status(), ErrandStatus::Succeeded);
    // Ten frames are 1.25 s, longer than the 1 s limit, so a timer left over from the successful
    // attempt can run out.
    host.Frames(10);
}

TEST_F(ErrandUtilityTest, InSequenceRunsEachFactoryAfterThePreviousTaskCompleted) {
    std::vector<std::string> events;
    auto first = Errand::CreateManualTask();
    Errand sequence = ErrandUtility::InSequence({
        [&] {
            events.push_back("first");
            return first->Task();
        },
        nullptr,
        [&] {
            events.push_back("second");
            return Errand::NextFrame();
        },
    });
    // Passing frames alone must not start the second factory; it waits until the manual task has
    // its result.
    host.Frames(2);
    EXPECT_EQ(events, std::vector<std::string>{"first"});
    first->TrySetResult();
    FramesUntil(sequence);
    EXPECT_EQ(events, (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(ErrandUtility::InSequence({}).Status(), ErrandStatus::Succeeded);

    int third = 0;
    Errand failing = ErrandUtility::InSequence({[&] { return Fault("stop"); },
                                                [&] {
                                                    ++third;
                                                    return Errand();
                                                }});
    // Read without running a frame: a factory returning an already faulted task faults the
    // sequence at once, and the factory after it is not called.
    EXPECT_EQ(Message(ErrorOf(failing)), "stop");
    EXPECT_EQ(third, 0);
}

TEST_F(ErrandUtilityTest, WithCancellationEndsCanceledWhenTheTokenWins) {
    ErrandCancellationTokenSource source;
    auto work = Errand::CreateManualTask<int>();
    ErrandOf<int> guarded = ErrandUtility::WithCancellation(work->Task(), source.Token());
    host.Frame();
    source.Cancel();
    // Cancel ends the guarded handle immediately; no frame runs between the two lines.
    EXPECT_EQ(guarded.Status(), ErrandStatus::Canceled);
    // A result that arrives after the cancellation must not overwrite the outcome.
    work->TrySetResult(3);
    host.Frames(2);
    EXPECT_EQ(guarded.Status(), ErrandStatus::Canceled);
}

TEST_F(ErrandUtilityTest, WithCancellationPassesOnTheTaskOutcome) {
    ErrandCancellationTokenSource source;
    auto work = Errand::CreateManualTask<int>();
    ErrandOf<int> guarded = ErrandUtility::WithCancellation(work->Task(), source.Token());
    Errand faulted = ErrandUtility::WithCancellation(Fault("broken"), source.Token());
    work->TrySetResult(42);
    // Gives the watchers time to pass on both outcomes before the token is canceled below.
    host.Frames(3);
    EXPECT_EQ(guarded.GetResult(), 42);
    EXPECT_EQ(Message(ErrorOf(faulted)), "broken");
    int calls = 0;
    // Registered after both guarded tasks have ended, so one call is expected when the source is
    // canceled, and the finished result must stay Succeeded.
    source.Register(Action([&] { ++calls; }));
    source.Cancel();
    EXPECT_EQ(calls, 1) << "the watchers unregistered their cancel callbacks";
    EXPECT_EQ(guarded.Status(), ErrandStatus::Succeeded);
}

TEST_F(ErrandUtilityTest, WithCancellationShortcutsAndArgumentErrors) {
    ErrandCancellationTokenSource source;
    source.Cancel();
    Errand task = Errand::Delay(1.0f);
    Errand canceled = ErrandUtility::WithCancellation(task, source.Token());
    EXPECT_EQ(canceled.Status(), ErrandStatus::Canceled);
    EXPECT_EQ(ErrandScheduler::QueuedCount(), 0) << "no watcher was started";
    // A token that can't be canceled needs no watcher, so the very same handle comes back.
    EXPECT_EQ(ErrandUtility::WithCancellation(task, ErrandCancellationToken::None()), task);
    try {
        // The token is already canceled here, yet the invalid task still throws. The argument
        // check therefore comes before the shortcut that returns a canceled handle.
        ErrandUtility::WithCancellation(Errand(), source.Token());
        ADD_FAILURE();
    } catch (const ArgumentException& e) {
        EXPECT_STREQ(e.what(), "Task is not valid");
        EXPECT_EQ(e.ParamName(), "task");
    }
    EXPECT_THROW(ErrandUtility::WithCancellation(ErrandOf<int>(), source.Token()),
                 ArgumentException);
    FramesUntil(task);
}

TEST_F(ErrandUtilityTest, ToDependCancelsWhenTheDependencyIsDestroyedMeanwhile) {
    // Only the addresses of these integers matter; the fake host decides whether an owner is
    // destroyed by looking its pointer up in a set.
    int alive = 0, doomed = 0;
    auto workA = Errand::CreateManualTask<int>();
    auto workB = Errand::CreateManualTask();
    ErrandOf<int> kept = ErrandUtility::ToDepend(workA->Task(), &alive);
    Errand dropped = ErrandUtility::ToDepend(workB->Task(), &doomed);
    Errand faulted = ErrandUtility::ToDepend(Fault("failed"), &alive);
    Errand canceled =
        ErrandUtility::ToDepend(Errand::FromException(OperationCanceledException()), &alive);
    host.Frame();
    // The owner is marked destroyed before the work gets its result, so when the watcher resumes
    // it ends as canceled even though the work itself succeeded.
    host.destroyed.insert(&doomed);
    workA->TrySetResult(9);
    workB->TrySetResult();
    host.Frames(3);
    EXPECT_EQ(kept.GetResult(), 9);
    EXPECT_EQ(dropped.Status(), ErrandStatus::Canceled);
    EXPECT_EQ(Message(ErrorOf(faulted)), "failed");
    EXPECT_EQ(canceled.Status(), ErrandStatus::Canceled);
}

TEST_F(ErrandUtilityTest, ToDependRefusesAMissingOrDestroyedDependency) {
    int gone = 0;
    host.destroyed.insert(&gone);
    // The casts give both list entries one type, without which the loop could not deduce its list.
    // A null pointer and a destroyed owner must produce the same error, thrown directly by the
    // call.
    for (const void* dependency :
         {static_cast<const void*>(nullptr), static_cast<const void*>(&gone)}) {
        try {
            ErrandUtility::ToDepend(Errand::NextFrame(), dependency);
            ADD_FAILURE();
        } catch (const ArgumentNullException& e) {
            EXPECT_STREQ(e.what(), "Dependency object cannot be null");
            EXPECT_EQ(e.ParamName(), "dependency");
        }
    }
}

TEST(ErrandUtilityFormatTest, NumbersUseTheShortestForm) {
    EXPECT_EQ(ErrandUtility::FormatNumber(2.0f), "2");
    EXPECT_EQ(ErrandUtility::FormatNumber(0.5f), "0.5");
    // 0.1 has no exact float value, so printing more digits than a float needs would show the
    // rounding error instead of "0.1".
    EXPECT_EQ(ErrandUtility::FormatNumber(0.1f), "0.1");
    EXPECT_EQ(ErrandUtility::FormatNumber(1.25f), "1.25");
}

}  // namespace
}  // namespace errand_test

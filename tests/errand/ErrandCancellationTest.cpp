// Token source, tokens and registrations: exactly-once callbacks and disposal.
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <stdexcept>
#include <thread>
#include <vector>

#include "errand/ArgumentNullException.h"
#include "errand/ErrandCancellationRegistration.h"
#include "errand/ErrandCancellationToken.h"
#include "errand/ErrandCancellationTokenSource.h"
#include "errand/ObjectDisposedException.h"
#include "errand/OperationCanceledException.h"

namespace errand_test {
namespace {

using namespace CORVID::Tasks;

// Checks that a cancellation runs its callbacks once and in order, and what disposal does to that.
// Callbacks are registered on a source, directly or through its token, and then Cancel is called
// and counters captured by reference are read. Cancel runs the callbacks before it returns, so the
// tests on one thread can check at once. The last test calls Cancel from several threads together.
TEST(ErrandCancellationTest, CallbacksRunOnceInOrderAndAThrowDoesNotStopTheRest) {
    ErrandCancellationTokenSource source;
    std::vector<int> calls;
    source.Register(Action([&] { calls.push_back(1); }));
    // Registering through the token uses the same list as the source, so this callback takes its
    // place between the other two.
    source.Token().Register(Action([&] {
        calls.push_back(2);
        throw std::runtime_error("callback failed");
    }));
    source.Register(Action([&] { calls.push_back(3); }));
    EXPECT_NO_THROW(source.Cancel());
    // The source is already canceled, so this call must neither throw nor run the callbacks again;
    // `calls` would otherwise hold six entries.
    EXPECT_NO_THROW(source.Cancel());
    EXPECT_EQ(calls, (std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(source.Token().IsCancellationRequested());
    EXPECT_THROW(source.Token().ThrowIfCancellationRequested(), OperationCanceledException);
}

TEST(ErrandCancellationTest, RegisterAfterCancelRunsInsideTheCall) {
    ErrandCancellationTokenSource source;
    source.Cancel();
    int calls = 0;
    source.Register(Action([&] { ++calls; }));
    // Nothing runs between Register and this check, so the callback was called before Register
    // returned.
    EXPECT_EQ(calls, 1);
    source.Cancel();
    EXPECT_EQ(calls, 1);
}

TEST(ErrandCancellationTest, DisposedRegistrationIsNotCalled) {
    ErrandCancellationTokenSource source;
    int first = 0, second = 0;
    auto registration = source.Register(Action([&] { ++first; }));
    source.Register(Action([&] { ++second; }));
    registration.Dispose();
    // Disposing twice is allowed, and it must not remove the other callback, which still has to
    // run.
    registration.Dispose();
    source.Cancel();
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
}

TEST(ErrandCancellationTest, CallbackUnregisteringAnotherDuringCancelCannotStopIt) {
    ErrandCancellationTokenSource source;
    int later = 0;
    // Kept in a variable because Unregister finds a callback by the Action itself, so the same one
    // has to be passed both times.
    Action laterCallback([&] { ++later; });
    // Registered first, so it runs before laterCallback and tries to remove it while the
    // cancellation is under way.
    source.Register(Action([&] { source.Unregister(laterCallback); }));
    source.Register(laterCallback);
    source.Cancel();
    EXPECT_EQ(later, 1);
}

TEST(ErrandCancellationTest, DisposedSourceRefusesEveryCheckedOperation) {
    ErrandCancellationTokenSource source;
    // Taken before Dispose, to show that a token already handed out fails too once its source is
    // gone.
    ErrandCancellationToken token = source.Token();
    int calls = 0;
    source.Register(Action([&] { ++calls; }));
    source.Dispose();
    source.Dispose();
    const std::vector<std::function<void()>> operations = {
        [&] { (void)token.IsCancellationRequested(); },
        [&] { token.ThrowIfCancellationRequested(); },
        [&] { source.Cancel(); },
        [&] { source.Register(Action([] {})); },
    };
    for (const auto& operation : operations) {
        try {
            operation();
            ADD_FAILURE() << "expected an object-disposed error";
        } catch (const ObjectDisposedException& e) {
            // The error names the source even when the call was made on the token.
            EXPECT_EQ(e.ObjectName(), "ErrandCancellationTokenSource");
        }
    }
    // Unregister is the exception: it stays callable after Dispose, so late clean-up code does not
    // fail.
    EXPECT_NO_THROW(source.Unregister(Action([] {})));
    EXPECT_EQ(calls, 0);
}

TEST(ErrandCancellationTest, NullCallbackIsAnArgumentError) {
    ErrandCancellationTokenSource source;
    try {
        source.Register(Action());
        ADD_FAILURE();
    } catch (const ArgumentNullException& e) {
        EXPECT_EQ(e.ParamName(), "callback");
    }
}

TEST(ErrandCancellationTest, TokenWithoutSourceIsNeverCanceled) {
    ErrandCancellationToken none = ErrandCancellationToken::None();
    int calls = 0;
    // A registration still comes back and can be disposed of, so callers need no special case for
    // a token without a source.
    auto registration = none.Register(Action([&] { ++calls; }));
    registration.Dispose();
    EXPECT_FALSE(none.CanBeCanceled());
    EXPECT_FALSE(none.IsCancellationRequested());
    EXPECT_NO_THROW(none.ThrowIfCancellationRequested());
    EXPECT_EQ(calls, 0);
}

TEST(ErrandCancellationTest, ConcurrentCancelsRunEachCallbackOnce) {
    // Whether the threads really meet inside Cancel depends on timing, so the race is tried many
    // times.
    for (int round = 0; round < 50; ++round) {
        ErrandCancellationTokenSource source;
        // Atomic because the callbacks may run on whichever thread gets to cancel first.
        std::atomic<int> calls{0};
        for (int i = 0; i < 8; ++i) source.Register(Action([&] { ++calls; }));
        std::vector<std::thread> threads;
        for (int t = 0; t < 4; ++t) threads.emplace_back([&] { source.Cancel(); });
        // Joining comes first, so the count is read after every Cancel call has returned.
        for (auto& thread : threads) thread.join();
        EXPECT_EQ(calls.load(), 8);
    }
}

}  // namespace
}  // namespace errand_test

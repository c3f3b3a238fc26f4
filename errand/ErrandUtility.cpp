// Time-outs, retries, sequences and the non-generic cancellation and lifetime forms.
#include "errand/ErrandUtility.h"

#include <charconv>

#include "errand/AggregateException.h"
#include "errand/TimeoutException.h"

namespace CORVID::Tasks {

// Combines Errands in two ways. Time-outs, retries and sequences are coroutines that await their
// inputs, so failures inside them end up in the returned handle. Cancellation and lifetime binding
// are plain functions that return a new source's handle and queue a watcher on the scheduler to
// complete it from the task's outcome.
std::string ErrandUtility::FormatNumber(float value) {
    char buffer[32];
    auto [end, error] = std::to_chars(buffer, buffer + sizeof(buffer), value);
    if (error != std::errc()) return std::to_string(value);
    // to_chars writes no terminating null, so the string is built from the range.
    return std::string(buffer, end);
}

ErrandOf<bool> ErrandUtility::WithTimeout(Errand task, float timeoutSeconds) {
    CheckValid(task.IsValid());
    Errand timer = Errand::Delay(timeoutSeconds);
    std::vector<Errand> race;  // (g++ 12 cannot take a braced list inside a coroutine)
    race.push_back(task);
    race.push_back(timer);
    Errand winner = co_await Errand::WhenAny(std::move(race));
    if (winner == timer) co_return false;
    // The task has already won the race; awaiting it again rethrows its error, if any, instead of
    // reporting true.
    co_await task;
    co_return true;
}

Errand ErrandUtility::WithRetry(std::function<Errand()> taskFactory, int maxAttempts,
                                float delayBetweenAttempts) {
    if (!taskFactory) throw ArgumentNullException("taskFactory");
    int attempt = 0;
    std::exception_ptr lastError;
    while (attempt < maxAttempts) {
        bool succeeded = false;
        try {
            // Waits only between attempts: 3 attempts with a delay of 0.5 wait 1 second in total.
            if (attempt > 0) co_await Errand::Delay(delayBetweenAttempts);
            co_await taskFactory();
            succeeded = true;
        } catch (...) {
            lastError = std::current_exception();
            ++attempt;
        }
        if (succeeded) co_return;
    }
    std::vector<std::exception_ptr> inner;
    // With maxAttempts of 0 or less the loop never runs, and the exception carries no inner error.
    if (lastError) inner.push_back(lastError);
    throw AggregateException("Task failed after " + std::to_string(maxAttempts) + " attempts",
                             std::move(inner));
}

namespace {

// Takes the factory by value so that the coroutine frame owns its copy across suspensions.
Errand TimedAttempt(std::function<Errand()> taskFactory, float timeoutSeconds) {
    bool finished = co_await ErrandUtility::WithTimeout(taskFactory(), timeoutSeconds);
    if (!finished) {
        throw TimeoutException("Task timed out after " +
                               ErrandUtility::FormatNumber(timeoutSeconds) + " seconds");
    }
}

}  // namespace

Errand ErrandUtility::WithTimeoutAndRetry(std::function<Errand()> taskFactory, float timeoutSeconds,
                                          int maxAttempts, float delayBetweenAttempts) {
    // Not a coroutine, so a null factory is returned as a faulted handle rather than thrown.
    if (!taskFactory) return Errand::FromException(ArgumentNullException("taskFactory"));
    return WithRetry([taskFactory = std::move(taskFactory),
                      timeoutSeconds] { return TimedAttempt(taskFactory, timeoutSeconds); },
                     maxAttempts, delayBetweenAttempts);
}

// The vector lives in the coroutine frame, which keeps the factory reference valid while a step is
// suspended.
Errand ErrandUtility::InSequence(std::vector<std::function<Errand()>> taskFactories) {
    for (const auto& factory : taskFactories) {
        if (!factory) continue;
        co_await factory();
    }
}

Errand ErrandUtility::WithCancellation(Errand task, ErrandCancellationToken cancellationToken) {
    CheckValid(task.IsValid());
    if (!cancellationToken.CanBeCanceled()) return task;
    if (cancellationToken.IsCancellationRequested()) return Errand::Break();
    auto source = MakeErrandRef<ErrandCompletionSource>();
    // This callback and the watcher compete to complete the source; the Try calls let the first
    // one win.
    auto registration = cancellationToken.Register(Action([source] { source->TrySetCanceled(); }));
    ErrandScheduler::Schedule(
        Action([task, source, registration] { WatchForCancellation(task, source, registration); }));
    return source->Task();
}

Errand ErrandUtility::ToDepend(Errand task, const void* dependency) {
    CheckDependency(dependency);
    auto source = MakeErrandRef<ErrandCompletionSource>();
    // The watcher asks about the dependency only once the task has ended, so destroying it midway
    // does not end the handle early.
    ErrandScheduler::Schedule(
        Action([task, source, dependency] { WatchDependency(task, source, dependency); }));
    return source->Task();
}

}  // namespace CORVID::Tasks

// Operations that build Errands out of others: time-outs, retries, sequences,
// cancellation and lifetime binding. Routines report failures through their result;
// plain functions check their arguments and throw at the call.
#pragma once

#include <exception>
#include <functional>
#include <string>
#include <vector>

#include "errand/ArgumentException.h"
#include "errand/ArgumentNullException.h"
#include "errand/Errand.h"
#include "errand/ErrandCancellationRegistration.h"
#include "errand/ErrandCancellationToken.h"
#include "errand/ErrandHost.h"
#include "errand/ErrandScheduler.h"
#include "errand/OperationCanceledException.h"

namespace CORVID::Tasks {

class ErrandUtility {
public:
    static Errand Seconds(float seconds) { return Errand::Delay(seconds); }
    static Errand Ms(float milliseconds) { return Errand::Delay(milliseconds / 1000.0f); }
    static Errand Minutes(float minutes) { return Errand::Delay(minutes * 60.0f); }

    /// True when `task` finished before `timeoutSeconds` of game time, false otherwise.
    static ErrandOf<bool> WithTimeout(Errand task, float timeoutSeconds);
    /// Up to `maxAttempts` runs of `taskFactory()`, `delayBetweenAttempts` seconds apart;
    /// then an AggregateException "Task failed after {n} attempts" holding the last error.
    static Errand WithRetry(std::function<Errand()> taskFactory, int maxAttempts,
                            float delayBetweenAttempts);
    /// WithRetry where an attempt that outlasts `timeoutSeconds` fails with a
    /// TimeoutException "Task timed out after {s} seconds".
    static Errand WithTimeoutAndRetry(std::function<Errand()> taskFactory, float timeoutSeconds,
                                      int maxAttempts, float delayBetweenAttempts);
    /// Runs the factories one after another; the first error stops the walk.
    static Errand InSequence(std::vector<std::function<Errand()>> taskFactories);

    /// A handle that ends Canceled when `cancellationToken` is cancelled first.
    static Errand WithCancellation(Errand task, ErrandCancellationToken cancellationToken);
    template <class T>
    static ErrandOf<T> WithCancellation(ErrandOf<T> task,
                                        ErrandCancellationToken cancellationToken);

    /// A handle that ends Canceled instead of succeeding when `dependency` (a scene object
    /// as the host identifies it) was destroyed before `task` finished.
    static Errand ToDepend(Errand task, const void* dependency);
    template <class T>
    static ErrandOf<T> ToDepend(ErrandOf<T> task, const void* dependency);

    /// A float in the shortest form that reads back the same ("2", "0.5", "1.25").
    static std::string FormatNumber(float value);

private:
    static void CheckValid(bool valid) {
        if (!valid) throw ArgumentException("Task is not valid", "task");
    }
    static void CheckDependency(const void* dependency) {
        if (!dependency || ErrandHost::Get().IsOwnerDestroyed(dependency)) {
            throw ArgumentNullException("dependency", "Dependency object cannot be null");
        }
    }

    template <class Task, class Source>
    static Errand WatchForCancellation(Task task, ErrandRef<Source> source,
                                       ErrandCancellationRegistration registration);
    template <class Task, class Source>
    static Errand WatchDependency(Task task, ErrandRef<Source> source, const void* dependency);
};

// The watcher of WithCancellation: passes the task's outcome on unless cancellation came
// first, and always unregisters the cancel callback.
template <class Task, class Source>
Errand ErrandUtility::WatchForCancellation(Task task, ErrandRef<Source> source,
                                           ErrandCancellationRegistration registration) {
    std::exception_ptr error;
    try {
        if constexpr (std::is_same_v<Task, Errand>) {
            co_await task;
            source->TrySetResult();
        } else {
            source->TrySetResult(co_await task);
        }
    } catch (...) {
        error = std::current_exception();
    }
    if (error) source->TrySetException(error);
    registration.Dispose();
}

template <class Task, class Source>
Errand ErrandUtility::WatchDependency(Task task, ErrandRef<Source> source, const void* dependency) {
    std::exception_ptr error;
    bool canceled = false;
    try {
        if constexpr (std::is_same_v<Task, Errand>) {
            co_await task;
        } else {
            auto value = co_await task;
            if (!ErrandHost::Get().IsOwnerDestroyed(dependency)) {
                source->TrySetResult(std::move(value));
                co_return;
            }
        }
    } catch (const OperationCanceledException&) {
        canceled = true;
    } catch (...) {
        error = std::current_exception();
    }
    if (error) {
        source->TrySetException(error);
    } else if (canceled || ErrandHost::Get().IsOwnerDestroyed(dependency)) {
        source->TrySetCanceled();
    } else {
        if constexpr (std::is_same_v<Task, Errand>) source->TrySetResult();
    }
}

template <class T>
ErrandOf<T> ErrandUtility::WithCancellation(ErrandOf<T> task,
                                            ErrandCancellationToken cancellationToken) {
    CheckValid(task.IsValid());
    if (!cancellationToken.CanBeCanceled()) return task;
    if (cancellationToken.IsCancellationRequested()) return ErrandOf<T>::Break();
    auto source = MakeErrandRef<ErrandCompletionSourceOf<T>>();
    auto registration = cancellationToken.Register(Action([source] { source->TrySetCanceled(); }));
    ErrandScheduler::Schedule(
        Action([task, source, registration] { WatchForCancellation(task, source, registration); }));
    return source->Task();
}

template <class T>
ErrandOf<T> ErrandUtility::ToDepend(ErrandOf<T> task, const void* dependency) {
    CheckDependency(dependency);
    auto source = MakeErrandRef<ErrandCompletionSourceOf<T>>();
    ErrandScheduler::Schedule(
        Action([task, source, dependency] { WatchDependency(task, source, dependency); }));
    return source->Task();
}

}  // namespace CORVID::Tasks

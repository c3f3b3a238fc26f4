// Exactly-once cancellation: callbacks leave the list under the lock before any runs.
#include "errand/ErrandCancellationTokenSource.h"

#include <algorithm>
#include <utility>

#include "errand/ArgumentNullException.h"
#include "errand/ErrandCancellationRegistration.h"
#include "errand/ErrandCancellationToken.h"
#include "errand/ObjectDisposedException.h"

namespace CORVID::Tasks {

// Implements one-shot cancellation over a reference-counted Shared state. The mutex guards both
// the flag and the callback list, so a Register racing with Cancel either gets into the list that
// Cancel takes or sees the flag and runs its callback itself. Dispose drops stored callbacks
// without running them, after which Cancel, Register and the query throw.
ErrandCancellationTokenSource::ErrandCancellationTokenSource() : shared(MakeErrandRef<Shared>()) {}

ErrandCancellationToken ErrandCancellationTokenSource::Token() const {
    return ErrandCancellationToken(shared);
}

ErrandCancellationRegistration ErrandCancellationTokenSource::Register(Action callback) {
    return shared->Register(std::move(callback));
}

void ErrandCancellationTokenSource::Shared::ThrowIfDisposed() const {
    if (disposed.load(std::memory_order_acquire)) {
        throw ObjectDisposedException("ErrandCancellationTokenSource");
    }
}

bool ErrandCancellationTokenSource::Shared::IsCancellationRequested() {
    ThrowIfDisposed();
    std::lock_guard<std::mutex> guard(lockObject);
    return cancellationRequested;
}

void ErrandCancellationTokenSource::Shared::Cancel() {
    ThrowIfDisposed();
    std::vector<Action> callbacks;
    {
        std::lock_guard<std::mutex> guard(lockObject);
        // A second caller returns here even while the first is still running the callbacks.
        if (cancellationRequested) return;
        cancellationRequested = true;
        callbacks.swap(registeredCallbacks);
    }
    // Running unlocked lets a callback call Register or Unregister without deadlocking on the
    // mutex. Unregister no longer finds these callbacks, so it cannot stop one from here on.
    for (const Action& callback : callbacks) {
        try {
            callback();
        } catch (...) {
            // One failing callback must not keep the others from running.
        }
    }
}

ErrandCancellationRegistration ErrandCancellationTokenSource::Shared::Register(Action callback) {
    ThrowIfDisposed();
    if (!callback) throw ArgumentNullException("callback");
    bool runNow;
    {
        std::lock_guard<std::mutex> guard(lockObject);
        runNow = cancellationRequested;
        if (!runNow) registeredCallbacks.push_back(callback);
    }
    // Unlike in Cancel, an exception from the callback reaches the caller here.
    if (runNow) callback();
    return ErrandCancellationRegistration(ErrandRef<Shared>(this), std::move(callback));
}

void ErrandCancellationTokenSource::Shared::Unregister(const Action& callback) {
    if (!callback || disposed.load(std::memory_order_acquire)) return;
    std::lock_guard<std::mutex> guard(lockObject);
    // Removes one match only: a callback registered twice needs two calls.
    auto found = std::find(registeredCallbacks.begin(), registeredCallbacks.end(), callback);
    if (found != registeredCallbacks.end()) registeredCallbacks.erase(found);
}

void ErrandCancellationTokenSource::Shared::Dispose() {
    if (disposed.exchange(true, std::memory_order_acq_rel)) return;
    // Declared before the guard so that it is destroyed after the unlock; the dropped actions
    // release what they hold outside the lock.
    std::vector<Action> dropped;
    std::lock_guard<std::mutex> guard(lockObject);
    dropped.swap(registeredCallbacks);
}

}  // namespace CORVID::Tasks

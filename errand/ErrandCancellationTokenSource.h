// A cancellation that can be requested once; its tokens are handed to the operations
// that should stop, and its callbacks run exactly once when it is requested.
#pragma once

#include <atomic>
#include <mutex>
#include <vector>

#include "errand/Action.h"
#include "errand/ErrandRef.h"

namespace CORVID::Tasks {

class ErrandCancellationToken;
class ErrandCancellationRegistration;

/// A handle over shared state: tokens and registrations keep that state alive, so they
/// may outlive this object. Destroying the handle does not dispose the state.
class ErrandCancellationTokenSource {
public:
    /// The shared state; tokens and registrations refer to it.
    class Shared final : public ErrandRefCounted {
    public:
        bool IsCancellationRequested();
        void Cancel();
        ErrandCancellationRegistration Register(Action callback);
        void Unregister(const Action& callback);
        void Dispose();
        /// Throws ObjectDisposedException("ErrandCancellationTokenSource") once disposed.
        void ThrowIfDisposed() const;

    private:
        std::atomic<bool> disposed{false};
        bool cancellationRequested = false;
        std::vector<Action> registeredCallbacks;
        std::mutex lockObject;
    };

    ErrandCancellationTokenSource();
    ErrandCancellationTokenSource(const ErrandCancellationTokenSource&) = delete;
    ErrandCancellationTokenSource& operator=(const ErrandCancellationTokenSource&) = delete;
    ErrandCancellationTokenSource(ErrandCancellationTokenSource&&) noexcept = default;
    ErrandCancellationTokenSource& operator=(ErrandCancellationTokenSource&&) noexcept = default;
    ~ErrandCancellationTokenSource() = default;

    ErrandCancellationToken Token() const;
    bool IsCancellationRequested() { return shared->IsCancellationRequested(); }
    /// Runs every registered callback once, in registration order, outside the lock; a
    /// callback's exception is dropped and the rest still run. A second call does nothing.
    void Cancel() { shared->Cancel(); }
    /// Stores `callback` for Cancel(), or runs it at once (on this thread) if cancellation
    /// was requested already. Null: ArgumentNullException("callback").
    ErrandCancellationRegistration Register(Action callback);
    void Unregister(const Action& callback) { shared->Unregister(callback); }
    void Dispose() { shared->Dispose(); }

private:
    ErrandRef<Shared> shared;
};

}  // namespace CORVID::Tasks

// The source behind ErrandOf<T>. Unlike the non-generic source it stores a result,
// uses no wrapper pool, and runs a continuation registered after completion at once.
#pragma once

#include <cstdint>
#include <exception>
#include <string>
#include <utility>

#include "errand/Action.h"
#include "errand/Errand.h"
#include "errand/ErrandOf.h"
#include "errand/ErrandScheduler.h"
#include "errand/IErrandSourceOf.h"
#include "errand/RoutineFrame.h"
#include "errand/InvalidOperationException.h"

namespace CORVID::Tasks {

// Completes an ErrandOf<T> once, with a value, an exception or cancellation, and passes its single
// stored continuation to the scheduler. Task stamps the handle with the current version; calls
// made through the handle bring that number back to CheckToken, so a handle from before a Reset is
// rejected. No lock guards the fields, so calls on one source must not overlap.
template <class T>
class ErrandCompletionSourceOf final : public IErrandSourceOf<T> {
public:
    ErrandOf<T> Task() { return ErrandOf<T>(ErrandRef<IErrandSourceOf<T>>(this), version); }

    ErrandStatus GetStatus(std::int16_t token) override {
        CheckToken(token);
        return status;
    }
    // Never waits: a Pending or Canceled source throws InvalidOperationException naming the
    // status. A success returns a copy, so the result can be read again until Reset.
    T GetTypedResult(std::int16_t token) override {
        CheckToken(token);
        if (status == ErrandStatus::Succeeded) return result;
        if (status == ErrandStatus::Faulted && exception) std::rethrow_exception(exception);
        throw InvalidOperationException(
            "Task is in " + std::string(ErrandStatusExtensions::ToString(status)) + " state");
    }
    void GetResult(std::int16_t token) override { (void)GetTypedResult(token); }

    void OnCompleted(ErrandContinuation callback, ErrandState state, std::int16_t token) override {
        CheckToken(token);
        if (ErrandStatusExtensions::IsCompleted(status)) {
            // `state` is this call's own parameter, so its keep-alive reference lasts until the
            // callback returns.
            callback(state.value);
            return;
        }
        // There is one slot: registering again while Pending replaces the earlier continuation.
        continuation = callback;
        continuationState = std::move(state);
    }

    bool TrySetResult(T value) {
        if (status != ErrandStatus::Pending) return false;
        // The value is stored before the status changes, so if T's assignment throws, the source
        // stays Pending and can still be completed.
        result = std::move(value);
        status = ErrandStatus::Succeeded;
        TriggerContinuation();
        return true;
    }
    bool TrySetException(std::exception_ptr error) {
        if (status != ErrandStatus::Pending) return false;
        status = ErrandStatus::Faulted;
        exception = std::move(error);
        TriggerContinuation();
        return true;
    }
    bool TrySetCanceled() {
        if (status != ErrandStatus::Pending) return false;
        status = ErrandStatus::Canceled;
        TriggerContinuation();
        return true;
    }
    bool TrySetCanceled(std::int16_t token) override {
        CheckToken(token);
        return TrySetCanceled();
    }
    void Reset() {
        status = ErrandStatus::Pending;
        exception = nullptr;
        continuation = nullptr;
        continuationState = {};
        result = T{};
        // Unsigned arithmetic avoids signed overflow: 32767 becomes 32768, which converts to
        // -32768, and -1 goes through 65535 to 0.
        version = static_cast<std::int16_t>(static_cast<std::uint16_t>(version) + 1u);
    }

    ErrandStatus Status() const noexcept { return status; }
    std::int16_t Version() const noexcept { return version; }

    /// This source will never complete: destroys the frame of a routine awaiting it.
    void FreeAwaitingRoutine() {
        if (status != ErrandStatus::Pending) return;
        // The slot is emptied first, so a later completion cannot schedule a routine whose frame
        // is gone.
        ErrandContinuation callback = std::exchange(continuation, nullptr);
        ErrandState state = std::exchange(continuationState, {});
        RoutineFrame::FreeIfOwned(callback, state.value);
    }

private:
    void CheckToken(std::int16_t token) const {
        if (token != version) throw InvalidOperationException("Invalid task token");
    }
    // The continuation is queued, never run inside the completing call.
    void TriggerContinuation() {
        if (!continuation) return;
        ErrandContinuation callback = std::exchange(continuation, nullptr);
        ErrandState state = std::exchange(continuationState, {});
        // The keep-alive reference moves into the queued action along with the raw state pointer
        // it accompanies.
        ErrandScheduler::Schedule(Action(callback, state.value, std::move(state.keepAlive)));
    }

    ErrandContinuation continuation = nullptr;
    ErrandState continuationState;
    ErrandStatus status = ErrandStatus::Pending;
    std::exception_ptr exception;
    T result{};
    std::int16_t version = 0;
};

template <class T>
ErrandOf<T> ErrandOf<T>::Break() {
    // The source is canceled before anyone can register on it, so awaiting the handle does not
    // suspend and GetTypedResult throws. The returned handle keeps the source alive.
    auto source = MakeErrandRef<ErrandCompletionSourceOf<T>>();
    source->TrySetCanceled();
    return source->Task();
}

// Gives the caller the source itself, to complete by hand; its Task() makes the handle to pass on.
template <class T>
auto Errand::CreateManualTask() {
    return MakeErrandRef<ErrandCompletionSourceOf<T>>();
}

}  // namespace CORVID::Tasks

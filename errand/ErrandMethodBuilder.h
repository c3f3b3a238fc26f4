// Lets a coroutine declared to return Errand be written with co_await: the coroutine's
// first step runs inside the call and its end completes the returned handle.
#pragma once

#include <coroutine>
#include <exception>

#include "errand/Errand.h"

namespace CORVID::Tasks {

class ErrandMethodBuilder {
public:
    static ErrandMethodBuilder Create() { return ErrandMethodBuilder(); }

    Errand Task() const { return Errand(tcs, tcs->Version()); }
    void SetResult() {
        if (tcs->Status() == ErrandStatus::Pending) tcs->TrySetResult();
    }
    void SetException(std::exception_ptr error) { tcs->TrySetException(std::move(error)); }

    ErrandMethodBuilder() = default;
    ErrandMethodBuilder(const ErrandMethodBuilder& other) : tcs(other.tcs) {}
    ErrandMethodBuilder& operator=(const ErrandMethodBuilder&) = delete;
    // A routine's frame destroyed before its end (its continuation dropped at a reset)
    // can never complete its handle: whatever awaits that handle goes with it.
    ~ErrandMethodBuilder() {
        if (inFrame && tcs) tcs->FreeAwaitingRoutine();
    }

    // Coroutine hooks: start at once (Start), never keep the frame after the end.
    Errand get_return_object() {
        inFrame = true;
        return tcs->TaskOfNewSource();  // the routine's own source, made with its frame
    }
    std::suspend_never initial_suspend() const noexcept { return {}; }
    std::suspend_never final_suspend() const noexcept { return {}; }
    void return_void() { SetResult(); }
    void unhandled_exception() { SetException(std::current_exception()); }

    ErrandRef<ErrandCompletionSource> tcs = MakeErrandRef<ErrandCompletionSource>();

private:
    bool inFrame = false;  // the promise of a running routine, not a copy
};

}  // namespace CORVID::Tasks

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

    // Coroutine hooks: start at once (Start), never keep the frame after the end.
    Errand get_return_object() const { return Task(); }
    std::suspend_never initial_suspend() const noexcept { return {}; }
    std::suspend_never final_suspend() const noexcept { return {}; }
    void return_void() { SetResult(); }
    void unhandled_exception() { SetException(std::current_exception()); }

    ErrandRef<ErrandCompletionSource> tcs = MakeErrandRef<ErrandCompletionSource>();
};

}  // namespace CORVID::Tasks

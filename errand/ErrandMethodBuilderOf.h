// Lets a coroutine declared to return ErrandOf<T> be written with co_await/co_return.
#pragma once

#include <coroutine>
#include <exception>

#include "errand/ErrandCompletionSourceOf.h"
#include "errand/ErrandOf.h"

namespace CORVID::Tasks {

template <class T>
class ErrandMethodBuilderOf {
public:
    static ErrandMethodBuilderOf Create() { return ErrandMethodBuilderOf(); }

    ErrandOf<T> Task() const { return tcs->Task(); }
    void SetResult(T result) { tcs->TrySetResult(std::move(result)); }
    void SetException(std::exception_ptr error) { tcs->TrySetException(std::move(error)); }

    ErrandMethodBuilderOf() = default;
    ErrandMethodBuilderOf(const ErrandMethodBuilderOf& other) : tcs(other.tcs) {}
    ErrandMethodBuilderOf& operator=(const ErrandMethodBuilderOf&) = delete;
    // See ErrandMethodBuilder: a frame destroyed before its end takes its awaiter along.
    ~ErrandMethodBuilderOf() {
        if (inFrame && tcs) tcs->FreeAwaitingRoutine();
    }

    ErrandOf<T> get_return_object() {
        inFrame = true;
        return Task();
    }
    std::suspend_never initial_suspend() const noexcept { return {}; }
    std::suspend_never final_suspend() const noexcept { return {}; }
    template <class U>
    void return_value(U&& value) {
        SetResult(T(std::forward<U>(value)));
    }
    void unhandled_exception() { SetException(std::current_exception()); }

    ErrandRef<ErrandCompletionSourceOf<T>> tcs = MakeErrandRef<ErrandCompletionSourceOf<T>>();

private:
    bool inFrame = false;  // the promise of a running routine, not a copy
};

}  // namespace CORVID::Tasks

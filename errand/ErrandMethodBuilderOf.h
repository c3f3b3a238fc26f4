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

    ErrandOf<T> get_return_object() const { return Task(); }
    std::suspend_never initial_suspend() const noexcept { return {}; }
    std::suspend_never final_suspend() const noexcept { return {}; }
    template <class U>
    void return_value(U&& value) {
        SetResult(T(std::forward<U>(value)));
    }
    void unhandled_exception() { SetException(std::current_exception()); }

    ErrandRef<ErrandCompletionSourceOf<T>> tcs = MakeErrandRef<ErrandCompletionSourceOf<T>>();
};

}  // namespace CORVID::Tasks

// What `co_await` uses on an ErrandOf<T>; the await yields the T.
#pragma once

#include <coroutine>

#include "errand/ErrandAwaiter.h"
#include "errand/ErrandOf.h"

namespace CORVID::Tasks {

// Adapts an ErrandOf<T> to the coroutine protocol: a completed task is read without suspending,
// otherwise the routine becomes the source's continuation and reads the result, or gets its
// exception, when resumed.
template <class T>
class ErrandAwaiterOf {
public:
    explicit ErrandAwaiterOf(ErrandOf<T> task) noexcept : task(std::move(task)) {}

    bool IsCompleted() const { return task.IsCompleted(); }
    T GetResult() const { return task.GetResult(); }
    void OnCompleted(Action continuation) const { task.OnCompleted(std::move(continuation)); }

    bool await_ready() const { return task.IsCompleted(); }
    template <class Promise>
    void await_suspend(std::coroutine_handle<Promise> routine) const {
        // The frame address is the whole state; the empty second member means no keep-alive
        // reference.
        task.OnCompleted(RoutineFrame::ResumeFor(routine), ErrandState{routine.address(), {}});
    }
    T await_resume() const { return task.GetResult(); }

    ErrandOf<T> task;
};

}  // namespace CORVID::Tasks

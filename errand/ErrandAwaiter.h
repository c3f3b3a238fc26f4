// What `co_await errand` uses: follows the awaiting protocol over an Errand.
#pragma once

#include <coroutine>
#include <utility>

#include "errand/Errand.h"
#include "errand/RoutineFrame.h"

namespace CORVID::Tasks {

class ErrandAwaiter {
public:
    explicit ErrandAwaiter(Errand task) noexcept : task(std::move(task)) {}

    bool IsCompleted() const { return task.IsCompleted(); }
    void GetResult() const { task.GetResult(); }
    void OnCompleted(Action continuation) const { task.OnCompleted(std::move(continuation)); }

    // A completed handle continues synchronously; otherwise the routine's next step is
    // registered and arrives later through the main-thread queue.
    bool await_ready() const { return task.IsCompleted(); }
    template <class Promise>
    void await_suspend(std::coroutine_handle<Promise> routine) const {
        task.OnCompleted(RoutineFrame::ResumeFor(routine), ErrandState{routine.address(), {}});
    }
    void await_resume() const { task.GetResult(); }

    Errand task;
};

inline ErrandAwaiter Errand::GetAwaiter() const noexcept {
    return ErrandAwaiter(*this);
}
inline ErrandAwaiter Errand::operator co_await() const& noexcept {
    return ErrandAwaiter(*this);
}
inline ErrandAwaiter Errand::operator co_await() && noexcept {
    return ErrandAwaiter(std::move(*this));
}

}  // namespace CORVID::Tasks

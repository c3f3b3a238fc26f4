/*
 * Adapts routines, wait instructions and background operations to awaitable errands. A routine is
 * moved into a shared stepper: a step runs it to its next yield and picks the errand matching that
 * wait, then a watcher coroutine awaits the errand and takes the next step. The loop ends when the
 * routine finishes or something throws, which settles the completion source behind the caller's
 * errand. The queued closures and watchers that will continue the stepper are its only owners.
 */
#include "engine/objects/ErrandRoutines.h"

#include "errand/Action.h"
#include "errand/ArgumentNullException.h"
#include "errand/ErrandCompletionSource.h"
#include "errand/ErrandScheduler.h"

namespace engine {

namespace {

using CORVID::Tasks::Action;
using CORVID::Tasks::Errand;
using CORVID::Tasks::ErrandCompletionSource;
using CORVID::Tasks::ErrandRef;
using CORVID::Tasks::ErrandScheduler;

/// One converted routine. Every step runs from the main-thread queue; a wait is a watcher
/// errand, itself started from the queue, that runs the next step when the wait ends.
class RoutineStepper : public std::enable_shared_from_this<RoutineStepper> {
public:
    RoutineStepper(Routine r, ErrandRef<ErrandCompletionSource> s)
        : routine_(std::move(r)), source_(std::move(s)) {}

    void ScheduleStep() {
        // The queued closure holds a strong reference, which keeps the stepper alive once ToErrand
        // has returned.
        auto self = shared_from_this();
        ErrandScheduler::Schedule(Action([self] { self->Step(); }));
    }

private:
    void Step() {
        bool suspended = false;
        try {
            suspended = routine_.MoveNext();
        } catch (...) {
            source_->TrySetException(std::current_exception());
            return;
        }
        if (!suspended) {
            source_->TrySetResult();
            return;
        }
        const YieldInstruction* yielded = routine_.CurrentInstruction();
        switch (routine_.CurrentKind()) {
            case YieldKind::Seconds:
                // The number is copied out now, so the deferred closure does not read the
                // instruction later.
                return After([s = static_cast<const WaitForSeconds*>(yielded)->seconds] {
                    return Errand::Delay(s);
                });
            case YieldKind::Realtime:
                return After([s = static_cast<const WaitForSecondsRealtime*>(yielded)->seconds] {
                    return Errand::DelayRealtime(s);
                });
            case YieldKind::FixedUpdate: return After([] { return Errand::WaitForFixedUpdate(); });
            case YieldKind::EndOfFrame: return After([] { return Errand::NextFrame(); });
            case YieldKind::Until: {
                auto predicate = static_cast<const WaitUntil*>(yielded)->predicate;
                // An empty predicate counts as no wait, and the routine goes on at its next queued
                // step.
                if (!predicate) return ScheduleStep();
                return After([predicate] { return Errand::WaitUntil(predicate); });
            }
            case YieldKind::While: {
                auto predicate = static_cast<const WaitWhile*>(yielded)->predicate;
                if (!predicate) return ScheduleStep();
                return After([predicate] { return Errand::WaitWhile(predicate); });
            }
            case YieldKind::Custom: {
                // The routine keeps its instruction alive until the next step.
                auto* custom = const_cast<CustomYieldInstruction*>(
                    static_cast<const CustomYieldInstruction*>(yielded));
                return After([custom] { return Errand::WaitWhile([custom] { return custom->keepWaiting(); }); });
            }
            case YieldKind::AsyncOp: {
                auto* op = static_cast<const AsyncOperation*>(yielded);
                return After([op] { return Errand::WaitUntil([op] { return op->isDone(); }); });
            }
            case YieldKind::Nested: {
                // Held through a shared_ptr because After copies the closure, and its const call
                // operator could not move out of a Routine captured by value.
                auto nested = std::make_shared<Routine>(routine_.TakeNested());
                // ToErrand throws on an empty routine, so an empty nested one is skipped and the
                // outer routine continues.
                if (!*nested) return ScheduleStep();
                return After([nested] { return ToErrand(std::move(*nested)); });
            }
            case YieldKind::NextFrame: return ScheduleStep();
        }
    }

    template <class MakeWait>
    void After(MakeWait makeWait) {
        auto self = shared_from_this();
        // makeWait is called inside the queued action, so the wait is created there and not during
        // the step that yielded it.
        ErrandScheduler::Schedule(Action([self, makeWait] { Watch(self, makeWait()); }));
    }

    // self is taken by value so that it lives in the coroutine frame across the co_await; a
    // reference would dangle once the queued closure is gone.
    static Errand Watch(std::shared_ptr<RoutineStepper> self, Errand wait) {
        try {
            co_await wait;
        } catch (...) {
            self->source_->TrySetException(std::current_exception());
            co_return;
        }
        self->Step();
    }

    Routine routine_;
    ErrandRef<ErrandCompletionSource> source_;
};

}  // namespace

Errand ToErrand(Routine routine) {
    if (!routine) throw CORVID::Tasks::ArgumentNullException("enumerator");
    auto source = Errand::CreateManualTask();
    // Fetched before source is moved into the stepper.
    Errand task = source->Task();
    std::make_shared<RoutineStepper>(std::move(routine), std::move(source))->ScheduleStep();
    return task;
}

Errand ToErrand(const YieldInstruction& instruction) {
    // Captures nothing and takes the pointer as a parameter, which is copied into the coroutine
    // frame; captures would die with the lambda when this function returns.
    auto once = [](const YieldInstruction* wait) -> Routine { co_yield *wait; };
    return ToErrand(once(&instruction));
}

Errand ToErrand(std::shared_ptr<AsyncOperation> operation) {
    if (!operation) throw CORVID::Tasks::ArgumentNullException("operation");
    // The shared pointer held by the predicate keeps the operation alive while it is being polled.
    return Errand::WaitUntil([operation] { return operation->isDone(); });
}

}  // namespace engine

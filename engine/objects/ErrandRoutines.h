// Turns the engine's own timed routines, wait instructions and background operations
// into awaitable errands, and ties errands to an object's lifetime.
#pragma once

#include "engine/objects/ErrandBridge.h"
#include "engine/objects/Object.h"
#include "engine/objects/Routine.h"
#include "errand/Errand.h"
#include "errand/ErrandOf.h"
#include "errand/ErrandUtility.h"

#include <memory>

namespace engine {

/// Runs `routine` step by step through the task scheduler: each yielded wait becomes the
/// matching errand (seconds → Delay, real seconds → DelayRealtime, fixed → WaitForFixedUpdate,
/// end of frame → NextFrame, until/while → WaitUntil/WaitWhile, custom → WaitWhile of its
/// keep-waiting test, nested routine → its own ToErrand, async operation → until done), and a
/// plain next-frame yield resumes from the main-thread queue. The errand succeeds when the
/// routine ends and faults with whatever it throws. An empty routine throws
/// ArgumentNullException("enumerator").
CORVID::Tasks::Errand ToErrand(Routine routine);
/// One wait instruction as an errand. The instruction must outlive the errand.
CORVID::Tasks::Errand ToErrand(const YieldInstruction& instruction);
/// Succeeds once the operation reports completion.
CORVID::Tasks::Errand ToErrand(std::shared_ptr<AsyncOperation> operation);

/// `task`, but canceled when `dependency` has been destroyed by the time it completes.
inline CORVID::Tasks::Errand ToDepend(CORVID::Tasks::Errand task, const Object& dependency) {
    return CORVID::Tasks::ErrandUtility::ToDepend(std::move(task), ErrandBridge::OwnerToken(dependency));
}
template <class T>
CORVID::Tasks::ErrandOf<T> ToDepend(CORVID::Tasks::ErrandOf<T> task, const Object& dependency) {
    return CORVID::Tasks::ErrandUtility::ToDepend(std::move(task), ErrandBridge::OwnerToken(dependency));
}

}  // namespace engine

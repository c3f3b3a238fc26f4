// Continuations that resume the suspended frame of a routine returning Errand or
// ErrandOf<T>. Such a frame belongs to nobody but its own run: if its continuation is
// dropped without running (the library reset with work pending, or its source gone for
// good), the frame must be destroyed there or it leaks.
#pragma once

#include <coroutine>
#include <type_traits>

#include "errand/IErrandSource.h"

namespace CORVID::Tasks {

class ErrandMethodBuilder;
template <class T>
class ErrandMethodBuilderOf;

namespace RoutineFrame {

template <class Promise>
struct IsErrandBuilder : std::is_same<Promise, ErrandMethodBuilder> {};
template <class T>
struct IsErrandBuilder<ErrandMethodBuilderOf<T>> : std::true_type {};

/// Resumes a frame that nobody else owns.
void ResumeOwned(void* frame);
/// Resumes a frame owned elsewhere (a coroutine of another kind awaiting an errand).
void ResumeBorrowed(void* frame);

/// The continuation that resumes `routine`.
template <class Promise>
ErrandContinuation ResumeFor(std::coroutine_handle<Promise>) {
    if constexpr (IsErrandBuilder<Promise>::value) {
        return &ResumeOwned;
    } else {
        return &ResumeBorrowed;
    }
}

/// A continuation that will never run: destroys the frame it would have resumed, when
/// that frame is self-owned. Returns whether it did.
bool FreeIfOwned(ErrandContinuation continuation, void* state);

}  // namespace RoutineFrame
}  // namespace CORVID::Tasks

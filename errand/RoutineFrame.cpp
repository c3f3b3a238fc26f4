#include "errand/RoutineFrame.h"

namespace CORVID::Tasks::RoutineFrame {

// The two are told apart by address: keep the compiler from folding them into one. (clang
// knows no `noipa` and folds no functions unless asked to with -fmerge-functions.)
#if defined(__clang__)
#define MAGPIE_NOT_FOLDED [[gnu::noinline]]
#else
#define MAGPIE_NOT_FOLDED [[gnu::noipa]]
#endif
MAGPIE_NOT_FOLDED void ResumeOwned(void* frame) { std::coroutine_handle<>::from_address(frame).resume(); }
MAGPIE_NOT_FOLDED void ResumeBorrowed(void* frame) { std::coroutine_handle<>::from_address(frame).resume(); }

bool FreeIfOwned(ErrandContinuation continuation, void* state) {
    if (continuation != &ResumeOwned || !state) return false;
    // The builder's destructor releases whatever awaited this routine in turn.
    std::coroutine_handle<>::from_address(state).destroy();
    return true;
}

}  // namespace CORVID::Tasks::RoutineFrame

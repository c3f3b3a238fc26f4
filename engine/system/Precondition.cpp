/*
 * Routes a failed precondition to one replaceable handler, which logs by default and also aborts
 * when MAGPIE_DEBUG is set.
 */
#include "engine/system/Precondition.h"

#include "engine/system/Log.h"

#include <cstdlib>

namespace engine {

namespace {
void DefaultHandler(const char* condition, const char* message, const char* file, int line) {
    Log::Error("Precondition failed: {} ({}) at {}:{}", message, condition, file, line);
#if MAGPIE_DEBUG
    std::abort();
#endif
}

PreconditionHandler& Handler() {
    // Built on first use, so a check that fails during static initialisation still finds a
    // handler.
    static PreconditionHandler handler = &DefaultHandler;
    return handler;
}
}  // namespace

PreconditionHandler SetPreconditionHandler(PreconditionHandler handler) {
    PreconditionHandler previous = Handler();
    // Storing the default for null keeps the slot callable, so PreconditionFailed calls it
    // unchecked.
    Handler() = handler ? handler : &DefaultHandler;
    return previous;
}

namespace detail {
void PreconditionFailed(const char* condition, const char* message, const char* file, int line) {
    Handler()(condition, message, file, line);
}
}  // namespace detail

}  // namespace engine

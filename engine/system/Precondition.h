// The engine's tier for programmer errors, beside the log-and-carry-on tier for bad data:
// a call made against its documented precondition stops a debug build where it happened
// and, in a release build, is logged and returns without doing its work.
#pragma once

namespace engine {

/// Called with the failed condition, the message and where the check sits. Returning makes
/// the checked call return at once (with the value its check names).
using PreconditionHandler = void (*)(const char* condition, const char* message,
                                     const char* file, int line);

/// Installs `handler` (nullptr: the default) and returns the one it replaces. The default logs
/// an error naming the condition and place, then aborts in a debug build; tests install their
/// own to see a failure and the call's early return without stopping.
PreconditionHandler SetPreconditionHandler(PreconditionHandler handler);

namespace detail {
void PreconditionFailed(const char* condition, const char* message, const char* file, int line);
}  // namespace detail

}  // namespace engine

/// Returns from the enclosing void function when `cond` holds, a precondition broken.
#define MAGPIE_FAIL_COND_MSG(cond, message)                                         \
    do {                                                                            \
        if (cond) [[unlikely]] {                                                    \
            ::engine::detail::PreconditionFailed(#cond, message, __FILE__, __LINE__); \
            return;                                                                 \
        }                                                                           \
    } while (false)

/// Returns `value` from the enclosing function when `cond` holds, a precondition broken.
#define MAGPIE_FAIL_COND_V_MSG(cond, value, message)                                \
    do {                                                                            \
        if (cond) [[unlikely]] {                                                    \
            ::engine::detail::PreconditionFailed(#cond, message, __FILE__, __LINE__); \
            return value;                                                           \
        }                                                                           \
    } while (false)

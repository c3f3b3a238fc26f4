// The contract between a handle and whatever completes it.
#pragma once

#include <cstdint>
#include <utility>

#include "errand/ErrandRef.h"
#include "errand/ErrandStatus.h"

namespace CORVID::Tasks {

/// A callback taking one object: called as `continuation(state.value)`.
using ErrandContinuation = void (*)(void* state);

/// The object handed to a continuation. `keepAlive`, when set, owns what `value` points
/// at for as long as the continuation is stored, pooled or queued; a coroutine's frame
/// needs no owner (it lives while suspended), so its state carries none.
struct ErrandState {
    void* value = nullptr;
    ErrandRef<ErrandRefCounted> keepAlive;
};

class IErrandSource : public ErrandRefCounted {
public:
    virtual ErrandStatus GetStatus(std::int16_t token) = 0;
    /// Returns normally unless the source faulted, in which case it rethrows the error.
    virtual void GetResult(std::int16_t token) = 0;
    virtual void OnCompleted(ErrandContinuation continuation, ErrandState state,
                             std::int16_t token) = 0;
    virtual bool TrySetCanceled(std::int16_t token) = 0;
};

}  // namespace CORVID::Tasks

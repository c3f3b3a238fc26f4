// Connects the awaitable-task library to the engine: its clocks and log are the
// engine's, its passes run at the documented points of the frame, and object
// lifetimes are checked through generation-checked ids.
#pragma once

#include "engine/objects/Object.h"
#include "errand/Errand.h"

namespace engine {

namespace ErrandBridge {
/// Installs the engine as the task library's host. Idempotent; the engine loop calls it
/// before the first frame and after every Shutdown.
void Install();

/// An identity for `object` that the task library can hold as an "owner": it never
/// dereferences it, and the engine answers "destroyed?" from the object's id, so a new
/// object at the same address is never mistaken for the old one.
const void* OwnerToken(const Object& object);
bool IsTokenDestroyed(const void* token);
/// The live object behind a token, or nullptr once it has been destroyed.
Object* ResolveToken(const void* token);

/// Calls `Method` on `owner` once `seconds` of game time have passed, at the point of the frame
/// where a routine awaiting `Errand::Delay(seconds)` would resume, unless `owner` has been
/// destroyed by then. Unlike starting such a routine (whose frame comes from the heap), it
/// allocates nothing: the delay's source is pooled and the owner rides as its token.
template <auto Method, class T>
void CallAfterDelay(T& owner, float seconds) {
    CORVID::Tasks::Errand::Delay(seconds).OnCompleted(
        [](void* token) {
            if (auto* live = dynamic_cast<T*>(ResolveToken(token))) (live->*Method)();
        },
        CORVID::Tasks::ErrandState{const_cast<void*>(OwnerToken(owner)), {}});
}
}  // namespace ErrandBridge

}  // namespace engine

// Connects the awaitable-task library to the engine: its clocks and log are the
// engine's, its passes run at the documented points of the frame, and object
// lifetimes are checked through generation-checked ids.
#pragma once

namespace engine {

class Object;

namespace ErrandBridge {
/// Installs the engine as the task library's host. Idempotent; the engine loop calls it
/// before the first frame and after every Shutdown.
void Install();

/// An identity for `object` that the task library can hold as an "owner": it never
/// dereferences it, and the engine answers "destroyed?" from the object's id, so a new
/// object at the same address is never mistaken for the old one.
const void* OwnerToken(const Object& object);
bool IsTokenDestroyed(const void* token);
}  // namespace ErrandBridge

}  // namespace engine

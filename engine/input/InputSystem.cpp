// The engine-loop side of Input: one PreUpdate pass per frame.
#include "engine/input/InputSystem.h"

#include "engine/input/Input.h"

namespace engine {

InputSystem& InputSystem::Instance() {
    static InputSystem system;
    return system;
}

void InputSystem::EnsureRegistered() {
    InputSystem& system = Instance();
    if (system.registered_) return;
    system.registered_ = true;
    EngineLoop::AddSystem(&system);
}

void InputSystem::PreUpdate() {
    Input::ProcessQueue();
}

void InputSystem::Reset() {
    Input::Clear();
}

}  // namespace engine

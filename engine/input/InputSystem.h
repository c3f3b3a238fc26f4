// Applies the queued input events at PreUpdate, before the UI routes pointers and before
// any component's Update. Registered the first time an event is queued.
#pragma once

#include "engine/objects/EngineLoop.h"

namespace engine {

class InputSystem final : public EngineSystem {
public:
    static InputSystem& Instance();
    /// Registers with the engine loop once.
    static void EnsureRegistered();

    /// Before the UI systems that read pointer results in the same phase.
    SystemOrder Order() const override { return SystemOrder::Input; }
    void PreUpdate() override;
    void Reset() override;

private:
    InputSystem() = default;
    bool registered_ = false;
};

}  // namespace engine

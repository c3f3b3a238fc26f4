// The engine system that steps the physics world at every fixed step and delivers
// trigger and collision messages afterwards. It registers itself on first use.
#pragma once

#include "engine/objects/EngineLoop.h"

namespace engine {

class PhysicsSystem final : public EngineSystem {
public:
    static PhysicsSystem& Instance();

    /// Before other systems' fixed work, so they see this step's results.
    SystemOrder Order() const override { return SystemOrder::Physics; }
    /// Syncs moved transforms into the world, steps it by `fixedDeltaTime`, writes dynamic
    /// bodies back to their transforms, then sends enter/exit messages.
    void FixedStep(float fixedDeltaTime) override;
    /// Drops the world, the layer table, ignored pairs, and restores default gravity.
    void Reset() override;
};

}  // namespace engine

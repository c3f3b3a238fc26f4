// Advances every enabled particle system once per frame, after LateUpdate, on scaled time.
#pragma once

#include <vector>

#include "engine/objects/EngineLoop.h"

namespace engine {

class ParticleSystem;

class ParticleUpdater final : public EngineSystem {
public:
    static ParticleUpdater& Instance();

    SystemOrder Order() const override { return SystemOrder::Particles; }
    void LateFrame() override;
    void Reset() override { systems_.clear(); }

    void Update(float deltaTime);
    void Add(ParticleSystem* system);
    void Remove(ParticleSystem* system);

private:
    ParticleUpdater() { systems_.reserve(64); }
    std::vector<ParticleSystem*> systems_;
};

}  // namespace engine

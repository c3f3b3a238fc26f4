// Simulation never enables or disables systems, so plain iteration is safe.
#include "engine/render_model/ParticleUpdater.h"

#include <algorithm>

#include "engine/objects/Time.h"
#include "engine/render_model/ParticleSystem.h"

namespace engine {

ParticleUpdater& ParticleUpdater::Instance() {
    // Created and registered on the first call; later calls reuse the reference.
    static ParticleUpdater& updater = EngineLoop::AddProcessSystem(new ParticleUpdater());
    return updater;
}

void ParticleUpdater::LateFrame() {
    Update(Time::deltaTime());
}

void ParticleUpdater::Update(float deltaTime) {
    for (ParticleSystem* s : systems_) s->Simulate(deltaTime);
}

// A system already listed is not added again, since a second entry would step it twice per frame.
// ParticleSystem adds itself in OnEnable and removes itself in OnDisable.
void ParticleUpdater::Add(ParticleSystem* system) {
    if (std::find(systems_.begin(), systems_.end(), system) == systems_.end()) {
        systems_.push_back(system);
    }
}

// Removing a system that is not listed does nothing.
void ParticleUpdater::Remove(ParticleSystem* system) {
    systems_.erase(std::remove(systems_.begin(), systems_.end(), system), systems_.end());
}

}  // namespace engine

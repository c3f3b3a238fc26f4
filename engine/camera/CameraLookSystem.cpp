// The registry behind CameraLook's late turn.
#include "engine/camera/CameraLookSystem.h"

#include <algorithm>

#include "engine/camera/CameraLook.h"

namespace engine {

CameraLookSystem& CameraLookSystem::Instance() {
    static CameraLookSystem system;
    return system;
}

void CameraLookSystem::Add(CameraLook* look) {
    if (!registered_) {
        registered_ = true;
        EngineLoop::AddSystem(this);
    }
    if (std::find(looks_.begin(), looks_.end(), look) == looks_.end()) looks_.push_back(look);
}

void CameraLookSystem::Remove(CameraLook* look) {
    looks_.erase(std::remove(looks_.begin(), looks_.end(), look), looks_.end());
}

void CameraLookSystem::LateFrame() {
    // By index: a look's turn may disable another look.
    for (std::size_t i = 0; i < looks_.size(); ++i) looks_[i]->ApplyLook();
}

void CameraLookSystem::Reset() {
    looks_.clear();
}

}  // namespace engine

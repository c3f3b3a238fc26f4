// Runs every enabled CameraLook after the frame's late updates, so the view turns once
// per frame from everything collected during the frame.
#pragma once

#include <vector>

#include "engine/objects/EngineLoop.h"

namespace engine {

class CameraLook;

class CameraLookSystem final : public EngineSystem {
public:
    static CameraLookSystem& Instance();
    void Add(CameraLook* look);
    void Remove(CameraLook* look);

    SystemOrder Order() const override { return SystemOrder::CameraLook; }
    void LateFrame() override;
    void Reset() override;

private:
    CameraLookSystem() = default;
    std::vector<CameraLook*> looks_;
    bool registered_ = false;
};

}  // namespace engine

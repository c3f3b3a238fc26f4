// Brings the ghost teacher back at a fixed interval while this component is enabled.
#pragma once

#include <string>

#include "engine/objects/Component.h"
#include "engine/objects/Object.h"

namespace game {

class GhostEnabler : public engine::Component {
public:
    /// The ghost's scene object.
    engine::Handle<engine::GameObject> teacherGhost;
    /// Seconds before the first activation and between activations.
    float delayTime = 10.0f;

    /// Activates the ghost; a ghost still flying is already active and carries on.
    void EnableGhost();

    std::string TypeName() const override { return "GhostEnabler"; }

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace game

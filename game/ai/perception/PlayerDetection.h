// The detection trigger's component: tells the enemy above it when the player walks into or
// out of the volume where it can look. The ray test itself belongs to the enemy.
#pragma once

#include <string>

#include "engine/objects/Component.h"
#include "engine/objects/Object.h"

namespace engine {
class Collider;
}

namespace game {

class IDetectedPlayer;

class PlayerDetection : public engine::Component {
public:
    /// The component on this object or an ancestor that is the IDetectedPlayer (the enemy);
    /// found at creation, looked up again when it was missing then.
    engine::Handle<engine::Component> detectedPlayer;

    /// The resolved IDetectedPlayer, or nullptr when there is none (valid within one call).
    IDetectedPlayer* DetectedPlayer() const;

    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

    std::string TypeName() const override { return "PlayerDetection"; }

protected:
    void Awake() override;

private:
    IDetectedPlayer* Resolve();
};

}  // namespace game

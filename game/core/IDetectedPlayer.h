// What an enemy's detection trigger reports to the enemy above it.
#pragma once

namespace engine {
class Collider;
}

namespace game {

class IDetectedPlayer {
public:
    virtual ~IDetectedPlayer() = default;

    /// The player left the detection trigger.
    virtual void TriggerExited(engine::Collider& other) = 0;
    /// The player entered the detection trigger.
    virtual void PlayerSpoted(engine::Collider& other) = 0;
};

}  // namespace game

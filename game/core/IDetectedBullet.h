// What a bullet sensor reports to the enemy above it (only swarmers shy away from bullets).
#pragma once

namespace game {

class IDetectedBullet {
public:
    virtual ~IDetectedBullet() = default;

    virtual void EnemyBulletDetected() = 0;
};

}  // namespace game

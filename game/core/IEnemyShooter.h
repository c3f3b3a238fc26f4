// What launches an enemy bullet: the direction its next shot takes (the butler's aim).
#pragma once

#include "engine/math/Vector3.h"

namespace game {

class IEnemyShooter {
public:
    virtual ~IEnemyShooter() = default;

    /// Unit direction of the shot being fired, or zero.
    virtual engine::Vector3 ShotDirection() const = 0;
};

}  // namespace game

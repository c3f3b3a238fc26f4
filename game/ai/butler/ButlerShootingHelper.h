// The butler's aim: a hit goes at the target (a little above a player's origin), a miss is
// thrown to one side by the miss offset and raised a little.
#pragma once

#include "engine/math/Vector3.h"

namespace engine {
class Transform;
}

namespace game {

class ButlerShootingHelper {
public:
    ButlerShootingHelper() = delete;

    /// Unit direction of a shot from `origin` at `target` (zero when there is no target or it
    /// sits on the origin). With probability `accuracy` the shot hits; otherwise it is deflected
    /// left or right (even odds) by `inaccuracyAmount` units per unit of direction. Draws from
    /// engine::Random.
    static engine::Vector3 GetShotDirection(const engine::Vector3& origin,
                                            const engine::Transform* target, float accuracy,
                                            float inaccuracyAmount);
};

}  // namespace game

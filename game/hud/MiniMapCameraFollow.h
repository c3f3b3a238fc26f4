// Keeps the mini-map's camera over the player, inside the level's bounds.
#pragma once

#include <string>

#include "engine/objects/Component.h"
#include "engine/objects/Object.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {
class Transform;
}

namespace game {

class MiniMapCameraFollow : public engine::Component {
public:
    /// The player.
    engine::Handle<engine::Transform> target;
    engine::Vector3 offset;
    /// Minimum and maximum of the camera's x and y; z follows the target unclamped.
    engine::Vector2 xClamp{-1e6f, 1e6f};
    engine::Vector2 yClamp{-1e6f, 1e6f};

    /// Where the camera goes for a target at `position`.
    engine::Vector3 Follow(const engine::Vector3& position) const;

    std::string TypeName() const override { return "MiniMapCameraFollow"; }

protected:
    void LateUpdate() override;
};

}  // namespace game

// Runs after the player's movement of the frame, so the map never lags a frame behind.
#include "game/hud/MiniMapCameraFollow.h"

#include <algorithm>

#include "engine/objects/Transform.h"

namespace game {

engine::Vector3 MiniMapCameraFollow::Follow(const engine::Vector3& position) const {
    return {std::clamp(position.x + offset.x, xClamp.x, std::max(xClamp.x, xClamp.y)),
            std::clamp(position.y + offset.y, yClamp.x, std::max(yClamp.x, yClamp.y)),
            position.z + offset.z};
}

void MiniMapCameraFollow::LateUpdate() {
    const engine::Transform* player = target.Get();
    if (player == nullptr) return;
    transform().SetPosition(Follow(player->position()));
}

}  // namespace game

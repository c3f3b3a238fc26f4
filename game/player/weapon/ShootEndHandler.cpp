/*
 * Gives up the shoot priority claimed by Weapon::FireRoutine when the animator leaves the state
 * carrying this behaviour.
 */
#include "game/player/weapon/ShootEndHandler.h"

#include "game/player/weapon/Weapon.h"

namespace game {

void ShootEndHandler::OnStateExit(engine::Animator& /*animator*/,
                                  const engine::AnimatorStateInfo& /*state*/, int /*layerIndex*/) {
    Weapon::InvokeOnShootPriority(false);
}

}  // namespace game

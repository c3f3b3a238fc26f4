// Attached to the body animator's "Shoot" state: leaving the state hands the body back to the
// movement controller.
#pragma once

#include "engine/anim/StateMachineBehaviour.h"

namespace game {

class ShootEndHandler : public engine::StateMachineBehaviour {
public:
    static constexpr const char* TypeName = "ShootEndHandler";

    void OnStateExit(engine::Animator& animator, const engine::AnimatorStateInfo& state,
                     int layerIndex) override;
};

}  // namespace game

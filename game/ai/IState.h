// The contract of an enemy's state objects: plain objects built once per enemy and entered,
// run each frame and left by the enemy's state machine.
#pragma once

namespace game {

class IState {
public:
    virtual ~IState() = default;

    /// Called once each time the state becomes current; the same object is re-entered on every
    /// request, so timers are re-initialised here.
    virtual void Enter() = 0;
    /// Called once when the state stops being current.
    virtual void Exit() = 0;
    /// Called once per frame while the state is current. Must not allocate.
    virtual void Execute() = 0;
};

}  // namespace game

// The finite-state machine every enemy runs on: holds the current and previous state objects,
// runs the current one each frame and does the exit/enter hand-over with one log line a change.
#pragma once

#include <string>
#include <string_view>

#include "engine/objects/Component.h"
#include "engine/events/StaticEvent.h"
#include "game/ai/IState.h"

namespace game {

class StateMachine : public engine::Component {
public:
    /// The state whose Execute runs each frame; may be absent. States are owned by the enemy
    /// that built them, never by the machine.
    IState* CurrentState() const { return currentState; }
    /// The state current before the last change; may be absent.
    IState* PreviousState() const { return previousState; }

    /// Raised after every change with (previous, current). An instance event.
    engine::StaticEvent<IState*, IState*> OnStateChanged;

    /// Exits the current state and enters `newState` (nullptr leaves the last state for good).
    /// Requesting the current state again changes nothing, except for a hit state, which is
    /// always re-entered so every hit restarts the reaction.
    void ChangeState(IState* newState);
    /// Changes back to the previous state; only a warning when there is none.
    void ReturnToPreviousState();

    template <class T>
    bool IsInState() const {
        return dynamic_cast<const T*>(currentState) != nullptr;
    }
    template <class T>
    bool WasInState() const {
        return dynamic_cast<const T*>(previousState) != nullptr;
    }

    /// The state's class name without its namespace ("IdleState"); empty for none. Read from
    /// the class's type information, which lives for the whole run: a class at namespace
    /// scope is named without allocating.
    static std::string_view StateName(const IState* state);

protected:
    StateMachine() = default;

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    IState* currentState = nullptr;
    IState* previousState = nullptr;
};

}  // namespace game

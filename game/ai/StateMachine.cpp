// State hand-over and its log line. Class names come from RTTI so every state class, including
// the enemy kinds' own, is named without having to name itself.
#include "game/ai/StateMachine.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "engine/system/Log.h"
#include "game/ai/states/HitState.h"

namespace game {

std::string StateMachine::StateName(const IState* state) {
    if (state == nullptr) return {};
    const char* mangled = typeid(*state).name();
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    std::string name = (status == 0 && demangled) ? demangled.get() : mangled;
    const auto scope = name.rfind("::");
    if (scope != std::string::npos) name.erase(0, scope + 2);
    return name;
}

void StateMachine::ChangeState(IState* newState) {
    if (dynamic_cast<HitState*>(newState) == nullptr && newState == currentState) return;

    // Locals, not the fields, name the change: a state that requests another from its Enter
    // has already moved the fields on by the time this change is reported.
    IState* const previous = currentState;
    previousState = previous;
    if (previous != nullptr) previous->Exit();
    currentState = newState;
    if (newState != nullptr) newState->Enter();

    OnStateChanged.Invoke(previous, newState);
    engine::Log::Info("State changed from " +
                      (previous != nullptr ? StateName(previous) : std::string("None")) + " to " +
                      StateName(newState));
}

void StateMachine::ReturnToPreviousState() {
    if (previousState == nullptr) {
        engine::Log::Warning("No previous state to return to!");
        return;
    }
    ChangeState(previousState);
}

void StateMachine::Start() {
    if (currentState != nullptr) currentState->Enter();
}

void StateMachine::Update() {
    if (currentState != nullptr) currentState->Execute();
}

void StateMachine::OnDestroy() {
    if (currentState != nullptr) currentState->Exit();
}

}  // namespace game

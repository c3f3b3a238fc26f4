// State hand-over and its log line. Class names come from RTTI, once per class, so every state
// class, including the enemy kinds' own, is named without having to name itself.
#include "game/ai/StateMachine.h"

#include <cxxabi.h>

#include <fmt/format.h>

#include <cstdlib>
#include <deque>
#include <memory>
#include <string>
#include <typeinfo>
#include <utility>

#include "engine/system/Log.h"
#include "game/ai/states/HitState.h"

namespace game {

std::string_view StateMachine::StateName(const IState* state) {
    if (state == nullptr) return {};
    const std::type_info& type = typeid(*state);
    // A deque, so the names handed out stay where they are as classes are added.
    static std::deque<std::pair<const std::type_info*, std::string>> names;
    for (const auto& [known, name] : names) {
        if (*known == type) return name;
    }
    const char* mangled = type.name();
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    std::string name = (status == 0 && demangled) ? demangled.get() : mangled;
    const auto scope = name.rfind("::");
    if (scope != std::string::npos) name.erase(0, scope + 2);
    return names.emplace_back(&type, std::move(name)).second;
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
    // Formatted on the stack: enemies change state every few frames.
    const std::string_view from = previous != nullptr ? StateName(previous) : "None";
    const std::string_view to = StateName(newState);
    char line[192];
    const auto written = fmt::format_to_n(line, sizeof line, "State changed from {} to {}", from, to);
    if (written.size <= sizeof line) {
        engine::Log::Info(std::string_view(line, written.size));
    } else {
        engine::Log::Info("State changed from {} to {}", from, to);
    }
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

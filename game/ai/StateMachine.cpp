// State hand-over and its log line. Class names come from RTTI, so every state class, including
// the enemy kinds' own, is named without having to name itself.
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

namespace {

// The last part of a namespace-scope class's mangled name ("N4game9IdleStateE" or
// "9IdleState"), a view into the type's own name, which lives for the whole run: no copy and
// no demangler, so the first change into a state allocates nothing either. Empty for the
// names this does not read (local classes, templates), which take the demangler's way.
std::string_view LastNamePart(std::string_view mangled) {
    const bool nested = !mangled.empty() && mangled.front() == 'N';
    if (nested) mangled.remove_prefix(1);
    std::string_view last;
    while (!mangled.empty() && mangled.front() >= '0' && mangled.front() <= '9') {
        std::size_t length = 0;
        while (!mangled.empty() && mangled.front() >= '0' && mangled.front() <= '9') {
            length = length * 10 + static_cast<std::size_t>(mangled.front() - '0');
            mangled.remove_prefix(1);
        }
        if (length == 0 || length > mangled.size()) return {};
        last = mangled.substr(0, length);
        mangled.remove_prefix(length);
        if (!nested) break;
    }
    const bool complete = nested ? mangled == "E" : mangled.empty();
    return complete ? last : std::string_view{};
}

}  // namespace

std::string_view StateMachine::StateName(const IState* state) {
    if (state == nullptr) return {};
    const std::type_info& type = typeid(*state);
    if (const std::string_view name = LastNamePart(type.name()); !name.empty()) return name;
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

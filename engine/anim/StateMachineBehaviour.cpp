// The name-to-factory table for state behaviours.
#include "engine/anim/StateMachineBehaviour.h"

#include <map>

namespace engine {
namespace {
// Maps type names to factories; the map is a function-local static, so it is built on first use,
// even by a registration that runs during static initialisation.
std::map<std::string, StateMachineBehaviour::Factory, std::less<>>& Factories() {
    static std::map<std::string, StateMachineBehaviour::Factory, std::less<>> factories;
    return factories;
}
}  // namespace

void StateMachineBehaviour::RegisterFactory(std::string typeName, Factory factory) {
    Factories()[std::move(typeName)] = std::move(factory);
}

std::unique_ptr<StateMachineBehaviour> StateMachineBehaviour::Create(std::string_view typeName) {
    auto& factories = Factories();
    auto it = factories.find(typeName);
    // Each call runs the factory, so callers never share an instance.
    return it == factories.end() ? nullptr : it->second();
}

}  // namespace engine

// A button target that reloads the active scene at once, without a loading screen.
#pragma once

#include <string>

#include "engine/objects/Component.h"

namespace game {

class RestartSceneDummy : public engine::Component {
public:
    /// Reloads the active scene by its build index at the end of the frame.
    void RestartSceneDummyFn();

    RestartSceneDummy() = default;
    RestartSceneDummy(const RestartSceneDummy&) = default;
    std::string TypeName() const override { return "RestartSceneDummy"; }
};

}  // namespace game

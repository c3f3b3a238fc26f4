// A clip event: at a normalised time of a state, call the handlers registered under a name,
// with optional arguments.
#pragma once

#include <string>

namespace engine {

struct AnimationEvent {
    /// Name of the handler to call (the method name in the controller data).
    std::string functionName;
    /// Normalised time within the state, 0..1.
    float time = 0.0f;
    std::string stringParameter;
    float floatParameter = 0.0f;
    int intParameter = 0;
};

}  // namespace engine

// A receiver for animation events that need no handler: clips may target it and nothing
// happens, instead of an error about a missing receiver.
#pragma once

#include <string>

#include "engine/objects/Component.h"

namespace Helio {

class AnimationEvents : public engine::Component {
public:
    std::string TypeName() const override { return "AnimationEvents"; }
};

}  // namespace Helio

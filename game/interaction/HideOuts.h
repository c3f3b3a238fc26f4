// Marks an object the player can hide in; carries no behaviour of its own.
#pragma once

#include <string>

#include "engine/objects/Component.h"

namespace game {

class HideOuts : public engine::Component {
public:
    std::string TypeName() const override { return "HideOuts"; }
};

}  // namespace game

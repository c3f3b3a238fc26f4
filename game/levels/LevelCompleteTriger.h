// Marker for a level's end volume. The level is won through the deposit machine, not here.
#pragma once

#include "engine/objects/Component.h"

namespace game {

class LevelCompleteTriger : public engine::Component {
public:
    std::string TypeName() const override { return "LevelCompleteTriger"; }
};

}  // namespace game

// The scout's hearing: the base hearing unchanged, kept as its own type so the scout's
// prefab names what it carries.
#pragma once

#include <string>

#include "game/ai/perception/EnemyHearing.h"

namespace game {

class ScoutHearing : public EnemyHearing {
public:
    std::string TypeName() const override { return "ScoutHearing"; }
};

}  // namespace game

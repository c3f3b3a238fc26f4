// The swarmer's hearing: the base hearing unchanged, kept as its own type so the swarmer's
// prefab names what it carries.
#pragma once

#include <string>

#include "game/ai/perception/EnemyHearing.h"

namespace game {

class SwarmerHearing : public EnemyHearing {
public:
    std::string TypeName() const override { return "SwarmerHearing"; }
};

}  // namespace game

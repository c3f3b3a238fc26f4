// Optionally places a copy of one random room template at its own position on its first frame.
#pragma once

#include <vector>

#include "engine/objects/Component.h"
#include "engine/objects/Object.h"

namespace game {

class RoomSpawner : public engine::Component {
public:
    std::vector<engine::Handle<engine::GameObject>> rooms;
    bool activeRandomRoom = false;

    std::string TypeName() const override { return "RoomSpawner"; }

protected:
    void Start() override;
};

}  // namespace game

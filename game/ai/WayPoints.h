// The scene's shared patrol points: enemies without a patrol list of their own take these.
#pragma once

#include <vector>

#include "engine/objects/Component.h"
#include "engine/objects/Object.h"
#include "engine/objects/Transform.h"

namespace game {

class WayPoints : public engine::Component {
public:
    /// "Populated with all child transforms when you run the context menu command."
    std::vector<engine::Handle<engine::Transform>> points;

    /// Replaces `points` with the object's direct children, in child order.
    void GetWayPoints();
};

}  // namespace game

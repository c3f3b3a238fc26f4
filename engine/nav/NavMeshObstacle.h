// Marks an object (and its children) as not part of the baked navmesh: doors and other
// things that move or are pushed aside, so the floor under them stays walkable.
#pragma once

#include "engine/objects/Component.h"

namespace engine {

class NavMeshObstacle : public Component {
public:
    NavMeshObstacle() = default;
    NavMeshObstacle(const NavMeshObstacle&) = default;
    /// Obstacles never carve holes into the mesh; agents push through them physically.
    std::string TypeName() const override { return "NavMeshObstacle"; }
};

}  // namespace engine

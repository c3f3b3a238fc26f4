// Tool for baking the navmesh: switches every door of the scene on or off at once.
#pragma once

#include <string>
#include <vector>

#include "engine/objects/Component.h"
#include "engine/objects/Object.h"

namespace game {

class DoorHandling;

class DoorHandlerForNavMeshBake : public engine::Component {
public:
    std::vector<engine::Handle<DoorHandling>> allDoors;

    /// "Find Doors": every DoorHandling in the scene, active or not.
    void FindAvtiveDoors();
    /// "Enable Doors".
    void EnableDoors() { SetDoorsStatus(true); }
    /// "Disbale Doors".
    void DisableDoors() { SetDoorsStatus(false); }
    /// Sets every listed door's object active or inactive.
    void SetDoorsStatus(bool status);

    std::string TypeName() const override { return "DoorHandlerForNavMeshBake"; }
};

}  // namespace game

// A way into a level: the door it opens, the cross shown when that door is not the way in,
// and where the player is placed.
#pragma once

#include "engine/objects/Component.h"
#include "engine/objects/Object.h"

namespace game {

class StartEndPoint : public engine::Component {
public:
    /// "It should be relevant door to open (can use other scripts)"
    engine::Handle<engine::GameObject> door;
    /// "The cross symbol: it will tell the door is open or closed"
    engine::Handle<engine::GameObject> cross;
    /// "Player Spawn Point (can use other scripts)"
    engine::Handle<engine::Transform> playerSpawnPoint;
    /// The door's interactable and door-handling components, found or added when enabled.
    engine::Handle<engine::Component> interactableItem;
    engine::Handle<engine::Component> doorHandling;

    std::string TypeName() const override { return "StartEndPoint"; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    bool armed_ = false;  // OnEnable found its references, so OnDisable has a door to close
};

}  // namespace game

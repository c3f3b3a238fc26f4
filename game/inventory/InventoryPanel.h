// The bag panel: lists the bag's items each time it opens and lets the player drop one.
#pragma once

#include <string>
#include <vector>

#include "engine/objects/Component.h"
#include "engine/objects/Object.h"

namespace engine {
class RectTransform;
}

namespace game {

class InventoryManager;
class InventoryUI;
class PickAndDropItem;

class InventoryPanel : public engine::Component {
public:
    engine::Handle<game::InventoryManager> InventoryManager;
    /// The row template (kept inactive); each row is a copy of it.
    engine::Handle<game::InventoryUI> InventoryUI;
    /// Container of the rows.
    engine::Handle<engine::RectTransform> Content;
    /// The items shown.
    std::vector<engine::Handle<PickAndDropItem>> collectedItems;
    /// Distance between two rows, in canvas units.
    float rowSpacing = 110.0f;

    /// Raises the hub's dropped event (the inventory forgets the item), then puts the item
    /// back into the world.
    void DropItem(PickAndDropItem* item);

    std::string TypeName() const override { return "InventoryPanel"; }

protected:
    void OnEnable() override;
};

}  // namespace game

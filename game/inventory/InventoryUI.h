// One row of the bag panel: an item's name, price and icon, and a button that drops it.
#pragma once

#include <string>

#include "engine/objects/Component.h"
#include "engine/objects/Object.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

namespace game {

class InventoryPanel;
class PickAndDropItem;
struct ItemData;

/// Rows live for one opening of the panel: a row that is disabled destroys itself.
class InventoryUI : public engine::Component {
public:
    engine::Handle<engine::Text> ItemName;
    engine::Handle<engine::Text> ItemPrice;
    engine::Handle<engine::Image> ItemIcon;
    engine::Handle<engine::Button> ItemButton;
    engine::Handle<PickAndDropItem> item;
    engine::Handle<InventoryPanel> handler;

    /// Shows the id in upper case, "$" and the price, and the icon; remembers panel and item.
    void SetRef(const ItemData& data, InventoryPanel* panel, PickAndDropItem* rowItem);
    /// Drops the row's item and hides the row.
    void OnItemButtonPressed();

    std::string TypeName() const override { return "InventoryUI"; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnCloned(const engine::CloneMap& map) override;
};

}  // namespace game

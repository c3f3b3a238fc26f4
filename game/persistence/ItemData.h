// One entry of the item catalogue (id, price, icon) and the catalogue asset that holds the
// entries read from the shipped catalogue text.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/content/ScriptableObject.h"
#include "engine/content/Sprite.h"

namespace game {

/// An item's catalogue entry. `ItemId` is the item's name, its lookup key and its icon name.
struct ItemData {
    std::string ItemId;
    std::int32_t ItemPrice = 0;
    /// Null when the icon resource is missing; the item is still sold.
    std::shared_ptr<const engine::Sprite> ItemIcon;

    ItemData() = default;
    ItemData(std::string itemId, std::int32_t itemPrice,
             std::shared_ptr<const engine::Sprite> itemIcon)
        : ItemId(std::move(itemId)), ItemPrice(itemPrice), ItemIcon(std::move(itemIcon)) {}
};

/// The catalogue asset ("CollectableInventoryData"): the list the catalogue reader fills and
/// the inventory looks items up in. Kept beside ItemData because it is nothing but that list.
class CollectableInventoryData : public engine::ScriptableObject {
public:
    std::vector<ItemData> Inventories;
};

}  // namespace game

// The inventory's view of the item catalogue: prices and icons by item id, over the list the
// catalogue reader fills.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/content/ScriptableObject.h"
#include "game/persistence/ItemData.h"

namespace game {

/// Asset type "InventoryItemData". `AllItems()` is the catalogue asset's own list, so a
/// catalogue read after this asset was enabled is seen at once; `Refresh()` rebuilds the
/// lookup (and reports duplicates) once the list is filled.
class InventoryItemData : public engine::ScriptableObject {
public:
    static constexpr const char* kTypeName = "InventoryItemData";

    /// The catalogue as read from the shipped text.
    std::shared_ptr<game::CollectableInventoryData> CollectableInventoryData;
    /// Item id → position in AllItems(); the first entry of an id wins.
    std::unordered_map<std::string, std::size_t> itemLookup;
    /// Kept for the asset's shape; nothing reads it.
    ItemData itemData;

    /// The catalogue's entries (empty without a catalogue).
    std::vector<ItemData>& AllItems();

    /// The first entry whose ItemId equals `id` (exact, case-sensitive). An unknown id logs
    /// "Key Not Found" and gets the first entry; an empty catalogue gives nullptr.
    ItemData* GetItemData(const std::string& id);

    /// Rebuilds the lookup from AllItems(), warning "Duplicate item name detected: " + id.
    void Refresh();

    void OnEnable() override;
    void Load(const engine::Json& data, engine::ContentErrors& errors,
              const engine::JsonPointer& where) override;

    std::string collectableInventoryDataName = "CollectableInventoryData";

private:
    std::vector<ItemData> noItems_;
    std::size_t lookupBuiltFor_ = 0;
};

}  // namespace game

// Catalogue lookups by item id. The lookup is rebuilt whenever the list's size changed since
// it was built (the catalogue is re-read each time a gameplay scene starts).
#include "game/inventory/InventoryItemData.h"

#include "engine/content/Assets.h"
#include "engine/content/JsonFields.h"
#include "engine/system/Log.h"

namespace game {

// Finds catalogue entries by id through a map of positions into the catalogue's own list. OnEnable
// connects the catalogue and builds the map; GetItemData rebuilds it when the list's size has
// changed, and hands out pointers into that list.
std::vector<ItemData>& InventoryItemData::AllItems() {
    return CollectableInventoryData ? CollectableInventoryData->Inventories : noItems_;
}

void InventoryItemData::OnEnable() {
    // Find guards Get, so a missing catalogue leaves the pointer null and AllItems() falls back to
    // the empty noItems_.
    if (!CollectableInventoryData && engine::Assets::Find(collectableInventoryDataName)) {
        CollectableInventoryData =
            engine::Assets::Get<game::CollectableInventoryData>(collectableInventoryDataName);
    }
    Refresh();
}

void InventoryItemData::Refresh() {
    itemLookup.clear();
    const std::vector<ItemData>& items = AllItems();
    for (std::size_t i = 0; i < items.size(); ++i) {
        // emplace leaves an existing key alone: ids A, B, A give A at 0 and B at 1, and the third
        // entry only causes the warning.
        if (!itemLookup.emplace(items[i].ItemId, i).second) {
            engine::Log::Warning("Duplicate item name detected: " + items[i].ItemId);
        }
    }
    lookupBuiltFor_ = items.size();
}

ItemData* InventoryItemData::GetItemData(const std::string& id) {
    std::vector<ItemData>& items = AllItems();
    if (items.empty()) {
        engine::Log::Warning("Key Not Found");
        return nullptr;
    }
    if (lookupBuiltFor_ != items.size()) Refresh();
    const auto found = itemLookup.find(id);
    // The result points into the vector itself, so refilling or growing the list can leave it
    // dangling.
    if (found != itemLookup.end() && found->second < items.size()) return &items[found->second];
    engine::Log::Warning("Key Not Found");
    return &items.front();
}

void InventoryItemData::Load(const engine::Json& data, engine::ContentErrors& errors,
                             const engine::JsonPointer& where) {
    engine::RejectUnknownFields(data, {"type", "name", "CollectableInventoryData"}, errors, where);
    // OnEnable looks the catalogue up by this name, so the name has to be read before then.
    engine::ReadOptionalField(data, "CollectableInventoryData", collectableInventoryDataName,
                              errors, where);
}

}  // namespace game

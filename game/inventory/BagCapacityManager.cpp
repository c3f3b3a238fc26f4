// Reading the bag capacity asset from its content file.
#include "game/inventory/BagCapacityManager.h"

#include "engine/content/JsonFields.h"

namespace game {

// Fills the bag's current value and its limit from the asset's JSON, collecting problems in
// errors.
void BagCapacityManager::Load(const engine::Json& data, engine::ContentErrors& errors,
                              const engine::JsonPointer& where) {
    // currentLevelScore is missing from the accepted names, so a content file cannot set it.
    engine::RejectUnknownFields(data, {"type", "name", "CurrentBagCapacity", "TotalBagCapacity"},
                                errors, where);
    engine::ReadOptionalField(data, "CurrentBagCapacity", CurrentBagCapacity, errors, where);
    engine::ReadOptionalField(data, "TotalBagCapacity", TotalBagCapacity, errors, where);
}

}  // namespace game

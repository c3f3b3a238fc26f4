/*
 * Translates between layer names and numbers through a table indexed by layer number, and builds
 * bit masks from names.
 */
#include "engine/objects/LayerMask.h"

namespace engine {

namespace {
constexpr std::array<std::string_view, Layers::Count> kNames = {
    "Default",  "TransparentFX", "Ignore Raycast", "Triggers",   "Water",
    "UI",       "Interactable",  "Item",           "Enemy",      "Gun",
    "PriceTag", "Map",           "Player",         "EnemySight", "EnemyHearing",
    "EnemyPush", "BulletSensor"};
}  // namespace

int LayerMask::NameToLayer(std::string_view name) {
    // Slots 17 to 31 have no name and hold empty views, so without this check an empty name would
    // match layer 17.
    if (name.empty()) return -1;
    for (int i = 0; i < Layers::Count; ++i) {
        if (kNames[static_cast<std::size_t>(i)] == name) return i;
    }
    return -1;
}

std::string_view LayerMask::LayerToName(int layer) {
    if (layer < 0 || layer >= Layers::Count) return {};
    return kNames[static_cast<std::size_t>(layer)];
}

LayerMask LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    LayerMask mask;
    // An unknown name gives -1, which Of turns into an empty mask; "Water" and "UI" give 16 | 32 =
    // 48.
    for (std::string_view n : names) mask = mask | Of(NameToLayer(n));
    return mask;
}

}  // namespace engine

// Recording and restoring a coin pile's resting layout.
#include "game/economy/CurrencyInitialState.h"

#include "engine/objects/Transform.h"
#include "engine/ui/RectTransform.h"

namespace game {

// Both lists are filled in the same pass, so one index names the same child in each. Restore
// relies on this, and on the child order not changing in between.
void CurrencyInitialState::Record() {
    const engine::Transform& pile = transform();
    InitialPositions.clear();
    InitialRotations.clear();
    InitialPositions.reserve(static_cast<std::size_t>(pile.childCount()));
    InitialRotations.reserve(static_cast<std::size_t>(pile.childCount()));
    for (const engine::Transform* child : pile.children()) {
        if (const auto* rect = dynamic_cast<const engine::RectTransform*>(child)) {
            InitialPositions.push_back(rect->anchoredPosition());
        } else {
            const engine::Vector3 local = child->localPosition();
            InitialPositions.emplace_back(local.x, local.y);
        }
        InitialRotations.push_back(child->localRotation());
    }
}

bool CurrencyInitialState::Restore(int index) const {
    const engine::Transform& pile = transform();
    const auto slot = static_cast<std::size_t>(index);
    // Covers children lost or added since recording: with 5 recorded and 3 left, index 3 is
    // refused; with 3 recorded and 5 present, index 4 is. A negative index is caught before the
    // wrapped slot value could be used.
    if (index < 0 || index >= pile.childCount() || slot >= InitialPositions.size() ||
        slot >= InitialRotations.size()) {
        return false;
    }
    engine::Transform* child = pile.children()[slot];
    if (auto* rect = dynamic_cast<engine::RectTransform*>(child)) {
        rect->SetAnchoredPosition(InitialPositions[slot]);
    } else {
        // Only x and y were recorded, so the child's current z is carried over. Scale is left to
        // the caller.
        const engine::Vector3 local = child->localPosition();
        child->SetLocalPosition(
            engine::Vector3(InitialPositions[slot].x, InitialPositions[slot].y, local.z));
    }
    child->SetLocalRotation(InitialRotations[slot]);
    return true;
}

}  // namespace game

// Where each coin of a pile rests between animations, recorded once so a pile can be put
// back after its coins have flown.
#pragma once

#include <vector>

#include "engine/objects/Component.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"

namespace game {

/// One entry per child of the pile, in child order: the anchored position (the local x and y
/// for a child without a RectTransform) and the local rotation.
class CurrencyInitialState : public engine::Component {
public:
    std::vector<engine::Vector2> InitialPositions;
    std::vector<engine::Quaternion> InitialRotations;

    /// Records every child of this object, replacing what was recorded before.
    void Record();
    /// Puts child `index` back where it was recorded; false when nothing was recorded for it.
    bool Restore(int index) const;
};

}  // namespace game

// What the game manager needs from the level-cash holder: setting the cash back to zero when
// gameplay starts. The currency asset implements it.
#pragma once

namespace game {

class ILevelCash {
public:
    virtual ~ILevelCash() = default;
    /// Leaves the level cash at 0.
    virtual void Reset() = 0;
};

}  // namespace game

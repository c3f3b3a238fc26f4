// Switches between scene levels by index through a static callback slot.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/StaticEvent.h"

namespace game {

class LevelActivator : public engine::Component {
public:
    std::vector<engine::Handle<engine::GameObject>> SceneLevels;

    /// Raised with a level index; the activator registers here when created and leaves when
    /// disabled.
    static inline engine::StaticEvent<int> ActivateLevel;

    /// Deactivates every entry, then activates entry `index` when it is in range.
    void ActiveLevel(int index);

    std::string TypeName() const override { return "LevelActivator"; }

protected:
    void Awake() override;
    void OnDisable() override;

private:
    bool subscribed_ = false;
};

}  // namespace game

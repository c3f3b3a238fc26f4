// Switches between scene levels by index through a static callback slot.
#pragma once

#include <vector>

#include "engine/objects/Component.h"
#include "engine/objects/Object.h"
#include "engine/events/StaticEvent.h"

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

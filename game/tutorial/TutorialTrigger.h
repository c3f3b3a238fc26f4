// A volume of the guided walk: the player walking into it tells the tutorial that the oven (or the
// cabinet) has been reached. Each volume counts once and goes away shortly after.
#pragma once

#include "engine/objects/Component.h"
#include "engine/objects/Object.h"

namespace game {

class TutorialManager;

class TutorialTrigger : public engine::Component {
public:
    engine::Handle<TutorialManager> Manager;
    /// true for the oven's volume, false for the cabinet's.
    bool IsOven = false;

    std::string TypeName() const override { return "TutorialTrigger"; }

protected:
    void OnTriggerEnter(engine::Collider& other) override;

private:
    bool entered_ = false;
};

}  // namespace game

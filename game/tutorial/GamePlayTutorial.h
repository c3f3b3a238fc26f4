// The first part of the tutorial: two panels in turn, one pointing at the cash counter and one at
// the bag, each with its own next button. The second click stores the UI tutorial as done.
#pragma once

#include "engine/objects/Component.h"
#include "engine/objects/Object.h"

namespace engine {
class Button;
class GameObject;
}  // namespace engine

namespace game {

/// Put it under the tutorial's UI root, which the tutorial shows when it starts: its first
/// frame then sees the UI-tutorial flag the tutorial has just cleared.
class GamePlayTutorial : public engine::Component {
public:
    /// "Buttons ".
    engine::Handle<engine::Button> currencyNext;
    engine::Handle<engine::Button> bagPackNext;
    /// "TutorialSteps": the two explanation panels.
    engine::Handle<engine::GameObject> currency;
    engine::Handle<engine::GameObject> bagpack;

    void OnCurrencyNext();
    void OnBagPackNext();

    std::string TypeName() const override { return "GamePlayTutorial"; }

protected:
    void Start() override;
};

}  // namespace game

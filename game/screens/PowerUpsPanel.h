// The power-ups screen shown before each level: a loading bar, the coin balance, the level's
// loot goal, a hint, the power-up buttons and, once the bar has filled, the play button.
#pragma once

#include <memory>
#include <string>

#include "engine/objects/Component.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Object.h"
#include "engine/tween/TweenHandle.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game {

class EconomyManager;
class LevelManager;

class PowerUpsPanel : public engine::Component {
public:
    static constexpr const char* kHint = "Submit the loot to escape.";

    /// Loading Data: seconds the bar takes to fill.
    float loadingTime = 2.0f;
    engine::Handle<engine::Image> loadingFill;
    engine::Handle<engine::GameObject> loadingPanel;
    engine::Handle<engine::GameObject> playButton;
    engine::Handle<engine::Text> coinText;
    engine::Handle<engine::Text> lootText;
    engine::Handle<engine::Text> hintText;
    /// other Script Ref.
    std::shared_ptr<EconomyManager> economyManager;
    engine::Handle<game::LevelManager> levelManager;

    /// "Collect  {target} loot." (two spaces after "Collect").
    static std::string LootText(int target);
    /// The goal of the level being played.
    int LevelTarget() const;
    /// Starts the level.
    void PlayGame();

    PowerUpsPanel() = default;
    PowerUpsPanel(const PowerUpsPanel&) = default;
    std::string TypeName() const override { return "PowerUpsPanel"; }

protected:
    void OnEnable() override;

private:
    engine::tween::TweenHandle loading_;
};

}  // namespace game

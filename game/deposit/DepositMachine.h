// The level's deposit machine: woken once by the player's approach (lever up, the remaining
// target shown as a negative red number), then for each deposit it adds up the items, pulls
// its lever and shows the deposited value against the target, red with a sad face when short,
// white with a happy face after a glitch show when the target is covered.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/objects/Component.h"
#include "engine/objects/Object.h"
#include "engine/content/Sprite.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TweenHandle.h"
#include "errand/Errand.h"

namespace engine {
class GameObject;
class SpriteRenderer;
class TextMesh;
class Transform;
}  // namespace engine

namespace game {

class LevelManager;
class PickAndDropItem;

class DepositMachine : public engine::Component {
public:
    // --- "Machine Data" ---------------------------------------------------------------------
    /// Moved along its local height.
    engine::Handle<engine::Transform> depositLever;
    /// The number display.
    engine::Handle<engine::TextMesh> depositAmount;
    /// Where deposited items fly to.
    engine::Handle<engine::Transform> depositPoint;
    // --- "Sprites Data" ---------------------------------------------------------------------
    engine::Handle<engine::SpriteRenderer> emojiSprite;
    /// 0: the shortfall face; 1: the target-covered face.
    std::vector<std::shared_ptr<const engine::Sprite>> emojiSprites;
    /// Shown while the machine works out a result.
    engine::Handle<engine::GameObject> glitchGIF;
    /// The level's remaining target as last read.
    std::int32_t target = 0;
    float depositLeverStartPosition = 1.711f;
    float depositLeverEndPosition = 0.3f;
    /// Found in the scene at start unless set.
    engine::Handle<LevelManager> lvlManager;

    // --- runtime ----------------------------------------------------------------------------
    engine::tween::TweenHandle leverTween;
    engine::tween::Sequence leverSequence;

    engine::Transform* GetDepositPoint() const;
    /// The wake-up show; fire-and-forget.
    CORVID::Tasks::Errand ActiveMachine();
    /// Adds up a deposit and shows it against the remaining target.
    void StartMachine(std::vector<PickAndDropItem*> allCollectedItems);
    /// The display routine; fire-and-forget.
    CORVID::Tasks::Errand UpdateText(std::int32_t amount);
    void UpdateEmoji(int index);
    void UpdateLever(bool isUp);

    static constexpr float kStartUpSeconds = 0.2f;
    static constexpr float kLeverSeconds = 0.5f;
    static constexpr float kWakeGlitchSeconds = 2.0f;
    static constexpr float kWakeHoldSeconds = 1.0f;
    static constexpr float kResultGlitchSeconds = 2.0f;
    static constexpr float kResultHoldSeconds = 1.0f;
    static constexpr const char* kMachineSound = "MachineSound";

    std::string TypeName() const override { return "DepositMachine"; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    CORVID::Tasks::Errand StartUp();
    void SetGlitch(bool shown);
    void SetDisplay(std::int32_t amount, bool shortfall);
    bool subscribed_ = false;
    /// Counts display routines; a newer one owns the display.
    int displayGeneration_ = 0;
};

/// On the deposit area's volume: the player entering shows the HUD's deposit button, leaving
/// hides it.
class ItemDepositTrigger : public engine::Component {
public:
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
    std::string TypeName() const override { return "ItemDepositTrigger"; }
};

/// On the approach volume: the player's first entry wakes the machine; later entries do
/// nothing.
class MachineActiveTrigger : public engine::Component {
public:
    bool isMachineActive = false;
    engine::Handle<DepositMachine> depositMachine;
    void OnTriggerEnter(engine::Collider& other) override;
    std::string TypeName() const override { return "MachineActiveTrigger"; }
};

}  // namespace game

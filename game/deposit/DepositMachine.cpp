// The deposit machine's shows. Every routine re-resolves the machine after each wait: the level
// may be gone by then.
#include "game/deposit/DepositMachine.h"

#include <string>

#include "engine/math/Color.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/SceneManager.h"
#include "engine/objects/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/render_model/SpriteRenderer.h"
#include "engine/render_model/TextMesh.h"
#include "engine/tween/DOTween.h"
#include "engine/tween/TweenShortcuts.h"
#include "game/core/GameEvents.h"
#include "game/interaction/InteractionSystemEvent.h"
#include "game/items/PickAndDropItem.h"
#include "game/levels/LevelManager.h"
#include "game/sound/SoundManager.h"

namespace game {

namespace {

using CORVID::Tasks::Errand;
constexpr const char* kPlayerTag = "Player";

// Built from the same method and machine for both Register and Unregister, so the delegate removed
// in OnDisable corresponds to the one added in StartUp.
engine::Delegate<engine::Transform*()> DepositPointProvider(DepositMachine* machine) {
    return engine::Delegate<engine::Transform*()>::From<&DepositMachine::GetDepositPoint>(machine);
}

engine::Delegate<void(std::vector<PickAndDropItem*>)> StartMachineProvider(
    DepositMachine* machine) {
    return engine::Delegate<void(std::vector<PickAndDropItem*>)>::From<
        &DepositMachine::StartMachine>(machine);
}

}  // namespace

void DepositMachine::OnEnable() {
    StartUp();
}

// Registers the providers only after the start-up delay, so until then the machine answers neither
// GetDepositPoint nor StartMachine.
Errand DepositMachine::StartUp() {
    const engine::Handle<DepositMachine> self(*this);
    co_await Errand::Delay(kStartUpSeconds);
    DepositMachine* machine = self.Get();
    // The machine may have been destroyed or disabled during the wait. Disabling and enabling it
    // within 0.2 seconds leaves two routines pending; the first to resume sets subscribed_ and the
    // second stops here, which prevents a double registration.
    if (machine == nullptr || !machine->isActiveAndEnabled() || machine->subscribed_) co_return;
    machine->subscribed_ = true;
    GameEvents::GetDepositPoint.Register(DepositPointProvider(machine));
    GameEvents::StartMachine.Register(StartMachineProvider(machine));
    if (!machine->lvlManager) machine->lvlManager = engine::SceneManager::FindObjectOfType<LevelManager>();
    if (LevelManager* levels = machine->lvlManager.Get()) {
        machine->target = levels->GetCurrentLevelTarget();
    }
}

void DepositMachine::OnDisable() {
    leverTween.Kill();
    leverSequence.Kill();
    // When disabled before StartUp finished, nothing was registered, so only the tweens need
    // stopping.
    if (!subscribed_) return;
    subscribed_ = false;
    GameEvents::GetDepositPoint.Unregister(DepositPointProvider(this));
    GameEvents::StartMachine.Unregister(StartMachineProvider(this));
}

engine::Transform* DepositMachine::GetDepositPoint() const {
    return depositPoint.Get();
}

void DepositMachine::SetGlitch(bool shown) {
    if (engine::GameObject* glitch = glitchGIF.Get()) glitch->SetActive(shown);
}

// Timeline: the lever starts rising and the glitch appears at once, the target shows at 2 seconds
// and the glitch goes at 3.
Errand DepositMachine::ActiveMachine() {
    const engine::Handle<DepositMachine> self(*this);
    SoundManager::InvokePlaySound(kMachineSound);
    if (engine::Transform* lever = depositLever.Get()) {
        leverTween.Replace(engine::tween::DOLocalMoveY(*lever, depositLeverStartPosition,
                                                       kLeverSeconds)
                               .SetEase(engine::tween::Ease::OutQuad));
    }
    SetGlitch(true);
    co_await Errand::Delay(kWakeGlitchSeconds);
    // Negating the target selects UpdateText's immediate shortfall branch: a target of 500 appears
    // as a red -500.
    if (DepositMachine* machine = self.Get()) machine->UpdateText(-machine->target);
    co_await Errand::Delay(kWakeHoldSeconds);
    if (DepositMachine* machine = self.Get()) machine->SetGlitch(false);
}

// Items worth 100 and 250 against a target of 500 give 350 - 500 = -150, shown in red at once;
// against a target of 300 they give 50, shown in white after the glitch. Null entries are skipped,
// and items without catalogue data add nothing to the sum.
void DepositMachine::StartMachine(std::vector<PickAndDropItem*> allCollectedItems) {
    std::int64_t sum = 0;
    for (PickAndDropItem* item : allCollectedItems) {
        if (item == nullptr) continue;
        if (const ItemData* data = InteractionSystemEvent::InvokeOnGettingItemData(item->ItemId())) {
            sum += data->ItemPrice;
        }
    }
    UpdateLever(false);
    for (PickAndDropItem* item : allCollectedItems) {
        if (item != nullptr) item->gameObject().SetActive(false);
    }
    // Read again because the target may have changed since StartUp; without a level manager the
    // last value read stays in use.
    if (LevelManager* levels = lvlManager.Get()) target = levels->GetCurrentLevelTarget();
    UpdateText(static_cast<std::int32_t>(sum - target));
}

void DepositMachine::UpdateEmoji(int index) {
    engine::SpriteRenderer* renderer = emojiSprite.Get();
    // emojiSprites is empty until it is filled from outside, so the bounds check leaves the
    // current face in place instead of reading past the list.
    if (renderer == nullptr || index < 0 || index >= static_cast<int>(emojiSprites.size())) return;
    renderer->sprite = emojiSprites[static_cast<std::size_t>(index)];
}

void DepositMachine::SetDisplay(std::int32_t amount, bool shortfall) {
    engine::TextMesh* display = depositAmount.Get();
    if (display == nullptr) return;
    display->SetColor(shortfall ? engine::Color(1, 0, 0, 1) : engine::Color(1, 1, 1, 1));
    display->SetText(std::to_string(amount));
}

Errand DepositMachine::UpdateText(std::int32_t amount) {
    // Each call takes a new number, shortfalls included, so an older routine still waiting finds a
    // mismatch and stops before overwriting the newer result.
    const int generation = ++displayGeneration_;
    if (amount < 0) {
        UpdateEmoji(0);
        SetDisplay(amount, true);
        co_return;
    }
    // The component can be destroyed while the routine waits, so after each delay members are
    // reached through this handle rather than through this.
    const engine::Handle<DepositMachine> self(*this);
    SetGlitch(true);
    co_await Errand::Delay(kResultGlitchSeconds);
    DepositMachine* machine = self.Get();
    if (machine == nullptr || machine->displayGeneration_ != generation) co_return;
    // The happy face appears at 2 seconds, while the number stays unchanged until the glitch is
    // hidden at 3.
    machine->UpdateEmoji(1);
    co_await Errand::Delay(kResultHoldSeconds);
    machine = self.Get();
    if (machine == nullptr || machine->displayGeneration_ != generation) co_return;
    machine->SetGlitch(false);
    machine->SetDisplay(amount, false);
}

// Passing true only plays the sound. Passing false pulls the lever down and returns it, half a
// second each way, so it ends raised and ready for the next deposit.
void DepositMachine::UpdateLever(bool isUp) {
    SoundManager::InvokePlaySound(kMachineSound);
    if (isUp) return;
    engine::Transform* lever = depositLever.Get();
    if (lever == nullptr) return;
    // Both the wake-up tween and an earlier pull move the same local height, so they are stopped
    // first; otherwise two animations would compete for the lever.
    leverTween.Kill();
    leverSequence.Kill();
    leverSequence = engine::tween::DOTween::Sequence();
    // Ties the sequence to the machine's object, so it does not go on moving a lever that was
    // destroyed with it.
    leverSequence.SetLink(gameObject());
    leverSequence.Append(engine::tween::DOLocalMoveY(*lever, depositLeverEndPosition, kLeverSeconds)
                             .SetEase(engine::tween::Ease::OutQuad));
    leverSequence.Append(
        engine::tween::DOLocalMoveY(*lever, depositLeverStartPosition, kLeverSeconds)
            .SetEase(engine::tween::Ease::OutQuad));
}

void ItemDepositTrigger::OnTriggerEnter(engine::Collider& other) {
    // The tag check keeps other colliders, such as loot, from switching the button.
    if (other.gameObject().CompareTag(kPlayerTag)) GameEvents::InvokeOnShowDepositButton(true);
}

void ItemDepositTrigger::OnTriggerExit(engine::Collider& other) {
    if (other.gameObject().CompareTag(kPlayerTag)) GameEvents::InvokeOnShowDepositButton(false);
}

void MachineActiveTrigger::OnTriggerEnter(engine::Collider& other) {
    if (isMachineActive || !other.gameObject().CompareTag(kPlayerTag)) return;
    // Set before the wake-up show starts and not cleared here, so walking out and back in does not
    // replay it.
    isMachineActive = true;
    if (DepositMachine* machine = depositMachine.Get()) machine->ActiveMachine();
}

}  // namespace game

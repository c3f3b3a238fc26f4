// The static event hub through which subsystems that hold no reference to each other raise
// notifications and ask for shared objects (player, camera, deposit point, a bag item).
#pragma once

#include <string>
#include <vector>

#include "engine/events/StaticEvent.h"
#include "engine/math/Vector2.h"

namespace engine {
class Camera;
class GameObject;
class RectTransform;
class Transform;
}  // namespace engine

namespace game {

class PickAndDropItem;

/// Eight events (subscribe / unsubscribe on the slot itself, raise through Invoke...) and seven
/// provider slots (the provider registers its own callback when enabled and unregisters it when
/// disabled). Every slot starts empty; raising an empty event does nothing and asking an empty
/// provider answers none (nullptr). Main thread only.
class GameEvents {
public:
    GameEvents() = delete;

    // --- events -------------------------------------------------------------------------
    static inline engine::StaticEvent<> OnCoinUpdate;
    static inline engine::StaticEvent<std::string> OnShowToast;
    static inline engine::StaticEvent<bool> OnShowDepositButton;
    /// Message text and the label's anchored position.
    static inline engine::StaticEvent<std::string, engine::Vector2> ShowMessage;
    static inline engine::StaticEvent<> OnTargetComplete;
    static inline engine::StaticEvent<bool> OnControllerHandler;
    static inline engine::StaticEvent<> OnResetParticle;
    /// The HUD's deposit button was pressed; the inventory runs its deposit.
    static inline engine::StaticEvent<> OnDepositPressed;

    // --- provider slots -----------------------------------------------------------------
    static inline engine::ProviderSlot<engine::Transform*()> OnPlayerTransform;
    static inline engine::ProviderSlot<engine::Transform*()> GetDepositPoint;
    /// The deposit machine takes the items of one deposit; the list lives for the call only.
    static inline engine::ProviderSlot<void(std::vector<PickAndDropItem*>)> StartMachine;
    static inline engine::ProviderSlot<engine::Camera*()> OnGetCamera;
    /// One carried item taken out of the bag, or nullptr when the bag has none to give.
    static inline engine::ProviderSlot<PickAndDropItem*()> GetBagPackItem;
    /// The bag contents panel the HUD shows while the bag is open (the inventory provides it).
    static inline engine::ProviderSlot<engine::GameObject*()> GetBagPackPanel;
    /// The HUD's bag icon: where crosshair loot flies to (the HUD provides it).
    static inline engine::ProviderSlot<engine::RectTransform*()> GetBagPackIcon;

    // --- raise operations ---------------------------------------------------------------
    static void InvokeOnCoinUpdate();
    static void InvokeOnShowToast(const std::string& message);
    static void InvokeOnShowDepositButton(bool value);
    static void InvokeShowMessage(const std::string& msg, engine::Vector2 pos);
    static void InvokeOnTargetComplete();
    static void InvokeOnControllerHandler(bool value);
    static void InvokeOnResetParticle();
    static void InvokeOnDepositPressed();
    /// Every provider runs; the answer is the last-added one's, or nullptr when none is there.
    static engine::Transform* InvokeOnPlayerTransform();
    static engine::Transform* InvokeGetDepositPoint();
    static void InvokeStartMachine(const std::vector<PickAndDropItem*>& items);
    static engine::Camera* InvokeOnGetCamera();
    static PickAndDropItem* InvokeGetBagPackItem();
    static engine::GameObject* InvokeGetBagPackPanel();
    static engine::RectTransform* InvokeGetBagPackIcon();

    /// Empties every slot (engine resets between tests; a game never needs it).
    static void ClearAll();
};

}  // namespace game

// Raise operations of the event hub: thin calls, so an empty slot costs one atomic load.
#include "game/core/GameEvents.h"

namespace game {

void GameEvents::InvokeOnCoinUpdate() {
    OnCoinUpdate.Invoke();
}
void GameEvents::InvokeOnShowToast(const std::string& message) {
    OnShowToast.Invoke(message);
}
void GameEvents::InvokeOnShowDepositButton(bool value) {
    OnShowDepositButton.Invoke(value);
}
void GameEvents::InvokeShowMessage(const std::string& msg, engine::Vector2 pos) {
    ShowMessage.Invoke(msg, pos);
}
void GameEvents::InvokeOnTargetComplete() {
    OnTargetComplete.Invoke();
}
void GameEvents::InvokeOnControllerHandler(bool value) {
    OnControllerHandler.Invoke(value);
}
void GameEvents::InvokeOnResetParticle() {
    OnResetParticle.Invoke();
}
void GameEvents::InvokeOnDepositPressed() {
    OnDepositPressed.Invoke();
}

// Invoke gives an optional that is empty when no provider is registered, and value_or turns that
// into nullptr. A provider that itself answers nullptr looks the same, so callers must null-check
// and cannot tell the two cases apart.
engine::Transform* GameEvents::InvokeOnPlayerTransform() {
    return OnPlayerTransform.Invoke().value_or(nullptr);
}
engine::Transform* GameEvents::InvokeGetDepositPoint() {
    return GetDepositPoint.Invoke().value_or(nullptr);
}
// The slot's signature takes the vector by value, so the provider works on its own list, but the
// pointers still refer to the same items.
void GameEvents::InvokeStartMachine(const std::vector<PickAndDropItem*>& items) {
    StartMachine.Invoke(items);
}
engine::Camera* GameEvents::InvokeOnGetCamera() {
    return OnGetCamera.Invoke().value_or(nullptr);
}
PickAndDropItem* GameEvents::InvokeGetBagPackItem() {
    return GetBagPackItem.Invoke().value_or(nullptr);
}
engine::GameObject* GameEvents::InvokeGetBagPackPanel() {
    return GetBagPackPanel.Invoke().value_or(nullptr);
}
engine::RectTransform* GameEvents::InvokeGetBagPackIcon() {
    return GetBagPackIcon.Invoke().value_or(nullptr);
}

// The slots are static and outlive a scene, so a slot added to the class needs its own line here.
// Components are not told: a DepositMachine keeps subscribed_ true and registers again only after
// being disabled and enabled.
void GameEvents::ClearAll() {
    OnCoinUpdate.Clear();
    OnShowToast.Clear();
    OnShowDepositButton.Clear();
    ShowMessage.Clear();
    OnTargetComplete.Clear();
    OnControllerHandler.Clear();
    OnResetParticle.Clear();
    OnDepositPressed.Clear();
    OnPlayerTransform.Clear();
    GetDepositPoint.Clear();
    StartMachine.Clear();
    OnGetCamera.Clear();
    GetBagPackItem.Clear();
    GetBagPackPanel.Clear();
    GetBagPackIcon.Clear();
}

}  // namespace game

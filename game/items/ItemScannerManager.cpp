// The scanner's per-frame pass: one projection and at most one ray per item, no allocation.
#include "game/items/ItemScannerManager.h"

#include "engine/camera/Camera.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/SceneManager.h"
#include "engine/objects/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "game/core/GameEvents.h"
#include "game/items/CollectableItem.h"

namespace game {

using engine::Vector3;

void ItemScannerManager::Start() {
    if (!mainCamera) mainCamera = GameEvents::InvokeOnGetCamera();
    if (!mainCamera) mainCamera = engine::Camera::main();
    TakeListLater();
}

CORVID::Tasks::Errand ItemScannerManager::TakeListLater() {
    const engine::Handle<ItemScannerManager> self(*this);
    co_await CORVID::Tasks::Errand::Delay(kTakeListSeconds);
    if (ItemScannerManager* scanner = self.Get()) scanner->GetCollectableItem();
}

void ItemScannerManager::GetCollectableItem() {
    allItems.clear();
    std::vector<CollectableItem*> found;
    engine::SceneManager::FindObjectsOfType(found);
    for (CollectableItem* item : found) allItems.emplace_back(*item);
    isScanning = true;
}

void ItemScannerManager::Update() {
    Scan();
}

void ItemScannerManager::Scan() {
    if (!isScanning || allItems.empty()) return;
    engine::Camera* camera = mainCamera.Get();
    if (camera == nullptr) return;
    for (const auto& handle : allItems) {
        if (CollectableItem* item = handle.Get()) ScanItem(*item, *camera);
    }
}

void ItemScannerManager::ScanItem(CollectableItem& item, engine::Camera& camera) {
    const auto hide = [&item] {
        if (!item.isInteract) item.HighlighItem(false);
    };
    const Vector3 itemPosition = item.transform().position();
    const Vector3 screen = camera.WorldToScreenPoint(itemPosition);
    if (screen.z < 0.0f) {
        hide();
        return;
    }
    engine::RectTransform* area = ScanPanel.Get();
    const engine::Canvas* canvas = Canvas.Get();
    const engine::Camera* canvasCamera = canvas != nullptr ? canvas->worldCamera() : nullptr;
    if (area == nullptr || !engine::RectTransformUtility::RectangleContainsScreenPoint(
                               *area, engine::Vector2(screen.x, screen.y), canvasCamera)) {
        hide();
        return;
    }
    const Vector3 origin = camera.transform().position();
    const Vector3 toItem = itemPosition - origin;
    engine::RaycastHit hit;
    if (engine::Physics::Raycast(origin, toItem, hit, toItem.magnitude(), ObstacleLayerMask,
                                 engine::QueryTriggerInteraction::Ignore) &&
        &hit.collider->transform() != &item.transform()) {
        hide();
        return;
    }
    if (!item.IsDeposit() && !item.isCollected && !item.isInteract) item.HighlighItem(true);
}

}  // namespace game

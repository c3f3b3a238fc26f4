// The scanner's per-frame pass: one projection and at most one ray per item, no allocation; the
// camera and the scan area are read once a pass.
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

// The camera supplied through the game event comes first and the main camera is the fallback. The
// list is taken later, so Scan does nothing until then.
void ItemScannerManager::Start() {
    if (!mainCamera) mainCamera = GameEvents::InvokeOnGetCamera();
    if (!mainCamera) mainCamera = engine::Camera::main();
    TakeListLater();
}

// The wait can outlast the scanner, so a handle is held across it and resolved again before the
// list is taken.
CORVID::Tasks::Errand ItemScannerManager::TakeListLater() {
    const engine::Handle<ItemScannerManager> self(*this);
    co_await CORVID::Tasks::Errand::Delay(kTakeListSeconds);
    if (ItemScannerManager* scanner = self.Get()) scanner->GetCollectableItem();
}

// Rebuilds the list from nothing, so a repeated call leaves no duplicates. Loot created afterwards
// is not scanned until this runs again.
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

// Filled anew by each Scan and passed to ScanItem read-only. The box is used only when the canvas
// has no camera, because the area's world corners are then already screen pixels.
struct ItemScannerManager::View {
    engine::ScreenProjection projection;
    Vector3 eye;
    engine::RectTransform* area = nullptr;
    const engine::Camera* areaCamera = nullptr;
    // On a screen-space canvas the area covers no more than its corners' box on the screen (a
    // pixel wider, for rounding): what projects outside is out of the area without the exact test.
    bool boxed = false;
    engine::Vector2 boxMin;
    engine::Vector2 boxMax;
};

void ItemScannerManager::Scan() {
    if (!isScanning || allItems.empty()) return;
    engine::Camera* camera = mainCamera.Get();
    if (camera == nullptr) return;
    View view;
    view.projection = camera->screenProjection();
    view.eye = camera->transform().position();
    view.area = ScanPanel.Get();
    const engine::Canvas* canvas = Canvas.Get();
    view.areaCamera = canvas != nullptr ? canvas->worldCamera() : nullptr;
    if (view.area != nullptr && view.areaCamera == nullptr) {
        Vector3 corners[4];
        view.area->GetWorldCorners(corners);
        // The box starts at a real corner; starting from the default value could stretch it to a
        // point outside the area.
        view.boxMin = view.boxMax = engine::Vector2(corners[0].x, corners[0].y);
        for (const Vector3& c : corners) {
            view.boxMin = engine::Vector2::Min(view.boxMin, engine::Vector2(c.x, c.y));
            view.boxMax = engine::Vector2::Max(view.boxMax, engine::Vector2(c.x, c.y));
        }
        view.boxMin -= engine::Vector2::one;
        view.boxMax += engine::Vector2::one;
        view.boxed = true;
    }
    for (const auto& handle : allItems) {
        // Handles of destroyed items resolve to null and are passed over, so the list need not be
        // pruned.
        if (CollectableItem* item = handle.Get()) ScanItem(*item, view);
    }
}

// The tests run from cheap to costly: behind the camera, outside the area, then the ray. The first
// one that fails hides the item and ends its scan, so rays are cast only for items inside the
// area.
void ItemScannerManager::ScanItem(CollectableItem& item, const View& view) {
    // An item in the middle of an interaction keeps whatever label and outline state that
    // interaction gave it.
    const auto hide = [&item] {
        if (!item.isInteract) item.HighlighItem(false);
    };
    const Vector3 itemPosition = item.transform().position();
    const Vector3 screen = view.projection.WorldToScreenPoint(itemPosition);
    // A point behind the camera can still project to coordinates inside the area, so depth is
    // checked before x and y are used.
    if (screen.z < 0.0f) {
        hide();
        return;
    }
    const engine::Vector2 point(screen.x, screen.y);
    if (view.area == nullptr ||
        (view.boxed && (point.x < view.boxMin.x || point.y < view.boxMin.y ||
                        point.x > view.boxMax.x || point.y > view.boxMax.y)) ||
        !engine::RectTransformUtility::RectangleContainsScreenPoint(*view.area, point,
                                                                    view.areaCamera)) {
        hide();
        return;
    }
    const Vector3 toItem = itemPosition - view.eye;
    engine::RaycastHit hit;
    // The ray is no longer than the distance to the item, so things beyond it cannot hide it. A
    // first hit on the item's own object counts as a clear view, which matters because the default
    // mask includes the Interactable layer.
    if (engine::Physics::Raycast(view.eye, toItem, hit, toItem.magnitude(), ObstacleLayerMask,
                                 engine::QueryTriggerInteraction::Ignore) &&
        &hit.collider->transform() != &item.transform()) {
        hide();
        return;
    }
    if (!item.IsDeposit() && !item.isCollected && !item.isInteract) item.HighlighItem(true);
}

}  // namespace game

// The loot scanner: every frame it shows the price label and outline of each item inside a
// screen area that is not hidden behind an obstacle, and hides the others.
#pragma once

#include <string>
#include <vector>

#include "engine/objects/Component.h"
#include "engine/objects/LayerMask.h"
#include "engine/objects/Object.h"
#include "errand/Errand.h"

namespace engine {
class Camera;
class Canvas;
class RectTransform;
}  // namespace engine

namespace game {

class CollectableItem;

class ItemScannerManager : public engine::Component {
public:
    /// Items scanned, taken once, 2 s after start.
    std::vector<engine::Handle<CollectableItem>> allItems;
    /// The scan area on the screen.
    engine::Handle<engine::RectTransform> ScanPanel;
    /// Its camera is used for the rectangle test (none: a screen-space overlay).
    engine::Handle<engine::Canvas> Canvas;
    /// Layers that hide an item: walls, furniture and doors.
    engine::LayerMask ObstacleLayerMask = engine::LayerMask::Of(engine::Layers::Default) |
                                          engine::LayerMask::Of(engine::Layers::Interactable);
    engine::Handle<engine::Camera> mainCamera;
    bool isScanning = false;

    /// Takes every active collectable of the scene into the list.
    void GetCollectableItem();
    /// One scan of the list (what each frame does).
    void Scan();

    static constexpr float kTakeListSeconds = 2.0f;

    std::string TypeName() const override { return "ItemScannerManager"; }

protected:
    void Start() override;
    void Update() override;

private:
    /// What one scan reads once for every item: the camera's projection and eye, the scan area.
    struct View;
    CORVID::Tasks::Errand TakeListLater();
    void ScanItem(CollectableItem& item, const View& view);
};

}  // namespace game

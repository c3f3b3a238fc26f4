// Loot objects get their carried-item and collectable components, an outline and a price tag
// that shows on the side facing the camera.
#include "game/items/LootBehaviours.h"

#include <algorithm>
#include <string>

#include "engine/objects/GameObject.h"
#include "engine/objects/LayerMask.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render_model/Outline.h"
#include "engine/render_model/SpriteRenderer.h"
#include "engine/render_model/TextMesh.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "game/items/CollectableItem.h"
#include "game/items/ItemHeighlight.h"
#include "game/items/ItemScannerManager.h"
#include "game/items/LootSprites.h"
#include "game/items/PickAndDropItem.h"
#include "game/levels/PrefabRegistry.h"

namespace game::items {

namespace {

using engine::GameObject;
using engine::Vector3;

// How far the tag floats beyond the item's surface.
constexpr float kTagGap = 0.12f;
// Half the tag's height in the world (its sprite is 48 px at 240 px a unit).
constexpr float kTagHalfHeight = 0.1f;
// A box seen across a corner shows up to about 1.5 half sides from its centre on screen.
constexpr float kCornerReach = 1.5f;

float HalfExtent(const GameObject& loot) {
    if (const auto* box = loot.GetComponent<engine::BoxCollider>()) {
        const Vector3 s = box->size();
        return std::max({s.x, s.y, s.z}) * 0.5f;
    }
    return 0.15f;
}

engine::TextMesh* AddPriceTag(GameObject& loot) {
    GameObject* tag = GameObject::Create(kPriceTagName, &loot.transform());
    tag->SetLayer(engine::Layers::PriceTag);
    auto* backing = tag->AddComponent<engine::SpriteRenderer>();
    backing->sprite = PriceTagSprite();
    auto* heighlight = tag->AddComponent<ItemHeighlight>();
    heighlight->offsetDistance = HalfExtent(loot) + kTagGap;
    // Far enough up the view that the whole tag clears the item's outline on screen; the gap
    // again, since the tag stands nearer the camera than the item and, seen from above, lower.
    heighlight->liftAboveItem = HalfExtent(loot) * kCornerReach + kTagHalfHeight + kTagGap;
    GameObject* text = GameObject::Create(kPriceTextName, &tag->transform());
    // In front of the backing: the tag looks away from the camera, so -Z is towards it.
    text->transform().SetLocalPosition(Vector3(0.0f, 0.0f, -0.01f));
    auto* label = text->AddComponent<engine::TextMesh>();
    label->fontSize = 0.11f;
    label->SetColor(engine::Color(0.15f, 0.1f, 0.0f, 1.0f));
    tag->SetActive(false);  // shown by the scanner and when aimed at
    return label;
}

}  // namespace

void AttachLoot(GameObject& loot, const char* itemId) {
    if (loot.GetComponent<PickAndDropItem>() != nullptr) return;
    auto* outline = loot.AddComponent<engine::Outline>();
    outline->SetEnabled(false);
    auto* item = loot.AddComponent<PickAndDropItem>();
    item->SetItemId(itemId);
    auto* collectable = loot.AddComponent<CollectableItem>();
    collectable->PriceText = AddPriceTag(loot);
    collectable->outline = outline;
    collectable->pickAndDropItem = item;
    item->collectableItem = collectable;
}

void RegisterLootBehaviours() {
    levels::PrefabRegistry::AddBehaviour(
        "loot", [](GameObject& loot, const levels::LevelPlacement& p) {
            AttachLoot(loot, p.item.c_str());
        });
}

GameObject* AddItemScannerToScene() {
    GameObject* canvasObject = GameObject::CreateWith<engine::RectTransform>("LootCanvas");
    canvasObject->AddComponent<engine::CanvasScaler>()->matchWidthOrHeight = 0.5f;
    auto* canvas = canvasObject->AddComponent<engine::Canvas>();
    canvas->sortingOrder = 10;  // the bag panel covers the controls
    GameObject* area = GameObject::CreateWith<engine::RectTransform>("ScanArea",
                                                                     &canvasObject->transform());
    auto* rect = static_cast<engine::RectTransform*>(&area->transform());
    // The middle of the view: loot at the screen's edges is not scanned.
    rect->SetAnchors({0.2f, 0.15f}, {0.8f, 0.85f});
    rect->SetSizeDelta(engine::Vector2::zero);
    rect->SetAnchoredPosition(engine::Vector2::zero);

    GameObject* scannerObject = GameObject::Create("ItemScanner");
    auto* scanner = scannerObject->AddComponent<ItemScannerManager>();
    scanner->ScanPanel = rect;
    scanner->Canvas = canvas;
    return canvasObject;
}

}  // namespace game::items

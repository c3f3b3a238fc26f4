// Collectable loot: hover, interact and touch from the crosshair and the hand, the price label
// and the outline.
#include "game/items/CollectableItem.h"

#include <cstdint>

#include "engine/objects/GameObject.h"
#include "engine/objects/LayerMask.h"
#include "engine/math/Quaternion.h"
#include "engine/objects/Transform.h"
#include "engine/render_model/Outline.h"
#include "engine/render_model/TextMesh.h"
#include "engine/tween/TweenShortcuts.h"
#include "game/core/GameEvents.h"
#include "game/interaction/InteractionSystemEvent.h"
#include "game/interaction/InteractionTutorialEvents.h"
#include "game/items/PickAndDropItem.h"
#include "game/persistence/PreferenceHandler.h"

namespace game {

namespace {

// Applies the layer to the object and, by recursion, to its whole subtree, so child meshes and
// labels change together with the root.
void SetLayerTree(engine::GameObject& object, int layer) {
    object.SetLayer(layer);
    for (std::size_t i = 0; i < object.childObjectCount(); ++i) {
        SetLayerTree(object.childObject(i), layer);
    }
}

}  // namespace

std::string CollectableItem::PriceLabel(std::int32_t price) {
    return "$ " + std::to_string(price);
}

void CollectableItem::Awake() {
    // Covers the price label as well; SetPriceLayer in Start then moves the label to its own
    // layer, so it has to run later than this.
    SetLayer("Item");
    if (!outline) outline = gameObject().GetComponent<engine::Outline>();
    if (!pickAndDropItem) pickAndDropItem = gameObject().GetComponent<PickAndDropItem>();
}

void CollectableItem::Start() {
    // Tried again for components that were not there yet in Awake; a handle that is already set is
    // kept.
    if (!outline) outline = gameObject().GetComponent<engine::Outline>();
    if (!pickAndDropItem) pickAndDropItem = gameObject().GetComponent<PickAndDropItem>();
    if (PickAndDropItem* item = pickAndDropItem.Get()) {
        if (const ItemData* data = InteractionSystemEvent::InvokeOnGettingItemData(item->ItemId())) {
            // With no answer from the hub, itemPrice keeps the value it had.
            itemPrice = data->ItemPrice;
        }
    }
    SetOutlineWidth(kOutlineWidth);
    if (engine::TextMesh* label = PriceText.Get()) {
        // Remembers the label's scale as it was set up, before anything here changes it.
        priceTargetScale = label->transform().localScale();
    }
    ShowPrice();
    SetPriceLayer();
}

void CollectableItem::ShowPrice() {
    if (engine::TextMesh* label = PriceText.Get()) label->SetText(PriceLabel(itemPrice));
}

void CollectableItem::SetPriceLayer() {
    if (engine::TextMesh* label = PriceText.Get()) {
        SetLayerTree(label->gameObject(), engine::Layers::PriceTag);
    }
}

engine::Vector3 CollectableItem::GetScale() const {
    return transform().localScale();
}

void CollectableItem::SetLayer(std::string_view layerName) {
    const int layer = engine::LayerMask::NameToLayer(layerName);
    // An unknown layer name leaves the current layers as they are.
    if (layer < 0) return;
    SetLayerTree(gameObject(), layer);
}

void CollectableItem::OutlineHandler(bool status) {
    if (engine::Outline* effect = outline.Get()) effect->SetEnabled(status);
}

void CollectableItem::SetOutlineWidth(float width) {
    if (engine::Outline* effect = outline.Get()) effect->SetWidth(width);
}

void CollectableItem::SetOutlineColor(const engine::Color& color) {
    if (engine::Outline* effect = outline.Get()) effect->SetColor(color);
}

void CollectableItem::ShowPriceLabel(bool status) {
    engine::TextMesh* label = PriceText.Get();
    if (label == nullptr) return;
    // The text is rewritten just before it is shown, so a price changed while the label was hidden
    // is right.
    if (status) ShowPrice();
    // The tag is the label's parent when it has a backing; otherwise the label itself.
    engine::Transform* tag = label->transform().parent();
    // The parent is ruled out when it is this item's own transform; switching that off would hide
    // the whole item, not just its label.
    engine::GameObject& shown =
        (tag != nullptr && tag != &transform()) ? tag->gameObject() : label->gameObject();
    if (shown.activeSelf() != status) shown.SetActive(status);
}

void CollectableItem::HighlighItem(bool status) {
    ShowPriceLabel(status);
    OutlineHandler(status);
}

void CollectableItem::SetHighlight(bool status) {
    // Once the player has interacted, highlighting is frozen until ResetItem clears isInteract. A
    // deposited item can still be switched off, but not on.
    if (isInteract) return;
    if (status && isDeposit) return;
    HighlighItem(status);
}

void CollectableItem::HighlightItem(bool status) {
    if (engine::GameObject* marker = Highlight.Get()) marker->SetActive(status);
}

void CollectableItem::DisableHighlight() {
    engine::GameObject* marker = Highlight.Get();
    if (marker == nullptr) return;
    if (engine::Transform* parent = marker->transform().parent()) {
        // Switches off the marker's parent, not the marker itself, so anything else under that
        // parent disappears too.
        parent->gameObject().SetActive(false);
    }
}

void CollectableItem::OnHoverEnter() {
    if (isDeposit || isCollected) return;
    isPlayerTargetting = true;
    OutlineHandler(true);
    if (!PreferenceHandler::IsTutorialComplete()) InteractionTutorialEvents::InvokeOnCrosshairItem();
}

void CollectableItem::OnHoverExit() {
    isPlayerTargetting = false;
    ResetItem();
}

void CollectableItem::ResetItem() {
    // A collected item keeps its state; the hover exit that follows a pickup must not undo it.
    if (isCollected) return;
    isInteract = false;
    OutlineHandler(false);
    HighlighItem(false);
    if (PickAndDropItem* item = pickAndDropItem.Get()) item->ResetItem();
}

void CollectableItem::OnInteract(engine::RectTransform* bagPackTransform) {
    if (bagPackTransform == nullptr) return;
    isInteract = true;
    HighlighItem(false);
    PickAndDropItem* item = pickAndDropItem.Get();
    // The hub passes this question to InventoryManager::CheckItemByString, which tests the item's
    // catalogue price against the bag's capacity. An item without a PickAndDropItem takes the
    // refusal branch too.
    if (item != nullptr && InteractionSystemEvent::InvokeCanCollectItem(item->ItemId())) {
        item->ItemMoveTowardsBag(bagPackTransform);
    } else {
        GameEvents::InvokeOnResetParticle();
        GameEvents::InvokeOnShowToast(kNoSpaceToast);
    }
}

void CollectableItem::OnTouch(engine::Transform* parentTransform) {
    // Moves the whole tree, label included, to the hand's layer.
    SetLayer("Gun");
    isInteract = true;
    HighlighItem(false);
    if (parentTransform != nullptr) transform().SetParent(parentTransform, true);
    if (PickAndDropItem* item = pickAndDropItem.Get()) item->ItemCollected();
    // Set after SetParent, because local position and rotation are relative to the new parent.
    transform().SetLocalPosition(itenHandPos);
    transform().SetLocalRotation(engine::Quaternion::identity);
    handScaleTween.Replace(engine::tween::DOScale(transform(), itemHandScale, kHandScaleSeconds));
    if (!PreferenceHandler::IsTutorialComplete()) InteractionTutorialEvents::InvokeOnItemCollected();
}

void CollectableItem::ReduceItemPrice(int percentage) {
    // The product is computed in 64 bits so a large price can't overflow. The division drops the
    // fraction of the cut: 10 percent of 99 gives 9, so the new price is 90.
    const std::int64_t cut = static_cast<std::int64_t>(percentage) * itemPrice / 100;
    UpdateItemPrice(static_cast<std::int32_t>(itemPrice - cut));
}

// Changes the shared catalogue entry as well as this item, so InventoryManager::PriceOf uses the
// new price for every item with the same id.
void CollectableItem::UpdateItemPrice(std::int32_t newPrice) {
    itemPrice = newPrice;
    PickAndDropItem* item = pickAndDropItem.Get();
    if (item == nullptr) return;
    // An unknown id is answered with the catalogue's first entry: that one is another item's
    // price and must not change.
    ItemData* data = InteractionSystemEvent::InvokeOnGettingItemData(item->ItemId());
    if (data != nullptr && data->ItemId == item->ItemId()) data->ItemPrice = newPrice;
}

}  // namespace game

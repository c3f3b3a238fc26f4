// The player-facing side of a piece of loot: its price on a floating "$ {0}" label, the outline
// when aimed at or scanned, and the interactable the crosshair flies into the bag and the hand
// grabs. Its PickAndDropItem on the same object does the physical work.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/math/Color.h"
#include "engine/objects/Component.h"
#include "engine/objects/Object.h"
#include "engine/math/Vector3.h"
#include "engine/tween/TweenHandle.h"
#include "game/core/ICollectableTarget.h"

namespace engine {
class GameObject;
class Outline;
class TextMesh;
}  // namespace engine

namespace game {

class PickAndDropItem;

class CollectableItem : public engine::Component, public ICollectableTarget {
public:
    // --- editor fields ----------------------------------------------------------------------
    /// A highlight marker, switched by HighlightItem; DisableHighlight switches its parent off.
    engine::Handle<engine::GameObject> Highlight;
    /// The price label; its object is shown and hidden with it.
    engine::Handle<engine::TextMesh> PriceText;

    // --- runtime ----------------------------------------------------------------------------
    engine::Handle<engine::Outline> outline;
    engine::Handle<PickAndDropItem> pickAndDropItem;
    /// Grabbed, in the bag, held, or carried by an enemy.
    bool isCollected = false;
    engine::Vector3 priceTargetScale = engine::Vector3::one;
    /// An interaction is under way (bag flight, hand grab, drop in flight): the scanner leaves
    /// the item alone.
    bool isInteract = false;
    bool isDeposit = false;
    bool isPlayerTargetting = false;
    engine::Vector3 itemHandScale{0.5f, 0.5f, 0.5f};
    engine::Vector3 itenHandPos{0.0f, 0.0f, 0.1f};
    std::int32_t itemPrice = 0;
    engine::tween::TweenHandle handScaleTween;

    // --- IInteractable ------------------------------------------------------------------------
    void OnHoverEnter() override;
    void OnHoverExit() override;
    void OnInteract(engine::RectTransform* bagPackTransform) override;
    void OnTouch(engine::Transform* parentTransform) override;
    bool IsCollected() const override { return isCollected; }

    /// Shows or hides the price label (with its text refreshed) and the outline.
    void HighlighItem(bool status);
    void OutlineHandler(bool status);
    void ResetItem();
    /// The named layer on the object and everything under it, inactive objects included.
    void SetLayer(std::string_view layerName);
    void ShowPrice();
    std::int32_t GetItemPrice() const { return itemPrice; }
    void SetPriceLayer();
    engine::Vector3 GetScale() const;
    /// Nothing during an interaction, or when asked to show a deposited item.
    void SetHighlight(bool status);
    void HighlightItem(bool status);
    void DisableHighlight();
    void SetOutlineWidth(float width);
    void SetOutlineColor(const engine::Color& color);

    void SetCollectedStatus(bool status) { isCollected = status; }
    bool GetCollectedStatus() const { return isCollected; }
    void SetInteractStatus(bool status) { isInteract = status; }
    void SetDepositStatus() { isDeposit = true; }
    bool IsDeposit() const { return isDeposit; }

    /// Lowers the price by `percentage` percent (whole numbers, truncating) and writes it into
    /// the catalogue record.
    void ReduceItemPrice(int percentage);
    /// Writes `newPrice` into this item and the catalogue record every item of the id shares.
    void UpdateItemPrice(std::int32_t newPrice);

    /// The label text for a price: a dollar sign, a space and the price.
    static std::string PriceLabel(std::int32_t price);

    static constexpr float kOutlineWidth = 1.5f;
    static constexpr float kHandScaleSeconds = 0.1f;
    static constexpr const char* kNoSpaceToast = "There is no space left for this item";

    std::string TypeName() const override { return "CollectableItem"; }

protected:
    void Awake() override;
    void Start() override;

private:
    void ShowPriceLabel(bool status);
};

}  // namespace game

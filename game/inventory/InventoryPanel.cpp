// The bag panel and its rows. Rows are built afresh at every opening from the bag's list.
#include "game/inventory/InventoryPanel.h"

#include <algorithm>
#include <cctype>

#include "engine/objects/CloneMap.h"
#include "engine/objects/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/interaction/InteractionSystemEvent.h"
#include "game/inventory/InventoryUI.h"
#include "game/items/PickAndDropItem.h"

namespace game {

namespace {

// Adding and removing the listener both build their delegate here, so the two name the same method
// and row.
engine::Delegate<void()> PressHandler(InventoryUI* row) {
    return engine::Delegate<void()>::From<&InventoryUI::OnItemButtonPressed>(row);
}

std::string UpperCase(std::string text) {
    // Works byte by byte. The unsigned char parameter matters: std::toupper has undefined
    // behaviour for negative values other than EOF.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

}  // namespace

void InventoryPanel::OnEnable() {
    collectedItems.clear();
    const auto items = InteractionSystemEvent::InvokeOnGettingBagColectedItems();
    if (!items) return;
    game::InventoryUI* rowTemplate = InventoryUI.Get();
    engine::RectTransform* content = Content.Get();
    if (rowTemplate == nullptr || content == nullptr) return;
    int index = 0;
    for (PickAndDropItem* item : *items) {
        if (item == nullptr) continue;
        // Recorded before the catalogue lookup, so an item without data is in this list but gets
        // no row.
        collectedItems.emplace_back(*item);
        const ItemData* data = InteractionSystemEvent::InvokeOnGettingItemData(item->ItemId());
        if (data == nullptr) continue;
        engine::GameObject* rowObject =
            engine::Object::Instantiate(rowTemplate->gameObject(), content);
        auto* row = rowObject->GetComponent<game::InventoryUI>();
        if (auto* rect = dynamic_cast<engine::RectTransform*>(&rowObject->transform())) {
            // `index` counts built rows only, so skipped items leave no gap. At a spacing of 110
            // the first row sits at 0 and the third at -220.
            rect->SetAnchoredPosition(
                engine::Vector2(0.0f, -rowSpacing * static_cast<float>(index)));
        }
        row->SetRef(*data, this, item);
        // The copy stays inactive until SetRef has filled it.
        rowObject->SetActive(true);
        ++index;
    }
}

void InventoryPanel::DropItem(PickAndDropItem* item) {
    if (item == nullptr) return;
    InteractionSystemEvent::InvokeOnDropped(item);
    item->DropItem();
}

void InventoryUI::SetRef(const ItemData& data, InventoryPanel* panel, PickAndDropItem* rowItem) {
    if (engine::Text* name = ItemName.Get()) name->SetText(UpperCase(data.ItemId));
    if (engine::Text* price = ItemPrice.Get()) price->SetText("$" + std::to_string(data.ItemPrice));
    if (engine::Image* icon = ItemIcon.Get()) icon->sprite = data.ItemIcon;
    handler = panel;
    item = rowItem;
}

void InventoryUI::OnItemButtonPressed() {
    // If the item is gone, DropItem receives null and ignores it; the row is hidden either way.
    if (InventoryPanel* panel = handler.Get()) panel->DropItem(item.Get());
    gameObject().SetActive(false);
}

void InventoryUI::OnEnable() {
    if (engine::Button* button = ItemButton.Get()) button->onClick.AddListener(PressHandler(this));
}

void InventoryUI::OnDisable() {
    if (engine::Button* button = ItemButton.Get()) {
        button->onClick.RemoveListener(PressHandler(this));
    }
    // Hiding a row or closing the panel ends here, so the old rows are gone before the next
    // opening builds new ones.
    engine::Object::Destroy(&gameObject());
}

// Points the copy at its own labels, icon and button; otherwise it would write to the template's.
// `item` and `handler` need no remapping because SetRef assigns them.
void InventoryUI::OnCloned(const engine::CloneMap& map) {
    ItemName = map.Remap(ItemName);
    ItemPrice = map.Remap(ItemPrice);
    ItemIcon = map.Remap(ItemIcon);
    ItemButton = map.Remap(ItemButton);
}

}  // namespace game

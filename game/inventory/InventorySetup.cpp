// The inventory's assets and scene objects. The bag panel is a list of rows copied from an
// inactive template row; the HUD shows the panel while the bag is open.
#include "game/inventory/InventorySetup.h"

#include "engine/content/Assets.h"
#include "engine/objects/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/economy/EconomySetup.h"
#include "game/inventory/BagCapacityManager.h"
#include "game/inventory/InventoryItemData.h"
#include "game/inventory/InventoryManager.h"
#include "game/inventory/InventoryPanel.h"
#include "game/inventory/InventoryUI.h"
#include "game/levels/LevelManager.h"
#include "game/persistence/variables/Bool.h"

namespace game::inventory {

namespace {

using engine::GameObject;
using engine::RectTransform;
using engine::Vector2;

// Looks the name up before creating, so an asset supplied by the content wins over a new one.
template <class T>
std::shared_ptr<T> FindOrCreate(const char* name) {
    if (engine::Assets::Find(name) != nullptr) return engine::Assets::Get<T>(name);
    return engine::Assets::Create<T>(name);
}

// Unlike FindOrCreate, answers null for a missing asset. That suits optional flags, which
// InventoryManager checks before each use.
template <class T>
std::shared_ptr<T> FindAsset(const char* name) {
    return engine::Assets::Find(name) != nullptr ? engine::Assets::Get<T>(name) : nullptr;
}

RectTransform* Rect(const char* name, engine::Transform& parent, Vector2 anchorMin,
                    Vector2 anchorMax, Vector2 position, Vector2 size) {
    // Created with a RectTransform as its transform, which is what makes the static_cast below
    // valid.
    GameObject* go = GameObject::CreateWith<RectTransform>(name, &parent);
    auto* rt = static_cast<RectTransform*>(&go->transform());
    rt->SetAnchors(anchorMin, anchorMax);
    // Centred by default; the row and the content container move their pivot to the top edge
    // afterwards.
    rt->SetPivot({0.5f, 0.5f});
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(position);
    return rt;
}

engine::Text* Label(const char* name, engine::Transform& parent, Vector2 position, Vector2 size,
                    int fontSize, engine::TextAnchor anchor) {
    // Anchored to the parent's left edge at mid-height with a centred pivot, so x is the label's
    // centre measured from the left. "Name" at 330 and 420 wide runs from 120 to 540, and "Price"
    // at 640 and 200 wide from 540 to 740, inside a row of 760.
    RectTransform* rt = Rect(name, parent, {0.0f, 0.5f}, {0.0f, 0.5f}, position, size);
    auto* text = rt->gameObject().AddComponent<engine::Text>();
    text->fontSize = fontSize;
    text->alignment = anchor;
    // Keeps the text from catching presses meant for the row's button.
    text->raycastTarget = false;
    return text;
}

// One row: icon, upper-case name, price, and the whole row as the drop button.
InventoryUI* MakeRowTemplate(RectTransform& content) {
    RectTransform* row = Rect(kInventoryRowName, content, {0.5f, 1.0f}, {0.5f, 1.0f},
                              Vector2::zero, {760.0f, 96.0f});
    // With the pivot on the top edge a row hangs down from its position. Rows are 96 high and
    // InventoryPanel spaces them 110 apart by default, which leaves a gap of 14.
    row->SetPivot({0.5f, 1.0f});
    auto* background = row->gameObject().AddComponent<engine::Image>();
    background->color = {1.0f, 1.0f, 1.0f, 0.15f};
    auto* button = row->gameObject().AddComponent<engine::Button>();
    RectTransform* icon = Rect("Icon", *row, {0.0f, 0.5f}, {0.0f, 0.5f}, {56.0f, 0.0f},
                               {80.0f, 80.0f});
    auto* iconImage = icon->gameObject().AddComponent<engine::Image>();
    iconImage->raycastTarget = false;
    iconImage->preserveAspect = true;
    auto* ui = row->gameObject().AddComponent<InventoryUI>();
    ui->ItemButton = button;
    ui->ItemIcon = iconImage;
    ui->ItemName = Label("Name", *row, {330.0f, 0.0f}, {420.0f, 80.0f}, 40,
                         engine::TextAnchor::MiddleLeft);
    ui->ItemPrice = Label("Price", *row, {640.0f, 0.0f}, {200.0f, 80.0f}, 40,
                          engine::TextAnchor::MiddleRight);
    // The template stays inactive so that its copies start inactive and appear only once
    // InventoryPanel::OnEnable has filled them.
    row->gameObject().SetActive(false);
    return ui;
}

// The rows go into `existing` when the HUD brought its own panel; else into a panel of our own.
GameObject* MakeBagPanel(engine::Transform& canvas, InventoryManager& manager,
                         GameObject* existing) {
    // A panel whose transform is not a RectTransform can't hold the rows, so it is treated like no
    // panel at all and one is built under `canvas`.
    RectTransform* panel = existing != nullptr
                               ? dynamic_cast<RectTransform*>(&existing->transform())
                               : nullptr;
    if (panel == nullptr) {
        panel = Rect(kBagPackPanelName, canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 40.0f},
                     {820.0f, 760.0f});
        // Hidden before the row template is built inside it. InventoryUI::OnDisable destroys its
        // object, so a template that became enabled would be destroyed when it is switched off.
        panel->gameObject().SetActive(false);
        panel->gameObject().AddComponent<engine::Image>()->color = {0.05f, 0.05f, 0.08f, 0.85f};
        engine::Text* title = Label("Title", *panel, {410.0f, 330.0f}, {760.0f, 80.0f}, 48,
                                    engine::TextAnchor::MiddleCenter);
        title->SetText("BAG");
    }
    // Starts 110 below the panel's top, which in the panel built here leaves room for the title.
    // Five rows take 4 * 110 + 96 = 536 of its 600 units.
    RectTransform* content = Rect("Content", *panel, {0.5f, 1.0f}, {0.5f, 1.0f},
                                  {0.0f, -110.0f}, {760.0f, 600.0f});
    content->SetPivot({0.5f, 1.0f});
    auto* list = panel->gameObject().AddComponent<InventoryPanel>();
    list->InventoryManager = &manager;
    list->Content = content;
    list->InventoryUI = MakeRowTemplate(*content);
    return &panel->gameObject();
}

}  // namespace

// Has to run before asset files that use these type names are loaded.
void RegisterInventoryAssetTypes() {
    engine::Assets::RegisterType<BagCapacityManager>(BagCapacityManager::kTypeName);
    engine::Assets::RegisterType<InventoryItemData>(InventoryItemData::kTypeName);
}

std::shared_ptr<BagCapacityManager> GetBagCapacityManager() {
    return FindOrCreate<BagCapacityManager>("BagCapacityManager");
}

std::shared_ptr<InventoryItemData> GetInventoryItemData() {
    return FindOrCreate<InventoryItemData>("InventoryItemData");
}

InventoryManager* AddInventoryToScene(LevelManager& levels, engine::Transform& canvas,
                                      engine::GameObject* bagPanel) {
    using BaseArchitecture::Variables::Bool;
    GameObject* object = GameObject::Create(kInventoryManagerName);
    // Inactive while the fields are filled, because Awake hands TotalBagCapacity to the capacity
    // asset and OnEnable resets that asset and subscribes to the hub.
    object->SetActive(false);
    auto* manager = object->AddComponent<InventoryManager>();
    manager->InventoryItemData = GetInventoryItemData();
    manager->BagCapacityManager = GetBagCapacityManager();
    manager->LevelManager = &levels;
    // Either flag may be null when the content lacks it; the manager then skips the work that
    // depends on it.
    manager->IsLevelTargetMeet = FindAsset<Bool>("IsLevelTargetMeet");
    manager->IsBagPackPowerUp = FindAsset<Bool>("IsBagPackPowerUp");
    manager->TotalBagCapacity = kTotalBagCapacity;
    manager->CurrencyManager = economy::GetCurrencyManager();
    // Comes after the manager is created, since the panel keeps a handle to it, and before
    // activation, so GetBagPackPanel has an answer from the start.
    manager->BagPackPanel = MakeBagPanel(canvas, *manager, bagPanel);
    object->SetActive(true);
    return manager;
}

}  // namespace game::inventory

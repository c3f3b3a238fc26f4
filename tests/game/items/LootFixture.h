// Fixture for loot, bag and deposit tests: a small catalogue, the bag and cash assets, a level
// with a target, an inventory manager, a camera, loot built by the shipped loot builder, and a
// record of the sounds, toasts, phase requests and collected events the code raises.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/camera/Camera.h"
#include "engine/content/Assets.h"
#include "engine/objects/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/ui/RectTransform.h"
#include "game/core/GameEvents.h"
#include "game/flow/GameManager.h"
#include "game/economy/CurrencyManager.h"
#include "game/economy/EconomySetup.h"
#include "game/interaction/InteractionSystemEvent.h"
#include "game/interaction/InteractionTutorialEvents.h"
#include "game/inventory/BagCapacityManager.h"
#include "game/inventory/InventoryItemData.h"
#include "game/inventory/InventoryManager.h"
#include "game/inventory/InventorySetup.h"
#include "game/items/CollectableItem.h"
#include "game/items/LootBehaviours.h"
#include "game/items/PickAndDropItem.h"
#include "game/levels/LevelInfo.h"
#include "game/levels/LevelManager.h"
#include "game/levels/LevelPrefabs.h"
#include "game/levels/PrefabRegistry.h"
#include "game/persistence/ItemData.h"
#include "game/persistence/PreferenceHandler.h"
#include "game/persistence/variables/Bool.h"
#include "game/persistence/variables/Int.h"
#include "game/sound/SoundManager.h"
#include "tests/game/core/GameTestFixture.h"

namespace game::loot_test {

using engine::GameObject;
using engine::Vector3;

// Builds the economy, bag, level and camera that loot code expects, then listens to the static
// events so a test can check what was raised. Derived fixtures run this SetUp first and call
// AddInventory if they need a bag. Tests then place items with Loot and Wall, step the world and
// read the recorded vectors. The event and behaviour registries are static and outlive a test, so
// TearDown empties them before the base class shuts down.
class LootFixture : public test::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        using namespace BaseArchitecture::Variables;
        // Both asset families are registered before the first asset is created below.
        inventory::RegisterInventoryAssetTypes();
        economy::RegisterEconomyAssetTypes();
        catalogue = engine::Assets::Create<CollectableInventoryData>("CollectableInventoryData");
        // Tests depend on these prices and their order. Vase comes first and is read through
        // front(), while Lamp at 40 and Globe at 41 lie on either side of the room left by Box
        // (60) in a bag of 100.
        catalogue->Inventories = {{"Vase", 120, nullptr}, {"Clock", 45, nullptr},
                                  {"Ring", 250, nullptr}, {"Perfume", 55, nullptr},
                                  {"Pin", 9, nullptr},    {"Lamp", 40, nullptr},
                                  {"Globe", 41, nullptr}, {"Box", 60, nullptr}};
        cash = engine::Assets::Create<Int>("CurrentCurrency");
        score = engine::Assets::Create<Int>("currentLevelScore");
        targetMet = engine::Assets::Create<Bool>("IsLevelTargetMeet");
        bagPowerUp = engine::Assets::Create<Bool>("IsBagPackPowerUp");
        bag = inventory::GetBagCapacityManager();
        currency = economy::GetCurrencyManager();

        GameObject* levelObject = world.Create("LevelManager");
        levels = levelObject->AddComponent<LevelManager>();
        level = std::make_shared<LevelInfo>();
        level->levelTarget = 500;
        levels->levels.push_back(level);
        // The level is both listed and made current by hand, so its target of 500 is available
        // without any level being chosen or loaded.
        levels->currentLevel = level;

        camObject = world.Create("Main Camera");
        camObject->tag = "MainCamera";
        camera = camObject->AddComponent<engine::Camera>();

        // The recorders capture this, so their subscriptions must not be raised after the fixture
        // is gone.
        SoundManager::PlaySound.Subscribe(engine::Delegate<void(std::string)>(
            this, "sound", [this](const std::string& name) { sounds.push_back(name); }));
        GameEvents::OnShowToast.Subscribe(engine::Delegate<void(std::string)>(
            this, "toast", [this](const std::string& text) { toasts.push_back(text); }));
        GameManager::changeGameState.Subscribe(engine::Delegate<void(GameState)>(
            this, "state", [this](GameState s) { states.push_back(s); }));
        // Keeps the item pointer and the hand flag together, in the order the events were raised.
        InteractionSystemEvent::OnCollected.Subscribe(engine::Delegate<void(PickAndDropItem*, bool)>(
            this, "collected",
            [this](PickAndDropItem* item, bool hand) { collected.push_back({item, hand}); }));
        // No tutorial in these scenes.
        PreferenceHandler::SetIsTutorialComplete(true);
    }

    // Cleared before the base TearDown. Handlers left behind would point to a destroyed fixture
    // and be called by the next test that raises the same event.
    void TearDown() override {
        levels::PrefabRegistry::ClearBehaviours();
        InteractionTutorialEvents::ClearAll();
        InteractionSystemEvent::ClearAll();
        GameTest::TearDown();
    }

    /// The inventory manager of the shipped game, with a bag of `capacity`.
    InventoryManager* AddInventory(int capacity = 500) {
        GameObject* canvas = GameObject::CreateWith<engine::RectTransform>("Canvas");
        // Takes the level manager by reference, so it must not be called before SetUp has made it.
        inventoryManager = inventory::AddInventoryToScene(*levels, canvas->transform());
        // The capacity is held by the manager and by the bag asset. Both are set to the same
        // number so that they cannot disagree.
        inventoryManager->TotalBagCapacity = capacity;
        bag->SetTotalCapacity(capacity);
        return inventoryManager;
    }

    /// A loot item as levels build it (box, body, model) with the loot behaviours.
    PickAndDropItem* Loot(const std::string& id, Vector3 position,
                          Vector3 size = Vector3(0.3f, 0.3f, 0.3f)) {
        levels::LevelPlacement p;
        p.kind = "loot";
        p.item = id;
        p.position = position;
        p.size = size;
        // Each item gets a parent of its own at the origin, so the placement's local position is
        // also its world position.
        GameObject* root = world.Create("Loot");
        GameObject* go = levels::PrefabRegistry::BuildShape(p, root->transform());
        // The loot behaviours are attached directly, so a test does not have to register them with
        // PrefabRegistry first.
        items::AttachLoot(*go, id.c_str());
        return go->GetComponent<PickAndDropItem>();
    }

    /// A static box (a wall or floor) on the Default layer.
    GameObject* Wall(Vector3 position, Vector3 size, const char* tag = "Untagged") {
        GameObject* wall = world.Create("Wall");
        wall->transform().SetPosition(position);
        // The collider is centred on the object, so position is the middle of the box: a floor of
        // height 1 whose top should be at 0 goes at y = -0.5. There is no Rigidbody, which keeps
        // it fixed.
        wall->AddComponent<engine::BoxCollider>(Vector3::zero, size);
        wall->tag = tag;
        return wall;
    }

    int Cash() const { return cash->Value; }

    std::shared_ptr<CollectableInventoryData> catalogue;
    std::shared_ptr<BaseArchitecture::Variables::Int> cash;
    std::shared_ptr<BaseArchitecture::Variables::Int> score;
    std::shared_ptr<BaseArchitecture::Variables::Bool> targetMet;
    std::shared_ptr<BaseArchitecture::Variables::Bool> bagPowerUp;
    std::shared_ptr<BagCapacityManager> bag;
    std::shared_ptr<CurrencyManager> currency;
    // This and the other raw pointers below refer to objects in the scene and do not own them,
    // unlike the assets above, which are shared.
    LevelManager* levels = nullptr;
    std::shared_ptr<LevelInfo> level;
    // Null until AddInventory is called.
    InventoryManager* inventoryManager = nullptr;
    GameObject* camObject = nullptr;
    engine::Camera* camera = nullptr;

    // One OnCollected event. hand is true for an item flown in by the crosshair and false for one
    // that goes into the bag. The item pointer is not owned.
    struct Collected {
        PickAndDropItem* item;
        bool hand;
    };
    // Entries are added in the order raised and nothing removes them during a test, so counts
    // cover the time since SetUp.
    std::vector<std::string> sounds;
    std::vector<std::string> toasts;
    std::vector<GameState> states;
    std::vector<Collected> collected;
};

}  // namespace game::loot_test

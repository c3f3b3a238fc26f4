// The deposit machine: the wake-up on approach, the deposit area's button, and the display of
// a deposit against the remaining target.
#include <gtest/gtest.h>

#include "engine/physics/CharacterController.h"
#include "engine/render_model/SpriteRenderer.h"
#include "engine/render_model/TextMesh.h"
#include "game/deposit/DepositBehaviours.h"
#include "game/deposit/DepositMachine.h"
#include "tests/game/items/LootFixture.h"

namespace game {
namespace {

using engine::GameObject;
using engine::Vector3;
using loot_test::LootFixture;

// Builds a deposit machine with its trigger volumes and drop point, then walks a player into the
// volumes or starts a deposit through the event hub and reads the display, face, lever and glitch
// picture as the clock runs. Sounds and button events are recorded in order of arrival. The shape
// and its children have to exist before the behaviours are attached, and the machine's start-up
// has to pass before a test begins. What it shows is the worth of the deposit less the level's
// target.
class DepositMachineTest : public LootFixture {
protected:
    void SetUp() override {
        LootFixture::SetUp();
        AddInventory();
        // Built as a level builds it: body, lever, display and hopper, then the two volumes and
        // the drop point, then the behaviours.
        levels::LevelPlacement p;
        p.kind = "depositMachine";
        p.position = {0, 0, 5};
        p.size = {1.0f, 1.6f, 0.8f};
        GameObject* root = world.Create("Level");
        machineObject = levels::PrefabRegistry::BuildShape(p, root->transform());
        // Centred at z = 7 and 3 deep, this reaches from 5.5 to 8.5, while the deposit volume
        // below covers only 5.7 to 6.9. A player of radius 0.4 therefore touches neither at z =
        // 9.5, only this one at 7.8, and both at 6.3.
        levels::LevelPrefabs::TriggerVolume("ApproachTrigger", machineObject->transform(),
                                            {0, 1, 7}, {4, 2, 3});
        levels::LevelPrefabs::TriggerVolume("DepositTrigger", machineObject->transform(),
                                            {0, 1, 6.3f}, {1.6f, 2, 1.2f});
        GameObject* drop = world.Create("DepositPoint", &machineObject->transform());
        drop->transform().SetPosition({0, 2, 5});
        deposit::AttachDepositMachine(*machineObject);
        machine = machineObject->GetComponent<DepositMachine>();
        // Subscribed before the start-up steps, so a button event raised during them would be
        // recorded as well.
        GameEvents::OnShowDepositButton.Subscribe(engine::Delegate<void(bool)>(
            this, "button", [this](bool shown) { buttonEvents.push_back(shown); }));
        world.Step(20);  // past the machine's start-up
    }

    // The capsule is 1.8 high and centred at 0.9, so the position given is that of the player's
    // feet.
    GameObject* Player(Vector3 position) {
        GameObject* player = world.Create("Player");
        player->tag = "Player";
        player->transform().SetPosition(position);
        auto* body = player->AddComponent<engine::CharacterController>();
        body->SetRadius(0.4f);
        body->SetHeight(1.8f);
        body->SetCenter({0, 0.9f, 0});
        return player;
    }

    std::string Display() const { return machine->depositAmount->text(); }
    engine::Color DisplayColor() const { return machine->depositAmount->color(); }
    bool Glitching() const { return machine->glitchGIF->activeSelf(); }
    const engine::Sprite* Face() const { return machine->emojiSprite->sprite.get(); }

    GameObject* machineObject = nullptr;
    DepositMachine* machine = nullptr;
    // True for shown and false for hidden; the last entry is the button's present state.
    std::vector<bool> buttonEvents;
};

TEST_F(DepositMachineTest, TheFirstApproachWakesTheMachineWithTheTargetInRed) {
    EXPECT_EQ(GameEvents::InvokeGetDepositPoint(), machineObject->transform().Find("DepositPoint"));
    // The player starts outside both volumes, so the move that follows is a real entry.
    GameObject* player = Player({0, 0, 9.5f});
    world.Step(5);
    player->transform().SetPosition({0, 0, 7.8f});  // inside the approach volume only
    world.Step(5);
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "MachineSound"), 1);
    EXPECT_TRUE(Glitching());
    EXPECT_TRUE(buttonEvents.empty());
    world.Advance(2.1);
    // Nothing has been deposited yet, so the whole target of 500 stands as the shortfall. The
    // glitch still runs at this point and ends within the next second.
    EXPECT_EQ(Display(), "-500");
    EXPECT_EQ(DisplayColor(), engine::Color(1, 0, 0, 1));
    EXPECT_EQ(Face(), machine->emojiSprites[0].get());
    EXPECT_TRUE(Glitching());
    world.Advance(1.0);
    EXPECT_FALSE(Glitching());
    EXPECT_NEAR(machine->depositLever->localPosition().y, machine->depositLeverStartPosition,
                1e-3f);

    // Leaving and coming back must not wake the machine again, so the sound count stays at one.
    player->transform().SetPosition({0, 0, 9.5f});
    world.Step(5);
    player->transform().SetPosition({0, 0, 7.8f});
    world.Step(5);
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "MachineSound"), 1);
}

TEST_F(DepositMachineTest, TheDepositAreaShowsTheButtonWhileThePlayerStandsInIt) {
    GameObject* player = Player({0, 0, 9.5f});
    world.Step(5);
    player->transform().SetPosition({0, 0, 6.3f});
    world.Step(5);
    ASSERT_FALSE(buttonEvents.empty());
    EXPECT_TRUE(buttonEvents.back());
    player->transform().SetPosition({0, 0, 9.5f});
    world.Step(5);
    EXPECT_FALSE(buttonEvents.back());
}

TEST_F(DepositMachineTest, AShortDepositShowsTheShortfallInRedAtOnce) {
    std::vector<PickAndDropItem*> items = {Loot("Ring", {3, 0.2f, 0}), Loot("Perfume", {4, 0.2f, 0})};
    world.Step(3);
    GameEvents::InvokeStartMachine(items);  // 305 against 500
    // Read without advancing the clock: a short deposit is displayed within the call itself. 305 -
    // 500 gives -195.
    EXPECT_EQ(Display(), "-195");
    EXPECT_EQ(DisplayColor(), engine::Color(1, 0, 0, 1));
    EXPECT_EQ(Face(), machine->emojiSprites[0].get());
    // Deposited loot is switched off in the same call.
    EXPECT_FALSE(items[0]->gameObject().activeSelf());
    EXPECT_GE(std::count(sounds.begin(), sounds.end(), "MachineSound"), 1);
    // The lever is pulled and comes back up.
    world.Advance(0.5);
    // Half a second in, the lever is at its low end; by 1.1 s it is back at the start. The
    // tolerance allows for a movement that is not quite finished.
    EXPECT_NEAR(machine->depositLever->localPosition().y, machine->depositLeverEndPosition, 0.05f);
    world.Advance(0.6);
    EXPECT_NEAR(machine->depositLever->localPosition().y, machine->depositLeverStartPosition,
                0.05f);
}

TEST_F(DepositMachineTest, ACoveringDepositShowsTheSurplusInWhiteAfterTheGlitch) {
    // Sets the target to exactly what the two items are worth, the edge case: a difference of 0
    // counts as covered and gets the second face and white text.
    level->levelTarget = 370;
    std::vector<PickAndDropItem*> items = {Loot("Ring", {3, 0.2f, 0}), Loot("Vase", {4, 0.2f, 0})};
    world.Step(3);
    GameEvents::InvokeStartMachine(items);  // 370 against 370
    EXPECT_TRUE(Glitching());
    world.Advance(2.1);
    // The face changes while the glitch is still running; the amount is read only after the glitch
    // has gone, about 3 s after the deposit.
    EXPECT_EQ(Face(), machine->emojiSprites[1].get());
    EXPECT_TRUE(Glitching());
    world.Advance(1.0);
    EXPECT_FALSE(Glitching());
    EXPECT_EQ(Display(), "0");
    EXPECT_EQ(DisplayColor(), engine::Color(1, 1, 1, 1));
}

}  // namespace
}  // namespace game

// The small level services: the spawn-point provider and its two warnings, the level activator,
// the room spawner, and the prefab registry's one-registration-per-kind rule.
#include <gtest/gtest.h>

#include "engine/objects/LayerMask.h"

#include <stdexcept>

#include "engine/math/Random.h"
#include "engine/objects/SceneManager.h"
#include "game/levels/LevelActivator.h"
#include "game/levels/PrefabRegistry.h"
#include "game/levels/RoomSpawner.h"
#include "game/levels/SpawnPointManager.h"
#include "tests/support/TestWorld.h"

namespace game {
namespace {

using engine::LogLevel;

class LevelComponentsTest : public engine::test::WorldTest {};

// A null answer has two causes, no provider or a provider without children, and only the logged
// warning tells them apart. The test therefore counts warnings next to each null.
TEST_F(LevelComponentsTest, SpawnPointProviderAnswersOnlyWithChildren) {
    EXPECT_EQ(SpawnPointManager::RequestSpawnPoint(), nullptr);
    EXPECT_EQ(world.log.Count(LogLevel::Warning, "No spawn point provider subscribed."), 1);

    engine::GameObject* go = world.Create("Spawns");
    auto* manager = go->AddComponent<SpawnPointManager>();
    engine::GameObject* fixed = world.Create("Fixed");
    // Set before the next request, so the null that follows can only come from the missing
    // children.
    manager->FixedSpawnPoint = &fixed->transform();
    EXPECT_EQ(SpawnPointManager::RequestSpawnPoint(), nullptr);
    EXPECT_EQ(world.log.Count(LogLevel::Warning, "Spawn point has no children!"), 1);

    // The child merely allows an answer; what comes back is the fixed point, not the child.
    world.Create("Child", &go->transform());
    EXPECT_EQ(SpawnPointManager::RequestSpawnPoint(), &fixed->transform());

    // Deactivating the object withdraws the provider. The count is cumulative: one warning from
    // the start of the test and one from this request.
    go->SetActive(false);
    EXPECT_EQ(SpawnPointManager::RequestSpawnPoint(), nullptr);
    EXPECT_EQ(world.log.Count(LogLevel::Warning, "No spawn point provider subscribed."), 2);
}

TEST_F(LevelComponentsTest, ActivatorShowsOnlyTheIndexedLevel) {
    engine::GameObject* go = world.Create("Activator");
    auto* activator = go->AddComponent<LevelActivator>();
    std::vector<engine::GameObject*> levels;
    for (int i = 0; i < 3; ++i) {
        levels.push_back(world.Create("L" + std::to_string(i)));
        activator->SceneLevels.emplace_back(levels.back());
    }
    // -1 and 3 lie just outside the list 0..2 and must hide everything. Each follows another
    // index, so the level shown before has to be switched off, and the 0 after 3 shows that a bad
    // index does no lasting harm.
    for (int index : {1, -1, 3, 0, 2}) {
        SCOPED_TRACE(index);
        LevelActivator::ActivateLevel.Invoke(index);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(levels[i]->activeSelf(), i == index) << i;
    }
    // The loop ended on 2, leaving level 1 hidden, so it would become active if the event still
    // reached the activator.
    go->SetActive(false);
    LevelActivator::ActivateLevel.Invoke(1);
    EXPECT_FALSE(levels[1]->activeSelf());
}

TEST_F(LevelComponentsTest, RoomSpawnerCopiesOneRoomAtItsPositionWhenAsked) {
    for (const bool active : {true, false}) {
        SCOPED_TRACE(active);
        engine::GameObject* room = world.Create("Room");
        // The room is turned by 45 degrees and the spawner by 90, so the identity rotation
        // expected below shows that the copy takes neither.
        room->transform().SetEulerAngles(engine::Vector3(0, 45, 0));
        engine::GameObject* go = world.Create("Spawner");
        go->transform().SetPosition(engine::Vector3(4, 0, 7));
        go->transform().SetEulerAngles(engine::Vector3(0, 90, 0));
        auto* spawner = go->AddComponent<RoomSpawner>();
        spawner->rooms.emplace_back(room);
        spawner->activeRandomRoom = active;
        // The list and the flag are set after the component is added, so the copy can only be made
        // during this step.
        world.Step();
        std::vector<engine::GameObject*> rooms;
        engine::SceneManager::ForEachLoadedObject([&](engine::GameObject& g) {
            // A prefix match finds a copy even if its name carries a suffix; the source room is
            // excluded by address.
            if (g.name.rfind("Room", 0) == 0 && &g != room) rooms.push_back(&g);
        });
        ASSERT_EQ(rooms.size(), active ? 1u : 0u);
        if (active) {
            EXPECT_EQ(rooms[0]->transform().position(), engine::Vector3(4, 0, 7));
            EXPECT_EQ(rooms[0]->transform().rotation(), engine::Quaternion::identity);
            engine::Object::Destroy(rooms[0]);
        }
        // Both passes share one world, and a room left from the first would be counted in the
        // second. The step lets the destruction take effect.
        engine::Object::Destroy(room);
        engine::Object::Destroy(go);
        world.Step();
    }
}

TEST_F(LevelComponentsTest, RegistryTakesOneRegistrationPerKindAndRunsBehaviours) {
    using levels::PrefabRegistry;
    // "door" is registered before the test begins, so a second registration must throw. Adding a
    // behaviour to a kind that was never registered throws as well.
    EXPECT_THROW(PrefabRegistry::Register("door", levels::PrefabCategory::Door,
                                          [](const levels::LevelPlacement&, engine::Transform& p) {
                                              return engine::GameObject::Create("x", &p);
                                          }),
                 std::logic_error);
    EXPECT_THROW(PrefabRegistry::AddBehaviour("teleporter", {}), std::logic_error);

    int calls = 0;
    // The behaviour captures the local counter by reference, while the registry outlives the test.
    // ClearBehaviours has to run before the test ends, or a later build would write to a dead
    // variable.
    PrefabRegistry::AddBehaviour("butler",
                                 [&](engine::GameObject& go, const levels::LevelPlacement& p) {
                                     ++calls;
                                     EXPECT_EQ(go.tag, "Ai");
                                     EXPECT_EQ(p.kind, "butler");
                                 });
    engine::GameObject* root = world.Create("Root");
    levels::LevelPlacement butler;
    butler.kind = "butler";
    engine::GameObject* made = PrefabRegistry::Build(butler, root->transform());
    PrefabRegistry::ClearBehaviours();
    // The same placement is built again with no behaviours left, so the counter must stay at 1.
    PrefabRegistry::Build(butler, root->transform());
    EXPECT_EQ(calls, 1);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->layer(), engine::Layers::Enemy);

    levels::LevelPlacement unknown;
    unknown.kind = "teleporter";
    // With no file set, the message starts with this pointer. An unknown kind is logged and
    // answered with null, not thrown.
    unknown.pointer = "/furniture/3";
    EXPECT_EQ(PrefabRegistry::Build(unknown, root->transform()), nullptr);
    EXPECT_TRUE(world.log.Contains(LogLevel::Error, "/furniture/3: unknown kind \"teleporter\""));
}

}  // namespace
}  // namespace game

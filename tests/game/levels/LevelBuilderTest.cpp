// Building a level from its file, and the Gameplay scene that builds only the level played.
#include <gtest/gtest.h>

#include "engine/objects/LayerMask.h"

#include <cmath>
#include <filesystem>
#include <fstream>

#include "engine/content/Resources.h"
#include "engine/objects/SceneManager.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render_model/MeshRenderer.h"
#include "engine/render_model/ModelLibrary.h"
#include "game/GameplayScene.h"
#include "game/levels/LevelData.h"
#include "game/levels/LevelFileReader.h"
#include "game/levels/LevelManager.h"
#include "game/levels/LevelPrefabs.h"
#include "game/levels/PrefabRegistry.h"
#include "game/levels/StartEndPoint.h"
#include "tests/game/core/GameTestFixture.h"

namespace game::levels {
namespace {

namespace fs = std::filesystem;

// Tests here build a shipped level without the Gameplay scene. Load reads the file and attaches it
// to a LevelData, and the test then calls BuildFromFile itself, so it can register behaviours or
// check the unbuilt state in between.
class LevelBuilderTest : public test::GameTest {
protected:
    LevelData* Load(int index) {
        engine::ContentErrors errors;
        auto file = LevelFileReader::Load(LevelFileReader::ResourcePath(index), errors);
        // Not an ASSERT, because GoogleTest's fatal checks need a function returning void. After a
        // failed load the LevelData is returned without a file.
        EXPECT_TRUE(file) << errors.ToString();
        engine::GameObject* root = world.Create("Level" + std::to_string(index));
        auto* data = root->AddComponent<LevelData>();
        if (file) data->levelFile = std::make_shared<const LevelFile>(std::move(*file));
        return data;
    }
};

TEST_F(LevelBuilderTest, TutorialHouseHoldsTheWalksObjects) {
    LevelData* data = Load(0);
    // Attaching the file builds nothing; the objects appear with BuildFromFile.
    EXPECT_FALSE(data->isBuilt());
    ASSERT_TRUE(data->BuildFromFile());
    engine::Transform& root = data->transform();
    struct Expect {
        const char* path;
        bool active;
        int layer;
    };
    // Paths start at the level's root. Entries with active = false must exist but be switched off,
    // so a missing object and a hidden one fail in different checks.
    const Expect expected[] = {
        {"Content/Doors/DoorFrame_entrance0/Door_entrance0", true, engine::Layers::Default},
        {"Content/Furniture/Oven", true, engine::Layers::Default},
        {"Content/Loot/Vase", true, engine::Layers::Item},
        {"Content/Furniture/Cabinet/CabinetDoor", true, engine::Layers::Default},
        {"Content/Furniture/Cabinet/Clock", true, engine::Layers::Item},
        {"Content/DepositMachine/ApproachTrigger", true, engine::Layers::Triggers},
        {"Content/DepositMachine/DepositTrigger", true, engine::Layers::Triggers},
        {"Content/DepositMachine/DepositPoint", true, engine::Layers::Default},
        {"Content/Tutorial/OvenTrigger", true, engine::Layers::Triggers},
        {"Content/Tutorial/CabinetTrigger", true, engine::Layers::Triggers},
        {"Content/Tutorial/DoorFootprint", false, engine::Layers::Default},
        {"Content/Tutorial/OvenFootprint", false, engine::Layers::Default},
        {"Content/Tutorial/CabinetFootprint", false, engine::Layers::Default},
        {"Content/Tutorial/DepositeFootprint", false, engine::Layers::Default},
        {"Content/MiniMap/MapMarker_machine", false, engine::Layers::Map},
        {"Content/Enimies", false, engine::Layers::Default},
    };
    for (const auto& e : expected) {
        SCOPED_TRACE(e.path);
        engine::Transform* t = root.Find(e.path);
        // Fatal, since the following checks dereference the transform.
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->gameObject().activeSelf(), e.active);
        EXPECT_EQ(t->gameObject().layer(), e.layer);
    }
    EXPECT_TRUE(
        root.Find("Content/Tutorial/OvenTrigger")->GetComponent<engine::BoxCollider>()->isTrigger);
    EXPECT_EQ(root.Find("Content/Geometry")->GetChild(0)->gameObject().tag, "Floor");
    ASSERT_EQ(data->startPoints.size(), 1u);
    auto* start = data->startPoints[0]->GetComponent<StartEndPoint>();
    // Compares addresses: the start point must refer to the door built in this level, not just to
    // one of the same name.
    EXPECT_EQ(start->door.Get(), &root.Find("Content/Doors/DoorFrame_entrance0/Door_entrance0")->gameObject());
    EXPECT_FALSE(start->cross->activeSelf());  // enabled, so the way in shows no cross
}

// A floor, wall or ceiling dressed in a shared material takes its pattern, and its colour unless
// the placement gives one.
TEST_F(LevelBuilderTest, AMaterialDressesAFloorWithItsPatternAndColour) {
    // The shared material is the reference, so the test keeps working if the carpet's colour is
    // changed in the library.
    const engine::Material* carpet = engine::ModelLibrary::FindMaterial("carpet");
    ASSERT_NE(carpet, nullptr);
    engine::GameObject* root = world.Create("Geometry");
    // Builds one floor and returns a copy of its material. Renderers are gathered beneath that
    // floor alone, so the second call does not pick up the first floor.
    const auto drawn = [&](bool coloured) {
        LevelPlacement p;
        p.kind = "floor";
        p.size = {4.0f, 0.2f, 4.0f};
        p.material = "carpet";
        p.hasColor = coloured;
        // Set in both calls, while hasColor is what decides. With hasColor false this blue must be
        // ignored in favour of the carpet's own colour.
        p.color = engine::Color(0.2f, 0.3f, 0.6f);
        engine::GameObject* floor = PrefabRegistry::Build(p, root->transform());
        std::vector<engine::MeshRenderer*> renderers;
        floor->GetComponentsInChildren(renderers);
        EXPECT_EQ(renderers.size(), 1u);
        // The count check above does not stop the lambda, so the empty case is guarded before the
        // first element is read.
        return renderers.empty() ? engine::Material{} : renderers[0]->material;
    };
    const engine::Material plain = drawn(false);
    EXPECT_EQ(plain.pattern, engine::SurfacePattern::Carpet);
    EXPECT_EQ(plain.color, carpet->color);
    const engine::Material coloured = drawn(true);
    EXPECT_EQ(coloured.pattern, engine::SurfacePattern::Carpet);
    EXPECT_EQ(coloured.color, engine::Color(0.2f, 0.3f, 0.6f));
}

// A cabinet door's knob is on its free edge, away from the hinge, whichever side it swings to.
TEST_F(LevelBuilderTest, ACabinetDoorsKnobSitsOnTheEdgeAwayFromItsHinge) {
    for (const Direction side : {Direction::Left, Direction::Right}) {
        SCOPED_TRACE(side == Direction::Left ? "Left" : "Right");
        LevelPlacement p;
        p.kind = "cabinet";
        p.position = {2.0f, 0.0f, 1.0f};
        // Turned half way round, so world offsets point the opposite way from the cabinet's own
        // axes. The check below uses a length and does not depend on that.
        p.rotation = {0.0f, 180.0f, 0.0f};
        p.size = {0.9f, 1.8f, 0.5f};
        p.side = side;
        engine::GameObject* root = world.Create("Furniture");
        engine::GameObject* cabinet = PrefabRegistry::Build(p, root->transform());
        ASSERT_NE(cabinet, nullptr);
        engine::Transform* hinge = cabinet->transform().Find("CabinetDoor");
        ASSERT_NE(hinge, nullptr);
        engine::Transform* knob = hinge->Find(std::string("Model/") + LevelPrefabs::CabinetKnobPart);
        ASSERT_NE(knob, nullptr);
        const engine::Vector3 fromHinge = knob->position() - hinge->position();
        // Horizontal distance only, so the knob's height cannot help it pass. For a 0.9 wide
        // cabinet the limit is 0.63, which a knob beside the hinge would not reach.
        EXPECT_GT(std::hypot(fromHinge.x, fromHinge.z), 0.7f * p.size.x);
        // Removes this cabinet and steps once, so the other side is tested on its own.
        engine::Object::Destroy(root);
        world.Step();
    }
}

TEST_F(LevelBuilderTest, EnemiesWaitInactiveWithTheirTriggers) {
    LevelData* data = Load(3);
    ASSERT_TRUE(data->BuildFromFile());
    engine::GameObject* enemies = data->enimies.Get();
    ASSERT_NE(enemies, nullptr);
    // The group as a whole is switched off, which keeps the enemies beneath it from running until
    // the group is activated.
    EXPECT_FALSE(enemies->activeSelf());
    ASSERT_EQ(enemies->transform().childCount(), 3);
    for (int i = 0; i < 3; ++i) {
        engine::GameObject& enemy = enemies->transform().GetChild(i)->gameObject();
        SCOPED_TRACE(enemy.name);
        EXPECT_EQ(enemy.tag, "Ai");
        EXPECT_EQ(enemy.layer(), engine::Layers::Enemy);
        ASSERT_NE(enemy.transform().Find("Detection"), nullptr);
        ASSERT_NE(enemy.transform().Find("Hearing"), nullptr);
    }
    EXPECT_EQ(data->startPoints.size(), 3u);
    EXPECT_NE(data->transform().Find("Content/WayPoints/WayPoint0"), nullptr);
    EXPECT_NE(data->transform().Find("Content/EnemySpawnPoints/SpawnPoint0"), nullptr);
    EXPECT_NE(data->transform().Find("Content/GhostPoints/GhostPoint1"), nullptr);
}

TEST_F(LevelBuilderTest, BehavioursRunOnceTheWholeLevelExistsAndBeforeItWakes) {
    int machines = 0;
    int enemies = 0;
    // Registered before the level is built, since the build is what calls it. The callback
    // captures locals by reference, so it has to be cleared before the test returns.
    PrefabRegistry::AddBehaviour("depositMachine",
                                 [&](engine::GameObject& go, const LevelPlacement&) {
                                     ++machines;
                                     EXPECT_NE(go.transform().Find("ApproachTrigger"), nullptr);
                                     EXPECT_NE(go.transform().Find("DepositPoint"), nullptr);
                                     // The machine's children already exist while the machine is
                                     // still inactive in the hierarchy, so a behaviour can wire
                                     // them up before anything wakes.
                                     EXPECT_FALSE(go.activeInHierarchy());
                                 });
    PrefabRegistry::AddBehaviour("swarmer", [&](engine::GameObject& go, const LevelPlacement& p) {
        ++enemies;
        // Two steps up from the enemy lead past the enemy group to Content, so the paths below
        // leave that prefix out.
        engine::Transform* level = go.transform().parent()->parent();
        EXPECT_NE(level->Find("WayPoints/WayPoint0"), nullptr);
        // Patrol points are grouped under the enemy's own name, so renaming an enemy also moves
        // its path.
        EXPECT_NE(level->Find(std::string("PatrolPoints/") + go.name + "/Point0"), nullptr);
        EXPECT_EQ(p.patrol.size(), 3u);
    });
    LevelData* data = Load(3);
    data->BuildFromFile();
    // The registry is static. Left in place, these callbacks would run in later tests with
    // references to counters that no longer exist.
    PrefabRegistry::ClearBehaviours();
    EXPECT_EQ(machines, 1);
    // The level has three enemies but one swarmer: a behaviour runs just for placements of the
    // kind it was registered under.
    EXPECT_EQ(enemies, 1);
}

// Plays the real Gameplay scene. A test stores the level number and tutorial state first, then
// calls Play, and looks up the result through Level or the LevelManager.
class GameplaySceneTest : public test::GameTest {
protected:
    void SetUp() override {
        test::GameTest::SetUp();
        GameplayScene::Register();
    }
    void TearDown() override {
        // The content root is global, and one test points it at a copy in its data folder. Without
        // this reset, later tests would go on reading from that folder.
        engine::Resources::SetContentRoot({});
        test::GameTest::TearDown();
    }
    // Preferences have to be stored before this call, because the scene picks its level while
    // loading.
    void Play(int frames = 5) {
        engine::SceneManager::LoadScene(GameplayScene::Name);
        world.Step(frames);
    }
    engine::GameObject* Level(int i) {
        // Needs a loaded scene: the Levels object is used without a null check. A level that was
        // not created gives nullptr instead.
        engine::Transform* t =
            engine::GameObject::Find("Levels")->transform().Find("Level" + std::to_string(i));
        return t != nullptr ? &t->gameObject() : nullptr;
    }
};

TEST_F(GameplaySceneTest, BuildsOnlyTheStoredLevelAndPlacesThePlayer) {
    PreferenceHandler::SetIsTutorialComplete(true);
    PreferenceHandler::SetLevelNumber(3);
    Play();
    auto* manager = engine::SceneManager::FindObjectOfType<LevelManager>();
    ASSERT_NE(manager, nullptr);
    // The list holds the one level played, so a level's number is not its index here: level 3 is
    // the single entry.
    ASSERT_EQ(manager->levels.size(), 1u);
    engine::GameObject* level = Level(3);
    ASSERT_NE(level, nullptr);
    EXPECT_TRUE(level->activeSelf());
    for (int i : {0, 1, 2, 4, 5}) EXPECT_EQ(Level(i), nullptr) << i;
    auto* data = level->GetComponent<LevelData>();
    EXPECT_TRUE(data->isBuilt());
    EXPECT_EQ(manager->GetCurrentLevelTarget(), data->levelFile->target);
    engine::GameObject* player = engine::GameObject::Find("Player");
    ASSERT_NE(player, nullptr);
    ASSERT_NE(data->playerSpawnPoint.Get(), nullptr);
    // Compared exactly after five frames, so the player must be placed on the spawn point and not
    // have moved since.
    EXPECT_EQ(player->transform().position(), data->playerSpawnPoint->position());
    // BuildFromFile alone leaves the enemies switched off; once the scene is playing the level,
    // they must be on.
    EXPECT_TRUE(data->enimies->activeSelf());
}

TEST_F(GameplaySceneTest, BrokenLevelFileIsReportedAndTheGameGoesOn) {
    // Read before the root is changed below, as it is the source of the copies.
    const fs::path shipped = engine::Resources::ContentRoot();
    const fs::path copy = dataDir / "content";
    fs::create_directories(copy / "levels");
    fs::create_directories(copy / "MetaData");
    fs::copy_file(shipped / "MetaData/Catalogue.csv", copy / "MetaData/Catalogue.csv");
    for (int i = 0; i < GameplayScene::LevelCount; ++i) {
        const std::string name = "levels/level" + std::to_string(i) + ".json";
        fs::copy_file(shipped / name, copy / name);
    }
    // Opening the stream empties the copied file, and the cut-off JSON replaces it. The temporary
    // stream closes at the end of the statement, so the text is on disk before the scene loads.
    std::ofstream(copy / "levels/level2.json") << "{\"target\": 5, \"startPoints\": [";
    engine::Resources::SetContentRoot(copy);
    PreferenceHandler::SetIsTutorialComplete(true);
    PreferenceHandler::SetLevelNumber(2);
    Play();
    // Exactly one report: a file that was read and reported twice would fail.
    EXPECT_EQ(
        world.log.Count(engine::LogLevel::Error, "content/levels/level2.json: not valid JSON"), 1);
    engine::GameObject* level = Level(2);
    ASSERT_NE(level, nullptr);
    // The level object still exists, but nothing was built in it.
    EXPECT_FALSE(level->GetComponent<LevelData>()->isBuilt());
    EXPECT_TRUE(world.log.Contains(engine::LogLevel::Error, "Level2 has no start points"));
    // Has no check of its own; ten more frames must simply run without a crash in a level that has
    // no content.
    world.Step(10);
}

}  // namespace
}  // namespace game::levels

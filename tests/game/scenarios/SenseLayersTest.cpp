// The enemies' senses, the doors' push triggers and the swarmers' bullet sensors meet only the
// layers where something their handlers (or the hand's) read can be, in every shipped level:
// the layer table's rows, and the content they rely on.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/objects/LayerMask.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "tests/game/scenarios/GameplayScenario.h"

namespace game::test {
namespace {

using engine::Layers::BulletSensor;
using engine::Layers::EnemyHearing;
using engine::Layers::EnemyPush;
using engine::Layers::EnemySight;
using SenseLayers = GameplayScenario;

bool Meets(int sense, int layer) {
    return !engine::Physics::GetIgnoreLayerCollision(sense, layer);
}

TEST_F(SenseLayers, SightMeetsThePlayerAndTheHandHearingAllButStaticGeometryAndSenses) {
    StartLevel(5);
    struct Row {
        int layer;
        bool sight, hearing;
    };
    const Row rows[] = {
        {engine::Layers::Default, false, false},
        {engine::Layers::Triggers, true, true},
        {engine::Layers::Player, true, true},
        {engine::Layers::Enemy, false, true},
        {engine::Layers::Item, false, true},
        {engine::Layers::IgnoreRaycast, false, true},
        {engine::Layers::Interactable, false, true},
        {engine::Layers::Gun, false, true},
        {EnemySight, false, false},
        {EnemyHearing, false, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(engine::LayerMask::LayerToName(r.layer)));
        EXPECT_EQ(Meets(EnemySight, r.layer), r.sight);
        EXPECT_EQ(Meets(EnemyHearing, r.layer), r.hearing);
    }
}

// The doors' push triggers read only "Ai"-tagged bodies, the swarmers' bullet sensors only butler
// bullets; both keep the hand, which reads whatever it touches.
TEST_F(SenseLayers, PushTriggersMeetEnemiesAndTheHandBulletSensorsButlerBulletsAndTheHand) {
    StartLevel(5);
    struct Row {
        int layer;
        bool push, sensor;
    };
    const Row rows[] = {
        {engine::Layers::Default, false, false},
        {engine::Layers::Triggers, true, true},
        {engine::Layers::Enemy, true, false},
        {engine::Layers::IgnoreRaycast, false, true},
        {engine::Layers::Player, false, false},
        {engine::Layers::Item, false, false},
        {engine::Layers::Interactable, false, false},
        {engine::Layers::Gun, false, false},
        {EnemySight, false, false},
        {EnemyHearing, false, false},
        {EnemyPush, false, false},
        {BulletSensor, false, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(engine::LayerMask::LayerToName(r.layer)));
        EXPECT_EQ(Meets(EnemyPush, r.layer), r.push);
        EXPECT_EQ(Meets(BulletSensor, r.layer), r.sensor);
    }
}

// Detection reads only "Player"; hearing "Player", "Object", "Bullet" and "Ai"; a push trigger
// "Ai"; a bullet sensor "ButlerBullet". A collider with one of those tags on a layer its
// sensor does not meet would go unnoticed.
TEST_F(SenseLayers, EveryTaggedColliderOfEveryLevelIsOnALayerItsSensesMeet) {
    const std::vector<std::string> heard = {"Player", "Object", "Bullet", "Ai"};
    for (int level = 0; level <= 5; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        StartLevel(level);
        int senses = 0, tagged = 0, butlerBullets = 0, pushTriggers = 0;
        std::vector<engine::Collider*> colliders;
        engine::SceneManager::FindObjectsOfType(colliders, true);  // waiting enemies too
        for (engine::Collider* c : colliders) {
            const engine::GameObject& go = c->gameObject();
            if (go.name == "Detection") {
                EXPECT_EQ(go.layer(), EnemySight) << go.ScenePath();
                ++senses;
            }
            if (go.name == "Hearing") {
                EXPECT_EQ(go.layer(), EnemyHearing) << go.ScenePath();
                ++senses;
            }
            const bool isHeard = std::find(heard.begin(), heard.end(), go.tag) != heard.end();
            if (isHeard) {
                ++tagged;
                EXPECT_TRUE(Meets(EnemyHearing, go.layer())) << go.ScenePath();
            }
            if (go.tag == "Player") {
                EXPECT_TRUE(Meets(EnemySight, go.layer())) << go.ScenePath();
            }
            if (go.tag == "Ai") {
                EXPECT_TRUE(Meets(EnemyPush, go.layer())) << go.ScenePath();
            }
            if (go.tag == "ButlerBullet") {
                EXPECT_TRUE(Meets(BulletSensor, go.layer())) << go.ScenePath();
                ++butlerBullets;
            }
            if (go.name == "EnemyPushTrigger") {
                EXPECT_EQ(go.layer(), EnemyPush) << go.ScenePath();
                ++pushTriggers;
            }
            if (go.name == "BulletSensor") {
                EXPECT_EQ(go.layer(), BulletSensor) << go.ScenePath();
            }
        }
        EXPECT_GT(tagged, 0);
        EXPECT_GT(butlerBullets, 0) << "the bullet pool's templates were checked";
        if (level == 5) {
            EXPECT_GT(pushTriggers, 0) << "the level's doors were checked";
        }
        if (level > 0) {
            EXPECT_GT(senses, 0) << "the level's enemies were checked";
        }
    }
}

}  // namespace
}  // namespace game::test

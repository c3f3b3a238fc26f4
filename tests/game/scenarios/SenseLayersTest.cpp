// The enemies' senses meet only the layers where something their handlers (or the hand's)
// read can be, in every shipped level: the layer table's rows, and the content they rely on.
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

using engine::Layers::EnemyHearing;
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

// Detection reads only "Player"; hearing "Player", "Object", "Bullet" and "Ai". A collider
// with one of those tags on a layer its sense does not meet would go unnoticed.
TEST_F(SenseLayers, EveryTaggedColliderOfEveryLevelIsOnALayerItsSensesMeet) {
    const std::vector<std::string> heard = {"Player", "Object", "Bullet", "Ai"};
    for (int level = 0; level <= 5; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        StartLevel(level);
        int senses = 0, tagged = 0;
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
        }
        EXPECT_GT(tagged, 0);
        if (level > 0) {
            EXPECT_GT(senses, 0) << "the level's enemies were checked";
        }
    }
}

}  // namespace
}  // namespace game::test

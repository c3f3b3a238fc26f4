// The largest level with four times its enemies, the crowd the enemy-scaling benchmark runs: the
// scout's siren calls every enemy to the player, the butlers shoot, the player fires back into
// the crowd with the fire button. Once each of those has happened, a long stretch of the fight
// (alerts, chases, shots, hits, deaths and respawns) takes nothing from the heap.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/objects/SceneManager.h"
#include "engine/system/Log.h"
#include "game/ai/Enemy.h"
#include "game/ai/scout/ScoutEnemy.h"
#include "game/ai/states/ChaseState.h"
#include "game/levels/LevelData.h"
#include "game/levels/LevelFile.h"
#include "game/player/weapon/WeaponRig.h"
#include "tests/game/scenarios/GameplayScenario.h"
#include "tests/support/AllocationCounter.h"

namespace game::test {
namespace {

constexpr int kLevel = 5;

class CrowdScenario : public GameplayScenario {
protected:
    // More than a crowd can take from the player in one frame (test set-up: the level must
    // not end, or the fight would).
    static constexpr float kUnhurt = 1000.0f;

    /// Starts level 5 with `times` as many enemies: copies of the shipped ones in turn, each at
    /// a free point by a room waypoint or enemy spawn point, patrolling the shared waypoints.
    void StartCrowdedLevel(int times) {
        engine::SceneManager::AddSceneLoadedListener([times](engine::Scene&) {
            std::vector<LevelData*> levels;
            engine::SceneManager::FindObjectsOfType(levels, true);
            for (LevelData* data : levels) {
                if (data->levelFile) data->levelFile = Crowded(*data->levelFile, times);
            }
        });
        StartLevel(kLevel);
    }

    static std::shared_ptr<const levels::LevelFile> Crowded(const levels::LevelFile& level,
                                                            int times) {
        auto crowded = std::make_shared<levels::LevelFile>(level);
        // Room waypoints, enemy spawn points and the points 1.5 m around each, kept a metre
        // from every enemy and from each other.
        std::vector<engine::Vector3> free;
        const auto isFree = [&](const engine::Vector3& p) {
            for (const auto& e : level.enemies) {
                if (engine::Vector3::Distance(e.position, p) < 1.0f) return false;
            }
            for (const engine::Vector3& q : free) {
                if (engine::Vector3::Distance(q, p) < 1.0f) return false;
            }
            return true;
        };
        for (const float step : {0.0f, 1.5f}) {
            for (const auto* points : {&level.waypoints, &level.enemySpawnPoints}) {
                for (const engine::Vector3& p : *points) {
                    for (const float dx : {-step, 0.0f, step}) {
                        for (const float dz : {-step, 0.0f, step}) {
                            const engine::Vector3 at = p + engine::Vector3(dx, 0.0f, dz);
                            if (isFree(at)) free.push_back(at);
                        }
                    }
                }
            }
        }
        const std::size_t extra = level.enemies.size() * static_cast<std::size_t>(times - 1);
        for (std::size_t i = 0; i < extra && i < free.size(); ++i) {
            levels::LevelPlacement copy = level.enemies[i % level.enemies.size()];
            copy.id.clear();
            copy.patrol.clear();
            copy.position = free[i];
            crowded->enemies.push_back(std::move(copy));
        }
        return crowded;
    }

    /// Steps `seconds` of game time, firing every `fireEvery` seconds and keeping the player
    /// alive, and returns the allocations made meanwhile. The test's
    /// log capture, which keeps every line, is off meanwhile: the game's own lines are counted.
    template <class EachFrame>
    std::uint64_t Fight(double seconds, double fireEvery, EachFrame eachFrame) {
        const int frames = static_cast<int>(seconds * 60.0);
        const int firePeriod = static_cast<int>(fireEvery * 60.0);  // 0: never
        engine::Log::RemoveSink(&world.log);
        engine::test::CountAllocations counted;
        for (int i = 0; i < frames; ++i) {
            if (firePeriod > 0 && i % firePeriod == 0) {
                Tap(player::kFireButtonName);
            } else {
                world.Step();
            }
            health->SetHealth(kUnhurt);
            eachFrame();
        }
        const std::uint64_t allocations = counted.Count();
        engine::Log::AddSink(&world.log);
        return allocations;
    }
};

struct CrowdCase {
    const char* name;
    int times;
    double fireEvery;  // seconds between the player's shots; 0 never
};

class CrowdFight : public CrowdScenario, public ::testing::WithParamInterface<CrowdCase> {};

TEST_P(CrowdFight, TakesNothingFromTheHeapOnceEachMomentHasBeenSeen) {
    if (!engine::test::AllocationCountingAvailable()) GTEST_SKIP() << "the sanitizer owns malloc";
    const CrowdCase& c = GetParam();
    StartCrowdedLevel(c.times);
    const std::vector<Enemy*> enemies = All<Enemy>();
    ASSERT_EQ(enemies.size(), 7u * static_cast<std::size_t>(c.times));
    std::vector<ScoutEnemy*> scouts = All<ScoutEnemy>();
    ASSERT_FALSE(scouts.empty());

    // The player steps into plain view just ahead of a scout, looking at it: the siren.
    int sirens = 0;
    Enemy::sirenAlert.Subscribe({this, "sirens", [&](engine::Transform*, engine::GameObject*) {
                                     ++sirens;
                                 }});
    ScoutEnemy* scout = scouts.front();
    const engine::Vector3 ahead = scout->transform().forward();
    PlacePlayer(scout->transform().position() + ahead * 1.2f,
                std::atan2(-ahead.x, -ahead.z) * 57.29578f);
    ASSERT_TRUE(StepUntil([&] { return sirens > 0; }, 20.0)) << "the scout sounded no siren";

    // The crowd comes, shoots and is shot at: every kind of moment happens once.
    std::size_t mostChasing = 0;
    Fight(30.0, c.fireEvery, [&] {
        std::size_t chasing = 0;
        for (Enemy* e : enemies) chasing += e->IsInState<ChaseState>() ? 1 : 0;
        mostChasing = std::max(mostChasing, chasing);
    });
    EXPECT_GE(mostChasing, enemies.size() / 2) << "the siren called the crowd";

    EXPECT_EQ(Fight(30.0, c.fireEvery, [] {}), 0u);
    Enemy::sirenAlert.Clear();
}

INSTANTIATE_TEST_SUITE_P(Level5, CrowdFight,
                         ::testing::Values(CrowdCase{"FourTimesTheEnemies", 4, 0.0},
                                           CrowdCase{"FourTimesTheEnemiesShotAt", 4, 0.5},
                                           CrowdCase{"SixteenTimesTheEnemies", 16, 0.0}),
                         [](const ::testing::TestParamInfo<CrowdCase>& param) {
                             return std::string(param.param.name);
                         });

}  // namespace
}  // namespace game::test

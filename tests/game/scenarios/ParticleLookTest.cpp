// Every particle effect of a level with every enemy kind (the scout's hit smoke, the swarmer's
// pop, bullet hits, the muzzle flash, the hand's sparks) draws its particles as dots: a particle
// with no sprite is drawn as a plain square.
#include <gtest/gtest.h>

#include <vector>

#include "engine/objects/SceneManager.h"
#include "engine/render_model/ParticleSystem.h"
#include "tests/game/scenarios/GameplayScenario.h"

namespace game::test {
namespace {

using ParticleLookScenario = GameplayScenario;

TEST_F(ParticleLookScenario, EveryEffectInALevelDrawsItsParticlesWithASprite) {
    StartLevel(5);
    std::vector<engine::ParticleSystem*> effects;
    engine::SceneManager::FindObjectsOfType(effects, true);
    // Muzzle flash and hand sparks, three smokes per scout, a pop per swarmer, the bullet hits.
    EXPECT_GT(effects.size(), 6u);
    for (const engine::ParticleSystem* effect : effects) {
        EXPECT_NE(effect->main.sprite, nullptr) << effect->gameObject().name;
    }
}

}  // namespace
}  // namespace game::test

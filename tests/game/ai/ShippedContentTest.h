// A game test over the shipped content, with no level behaviours registered: each test
// registers the ones it checks.
#pragma once

#include "engine/content/Assets.h"
#include "engine/content/JsonFields.h"
#include "engine/content/Resources.h"
#include "game/ai/EnemyBehaviours.h"
#include "game/levels/PrefabRegistry.h"
#include "tests/game/core/GameTestFixture.h"

namespace game::test {

class ShippedContentTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        engine::Resources::SetContentRoot({});
        ai::RegisterEnemyAssetTypes();
        errors = engine::Assets::LoadContent();
        levels::PrefabRegistry::ClearBehaviours();
    }
    void TearDown() override {
        levels::PrefabRegistry::ClearBehaviours();
        GameTest::TearDown();
    }
    engine::ContentErrors errors;
};

}  // namespace game::test

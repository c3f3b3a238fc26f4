// The level wiring: every enemy kind gets its detection and its kind of hearing on the
// prefab's trigger children, scouts their melee weapon, and a second registration adds nothing.
#include "game/ai/perception/PerceptionBehaviours.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/content/Resources.h"
#include "game/ai/Enemy.h"
#include "game/ai/EnemyBehaviours.h"
#include "game/ai/perception/EnemyHearing.h"
#include "game/ai/perception/MeleeAttackWeapon.h"
#include "game/ai/perception/PlayerDetection.h"
#include "game/ai/perception/ScoutHearing.h"
#include "game/ai/perception/SwarmerHearing.h"
#include "game/levels/PrefabRegistry.h"
#include "game/persistence/variables/Int.h"
#include "tests/game/ai/ShippedContentTest.h"
#include "tests/game/core/GameTestFixture.h"

namespace game::test {
namespace {

using PerceptionBehavioursTest = ShippedContentTest;

// Builds enemies through the prefab registry after the enemy and perception behaviours are
// registered, then inspects what landed on the "Detection" and "Hearing" children and on the enemy
// itself. Counting comes before inspecting: a count of one rules out both a missing component and
// a doubled one. Matches of the base type include derived ones, so counting EnemyHearing also
// counts a ScoutHearing or SwarmerHearing, and a dynamic_cast then tells which it is.
template <class T>
std::size_t Count(const engine::GameObject& go) {
    std::vector<T*> found;
    go.GetComponents(found);
    return found.size();
}

TEST_F(PerceptionBehavioursTest, EachKindGetsItsPerception) {
    // Stops with the collected error text, because the checks below depend on the shipped assets.
    ASSERT_TRUE(errors.Empty()) << errors.ToString();
    auto powerUp = engine::Assets::Get<BaseArchitecture::Variables::Int>("hearingPowerUp");
    ASSERT_NE(powerUp, nullptr);
    EXPECT_EQ(powerUp->Value, 100);

    ai::RegisterEnemyBehaviours();
    ai::RegisterPerceptionBehaviours();
    ai::RegisterPerceptionBehaviours();  // a second registration adds no second component

    // Both hearing flags false, as for the butler, means that neither derived hearing is expected;
    // exactly one EnemyHearing must still be there.
    struct Case {
        const char* kind;
        bool scoutHearing;
        bool swarmerHearing;
        bool melee;
    };
    const Case cases[] = {
        {"butler", false, false, false},
        {"scout", true, false, true},
        {"swarmer", false, true, false},
    };
    engine::GameObject* root = world.Create("Root");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        levels::LevelPlacement placement;
        placement.kind = c.kind;
        engine::GameObject* go = levels::PrefabRegistry::Build(placement, root->transform());
        ASSERT_NE(go, nullptr);
        auto* enemy = go->GetComponent<Enemy>();
        ASSERT_NE(enemy, nullptr);

        engine::GameObject& eyes = go->transform().Find("Detection")->gameObject();
        // Asserted rather than expected, since the next line dereferences the component.
        ASSERT_EQ(Count<PlayerDetection>(eyes), 1u);
        EXPECT_EQ(eyes.GetComponent<PlayerDetection>()->DetectedPlayer(), enemy);

        engine::GameObject& ears = go->transform().Find("Hearing")->gameObject();
        ASSERT_EQ(Count<EnemyHearing>(ears), 1u);
        auto* hearing = ears.GetComponent<EnemyHearing>();
        // Each cast is compared with its own flag, so a wrong kind fails as well as a missing one:
        // for the scout the first cast must succeed and the second must give null.
        EXPECT_EQ(dynamic_cast<ScoutHearing*>(hearing) != nullptr, c.scoutHearing);
        EXPECT_EQ(dynamic_cast<SwarmerHearing*>(hearing) != nullptr, c.swarmerHearing);
        EXPECT_EQ(hearing->enemy.Get(), enemy);
        // Compares pointers, so the hearing has to hold the very asset instance fetched at the
        // top, not another Int that also reads 100.
        EXPECT_EQ(hearing->hearingPowerUp, powerUp);
        EXPECT_FLOAT_EQ(hearing->checkInterval, 1.0f);
        EXPECT_FLOAT_EQ(hearing->alertDuration, 0.65f);
        // The wait objects carry seconds of their own, so they are checked apart from the two
        // floats above and must agree with them.
        EXPECT_FLOAT_EQ(hearing->waitcheckInterval.seconds, 1.0f);
        EXPECT_FLOAT_EQ(hearing->waitalertDuration.seconds, 0.65f);

        // The weapon is looked for on the enemy's root object, not on a trigger child, and the
        // kinds without melee must have none.
        EXPECT_EQ(Count<MeleeAttackWeapon>(*go), c.melee ? 1u : 0u);
        if (c.melee) {
            EXPECT_GT(go->GetComponent<MeleeAttackWeapon>()->damageAmount, 0.0f);
        }
    }
}

// The count shows that no second hearing joined the first, and the cast shows that the survivor is
// the ScoutHearing added by hand, a type the butler does not get in the test above.
TEST_F(PerceptionBehavioursTest, AKindsOwnHearingIsKept) {
    // A kind whose hearing is added before this registration keeps it.
    levels::PrefabRegistry::AddBehaviour(
        "butler", [](engine::GameObject& object, const levels::LevelPlacement&) {
            object.transform().Find("Hearing")->gameObject().AddComponent<ScoutHearing>();
        });
    ai::RegisterEnemyBehaviours();
    ai::RegisterPerceptionBehaviours();
    levels::LevelPlacement placement;
    placement.kind = "butler";
    engine::GameObject* root = world.Create("Root");
    engine::GameObject* go = levels::PrefabRegistry::Build(placement, root->transform());
    engine::GameObject& ears = go->transform().Find("Hearing")->gameObject();
    ASSERT_EQ(Count<EnemyHearing>(ears), 1u);
    EXPECT_NE(dynamic_cast<ScoutHearing*>(ears.GetComponent<EnemyHearing>()), nullptr);
}

}  // namespace
}  // namespace game::test

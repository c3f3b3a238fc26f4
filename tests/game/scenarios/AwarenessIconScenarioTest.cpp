// The marks over enemies' heads in a real level: none while a butler patrols, "?" or "!" once it
// hears the player walking behind it, "!" while it shoots, and none at all with the setting off.
#include <gtest/gtest.h>

#include "engine/render_model/SpriteRenderer.h"
#include "game/ai/AwarenessIcon.h"
#include "game/ai/butler/ButlerEnemy.h"
#include "game/art/Icons.h"
#include "game/persistence/PreferenceHandler.h"
#include "tests/game/scenarios/GameplayScenario.h"

namespace game::test {
namespace {

using AwarenessScenario = GameplayScenario;
using Mark = AwarenessIcon::Mark;

AwarenessIcon* MarkOver(ButlerEnemy& butler) {
    engine::Transform* mark = butler.transform().Find(AwarenessIcon::kName);
    return mark ? mark->gameObject().GetComponent<AwarenessIcon>() : nullptr;
}

engine::SpriteRenderer* Glyph(AwarenessIcon& icon) { return icon.glyph.Get(); }

TEST(AwarenessIconTest, StatesMapToTheirMarks) {
    const std::pair<const char*, Mark> cases[] = {
        {"IdleState", Mark::None},          {"PatrolState", Mark::None},
        {"HitState", Mark::None},           {"StunState", Mark::None},
        {"DieState", Mark::None},           {"", Mark::None},
        {"AlertState", Mark::Question},     {"SearchState", Mark::Question},
        {"LastKnownPosState", Mark::Question}, {"HuntState", Mark::Question},
        {"ChaseState", Mark::Exclamation},  {"AttackState", Mark::Exclamation},
        {"ButlerAttackState", Mark::Exclamation}, {"SwarmerAttackState", Mark::Exclamation},
        {"ScoutAggresiveState", Mark::Exclamation}, {"SirenState", Mark::Exclamation},
    };
    for (const auto& [state, mark] : cases) EXPECT_EQ(AwarenessIcon::MarkOf(state), mark) << state;
}

TEST_F(AwarenessScenario, APatrollingButlerShowsNothingAndOneThatHeardThePlayerShowsAMark) {
    StartLevel(1);
    const auto butlers = All<ButlerEnemy>();
    ASSERT_EQ(butlers.size(), 1u);
    ButlerEnemy* butler = butlers[0];
    AwarenessIcon* icon = MarkOver(*butler);
    ASSERT_NE(icon, nullptr);
    world.Advance(1.0);
    EXPECT_EQ(icon->shown(), Mark::None) << StateMachine::StateName(butler->CurrentState());
    EXPECT_FALSE(Glyph(*icon)->enabled());

    const engine::Vector3 behind =
        butler->transform().position() - butler->transform().forward() * 2.5f;
    HoldStick({0.0f, 0.3f});
    PlacePlayer(behind, 0.0f);
    bool sawExclamation = false;
    for (int i = 0; i < 150; ++i) {
        world.Advance(0.02);
        if (i == 15) ReleaseStick();
        if (icon->shown() == Mark::Exclamation) {
            sawExclamation = true;
            EXPECT_TRUE(Glyph(*icon)->enabled());
            EXPECT_EQ(Glyph(*icon)->sprite, art::GetIcon(art::Icon::Exclamation));
        }
    }
    EXPECT_TRUE(sawExclamation) << "the butler turned on the player and shot";

    PreferenceHandler::SetShowAwarenessIcons(false);
    world.Advance(0.1);
    EXPECT_EQ(icon->shown(), Mark::None);
    EXPECT_FALSE(Glyph(*icon)->enabled());
    PreferenceHandler::SetShowAwarenessIcons(true);
}

}  // namespace
}  // namespace game::test

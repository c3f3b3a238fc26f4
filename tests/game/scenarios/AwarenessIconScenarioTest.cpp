// The marks over enemies' heads in a real level: none while a butler patrols, "?" or "!" once it
// hears the player walking behind it, "!" while it shoots, and none at all with the setting off,
// which the pause menu's settings switch mid-level.
#include <gtest/gtest.h>

#include "engine/render_model/SpriteRenderer.h"
#include "game/ai/AwarenessIcon.h"
#include "game/ai/butler/ButlerEnemy.h"
#include "game/art/Icons.h"
#include "engine/objects/Time.h"
#include "game/persistence/PreferenceHandler.h"
#include "game/screens/PanelBuilders.h"
#include "game/screens/ScreenSetup.h"
#include "game/hud/HudBuilder.h"
#include "tests/game/scenarios/GameplayScenario.h"
#include "tests/game/screens/ScreenTestSupport.h"

namespace game::test {
namespace {

using Mark = AwarenessIcon::Mark;

AwarenessIcon* MarkOver(ButlerEnemy& butler) {
    engine::Transform* mark = butler.transform().Find(AwarenessIcon::kName);
    return mark ? mark->gameObject().GetComponent<AwarenessIcon>() : nullptr;
}

// Level 1 and its one butler, whose mark shows nothing after a second of patrolling.
class AwarenessScenario : public GameplayScenario {
protected:
    void StartWithTheButler() {
        StartLevel(1);
        const auto butlers = All<ButlerEnemy>();
        ASSERT_EQ(butlers.size(), 1u);
        butler = butlers[0];
        icon = MarkOver(*butler);
        ASSERT_NE(icon, nullptr);
        world.Advance(1.0);
    }
    /// Puts the player 2.5 m behind the butler, walking towards it, so that it hears the steps.
    void WalkUpBehindTheButler() {
        const engine::Vector3 behind =
            butler->transform().position() - butler->transform().forward() * 2.5f;
        HoldStick({0.0f, 0.3f});
        PlacePlayer(behind, 0.0f);
    }
    ButlerEnemy* butler = nullptr;
    AwarenessIcon* icon = nullptr;
};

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
    ASSERT_NO_FATAL_FAILURE(StartWithTheButler());
    EXPECT_EQ(icon->shown(), Mark::None) << StateMachine::StateName(butler->CurrentState());
    EXPECT_FALSE(Glyph(*icon)->enabled());

    WalkUpBehindTheButler();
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

class AwarenessSettingScenario : public AwarenessScenario {
protected:
    void SetUp() override {
        AwarenessScenario::SetUp();
        screens::RegisterScreens();
    }
    void TearDown() override {
        engine::Time::SetTimeScale(1.0f);
        PreferenceHandler::SetShowAwarenessIcons(true);
        AwarenessScenario::TearDown();
    }
    /// Pause, settings, one of the ENEMY MARKS pair, close: as a player switches the marks.
    void SwitchMarksWith(const char* button) {
        Tap(hud::kPauseButtonName);
        Tap(screens::kPauseSettingsButtonName);
        ASSERT_TRUE(IsShown(button));
        Tap(button);
        Tap(screens::kSettingsCloseButtonName);
        ASSERT_FALSE(IsShown(screens::kSettingPanelName));
    }
};

// The icon keeps the setting and its state's mark between frames; switching the setting in the
// middle of a level, while the butler's state goes on changing, still shows the mark of the
// state it is in.
TEST_F(AwarenessSettingScenario, TheSettingSwitchedMidLevelHidesAndBringsBackTheCurrentMark) {
    ASSERT_NO_FATAL_FAILURE(StartWithTheButler());
    ASSERT_EQ(icon->shown(), Mark::None);

    WalkUpBehindTheButler();
    ASSERT_TRUE(StepUntil([&] { return icon->shown() != Mark::None; }, 3.0))
        << StateMachine::StateName(butler->CurrentState());
    ReleaseStick();

    SwitchMarksWith(screens::kMarksOnButtonName);
    world.Advance(0.1);
    EXPECT_EQ(icon->shown(), Mark::None);
    EXPECT_FALSE(Glyph(*icon)->enabled());
    EXPECT_FALSE(icon->badge.Get()->enabled());

    SwitchMarksWith(screens::kMarksOffButtonName);
    for (int i = 0; i < 60; ++i) {
        world.Advance(0.02);
        const Mark expected = AwarenessIcon::MarkOf(StateMachine::StateName(butler->CurrentState()));
        ASSERT_EQ(icon->shown(), expected) << StateMachine::StateName(butler->CurrentState());
        ASSERT_EQ(Glyph(*icon)->enabled(), expected != Mark::None);
        if (expected != Mark::None) {
            const bool alarmed = expected == Mark::Exclamation;
            EXPECT_EQ(Glyph(*icon)->sprite,
                      art::GetIcon(alarmed ? art::Icon::Exclamation : art::Icon::Question));
        }
    }
}

}  // namespace
}  // namespace game::test

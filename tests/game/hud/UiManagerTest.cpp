// The HUD's rules on a HUD built alone: the tutorial's simplified HUD, the deposit button during
// the tutorial, two toasts in a row, the floating message and the mini-map camera's clamps.
#include <gtest/gtest.h>

#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/controls/OnScreenButton.h"
#include "game/core/GameEvents.h"
#include "game/flow/GameManager.h"
#include "game/hud/HudBuilder.h"
#include "game/hud/Message.h"
#include "game/hud/MiniMapCameraFollow.h"
#include "game/hud/UiManager.h"
#include "game/interaction/InteractionSystemEvent.h"
#include "game/persistence/PreferenceHandler.h"
#include "game/persistence/variables/Int.h"
#include "tests/game/core/GameTestFixture.h"

namespace game::test {
namespace {

using engine::GameObject;

// Builds a HUD on demand rather than in SetUp, since the tutorial state has to be chosen before
// the HUD exists.
class UiManagerTest : public GameTest {
protected:
    // The order matters: the tutorial preference and the currency asset are in place before the
    // HUD is built, then the gameplay event fires, and one step lets the new objects run before a
    // test looks at them.
    void Build(bool hasTutorial, bool tutorialComplete) {
        PreferenceHandler::SetIsTutorialComplete(tutorialComplete);
        // Kept in the fixture so that a test can change the amount after the HUD is built.
        cash = engine::Assets::Create<BaseArchitecture::Variables::Int>("CurrentCurrency");
        hud::HudSetup setup;
        setup.hasTutorial = hasTutorial;
        parts = hud::BuildHud(setup);
        GameManager::onGameplay.Invoke();
        world.Step();
    }
    // Asks for activity in the hierarchy, so an object under a hidden parent counts as hidden. A
    // name that is not found counts as hidden too.
    bool Shown(const char* name) const {
        GameObject* go = GameObject::Find(name);
        return go != nullptr && go->activeInHierarchy();
    }

    hud::HudParts parts;
    std::shared_ptr<BaseArchitecture::Variables::Int> cash;
};

struct TutorialCase {
    const char* name;
    bool hasTutorial;
    bool complete;
    // The expected outcome: true just when the scene has a tutorial and it is not complete.
    bool simplified;
};

const TutorialCase kTutorials[] = {
    {"TutorialToPlay", true, false, true},
    {"TutorialDone", true, true, false},
    {"NoTutorialInTheScene", false, false, false},
};

class Tutorials : public UiManagerTest, public ::testing::WithParamInterface<TutorialCase> {};

// Walks one HUD through a fixed sequence, where later checks depend on the cash and button state
// left by earlier ones.
TEST_P(Tutorials, TheSimplifiedHudHidesActionsPauseAndThenTheMiniMap) {
    const TutorialCase& c = GetParam();
    Build(c.hasTutorial, c.complete);
    EXPECT_EQ(Shown(hud::kActionButtonsName), !c.simplified);
    EXPECT_EQ(Shown(hud::kPauseButtonName), !c.simplified);
    EXPECT_TRUE(Shown(hud::kMinimapName));  // for half a second yet
    // Just past the half second after which the simplified HUD drops the mini-map.
    world.Advance(0.55);
    EXPECT_EQ(Shown(hud::kMinimapName), !c.simplified);

    // The tutorial teaches the hand: the interact button stays hidden until it is complete.
    InteractionSystemEvent::InvokeOnInteractButton(true);
    EXPECT_EQ(Shown(hud::kInteractButtonName), !c.simplified);
    InteractionSystemEvent::InvokeOnInteractButton(false);

    // The deposit button: nothing without cash; once shown during the tutorial it stays.
    GameEvents::InvokeOnShowDepositButton(true);
    // The cash has not been set yet, so the request to show the button has no effect in any of the
    // three cases.
    EXPECT_FALSE(Shown(hud::kDepositButtonName));
    cash->Value = 50;
    GameEvents::InvokeOnShowDepositButton(true);
    EXPECT_TRUE(Shown(hud::kDepositButtonName));
    // The same hide request is ignored in the simplified HUD and obeyed in the full one, hence the
    // expectation without a negation.
    GameEvents::InvokeOnShowDepositButton(false);
    EXPECT_EQ(Shown(hud::kDepositButtonName), c.simplified);
}

INSTANTIATE_TEST_SUITE_P(Hud, Tutorials, ::testing::ValuesIn(kTutorials),
                         [](const auto& p) { return std::string(p.param.name); });

// The second toast must cancel the first one's movement and its pending hide; otherwise the first
// one's end would hide the new text too early.
TEST_F(UiManagerTest, ASecondToastStopsTheFirstWhereItIsAndStartsFromThere) {
    Build(false, true);
    auto* toast = static_cast<engine::RectTransform*>(&GameObject::Find(hud::kHudName)
                                                           ->GetComponent<UiManager>()
                                                           ->toastRect.Get()
                                                           ->transform());
    const float start = toast->anchoredPosition().y;
    GameEvents::InvokeOnShowToast("first");
    world.Advance(0.25);
    const float midway = toast->anchoredPosition().y;
    EXPECT_GT(midway, start);
    EXPECT_LT(midway, UiManager::kToastShownY);
    GameEvents::InvokeOnShowToast("second");
    // No time passes between the second call and this check, so a restart from the hidden position
    // would show up as a jump.
    EXPECT_FLOAT_EQ(toast->anchoredPosition().y, midway);
    EXPECT_EQ(toast->gameObject().GetComponent<engine::Text>()->text(), "second");
    // Now 1.15 s after the first toast but 0.9 s after the second, which is still due to be
    // visible.
    world.Advance(0.9);  // the first one's end would have hidden it by now
    EXPECT_TRUE(toast->gameObject().activeSelf());
    // At 1.4 s after the second toast its own hide has run.
    world.Advance(0.5);
    EXPECT_FALSE(toast->gameObject().activeSelf());
}

// Samples a glide of half a second at 0.25 s and 0.45 s, then looks again at 0.55 s, when the
// label must be hidden and back in place for the next message.
TEST_F(UiManagerTest, TheFloatingMessageGlidesToItsPlaceThenHidesBackAtItsStart) {
    Build(false, true);
    GameObject* canvas = GameObject::Find(hud::kMessageCanvasName);
    ASSERT_NE(canvas, nullptr);
    engine::Transform* labelTransform = canvas->transform().Find(hud::kMessageTextName);
    GameObject* label = labelTransform != nullptr ? &labelTransform->gameObject() : nullptr;
    ASSERT_NE(label, nullptr);
    auto* rect = static_cast<engine::RectTransform*>(&label->transform());
    // Read before the message is shown, since the glide moves this same rect.
    const engine::Vector2 start = rect->anchoredPosition();
    GameEvents::InvokeShowMessage("No Ad Available", {0.0f, 400.0f});
    EXPECT_TRUE(label->activeSelf());
    EXPECT_EQ(label->GetComponent<engine::Text>()->text(), "No Ad Available");
    world.Advance(0.25);
    EXPECT_NEAR(rect->anchoredPosition().y, 300.0f, 5.0f);  // out-quad: three quarters there
    world.Advance(0.2);
    // At nine tenths of the time the out-quad curve gives 1 - 0.1 * 0.1 = 0.99, about 396 of 400,
    // which is within the tolerance.
    EXPECT_NEAR(rect->anchoredPosition().y, 400.0f, 5.0f);
    world.Advance(0.1);
    EXPECT_FALSE(label->activeSelf());
    EXPECT_EQ(rect->anchoredPosition(), start);
}

// The offset is added before the clamp: a player at x 50 gives 51, held to 10, and one at y -30
// gives -10, raised to 15. On z, 50 - 2 stays 48.
TEST(MiniMapCameraFollowTest, FollowsThePlayerWithXAndYClampedAndZFree) {
    MiniMapCameraFollow follow;
    follow.offset = {1.0f, 20.0f, -2.0f};
    follow.xClamp = {-10.0f, 10.0f};
    follow.yClamp = {15.0f, 25.0f};
    struct Case {
        engine::Vector3 player;
        engine::Vector3 camera;
    };
    const Case cases[] = {
        {{0, 0, 0}, {1, 20, -2}},
        {{50, 0, 50}, {10, 20, 48}},
        {{-50, -30, -50}, {-10, 15, -52}},
        {{0, 30, 0}, {1, 25, -2}},
    };
    for (const Case& c : cases) EXPECT_EQ(follow.Follow(c.player), c.camera);
}

}  // namespace
}  // namespace game::test

// The player's health and its HUD effect on a headless world: hits, the bar, the red blink and
// shake on game time, the failed level after the fatal hit, the power-up and refused amounts.
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "engine/objects/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/flow/GameManager.h"
#include "game/persistence/variables/Int.h"
#include "game/player/health/PlayerDamageEffect.h"
#include "game/player/health/PlayerHealth.h"
#include "game/player/health/PlayerHealthSetup.h"
#include "tests/game/core/GameTestFixture.h"

namespace game {
namespace {

using engine::GameObject;

// Drives the player's health and its damage effect together on a test world and compares the
// numbers with what the HUD shows. The fixture subscribes to the static hit and game state events
// and records what they send, while the bar and the overlay are read straight from the built
// parts. StartGameplay raises the gameplay event and then waits for the effect's delayed read of
// the maximum, so tests call it before they expect the bar to show a true fraction. The blink, the
// shake and the level failure run on world time, which the tests move by hand with Step and
// Advance.
class PlayerHealthTest : public test::GameTest {
protected:
    void SetUp() override {
        test::GameTest::SetUp();
        // Both recorders are in place before the health is built, so an event raised during the
        // setup would be recorded too.
        PlayerHealth::OnPlayerHit.Subscribe({this, "hits", [this] { ++hits; }});
        GameManager::changeGameState.Subscribe(
            {this, "states", [this](GameState s) { states.push_back(s); }});
        powerUp = std::make_shared<BaseArchitecture::Variables::Int>();

        player = world.Create("Player");
        GameObject* canvas = GameObject::CreateWith<engine::RectTransform>("HUD");
        canvas->AddComponent<engine::Canvas>();
        // The health goes on the player and the effect on the separate HUD object. The cast holds
        // because the canvas object was created with a RectTransform as its transform.
        parts = player::AttachPlayerHealth(
            *player, static_cast<engine::RectTransform&>(canvas->transform()));
        // The fixture and the health share one Int, so a test changes the bonus just by writing
        // powerUp->Value.
        parts.health->HealthPowerUp = powerUp;
        world.Step(1);
    }

    /// Gameplay starts and the effect has read its maximum.
    void StartGameplay(int bonus = 0) {
        // The bonus has to be written before the event, because the health takes it in while the
        // event is raised: 50 gives 150 at once. The extra 0.05 s carries the clock past the
        // effect's delayed read.
        powerUp->Value = bonus;
        GameManager::onGameplay.Invoke();
        world.Advance(PlayerDamageEffect::MaxHealthDelay + 0.05);
    }

    float Fill() const { return parts.healthFill->fillAmount(); }
    bool OverlayOn() const { return parts.damageOverlay->activeSelf(); }
    int FailRequests() const {
        int n = 0;
        for (GameState s : states) n += s == GameState::LevelFail ? 1 : 0;
        return n;
    }

    GameObject* player = nullptr;
    player::PlayerHealthParts parts;
    std::shared_ptr<BaseArchitecture::Variables::Int> powerUp;
    int hits = 0;
    std::vector<GameState> states;
};

// The three lists run in step: damage[i] must leave health[i] and fill[i], so they need equal
// lengths. The fill is health divided by 100 + bonus.
struct HitCase {
    const char* name;
    int bonus;
    std::vector<float> damage;
    std::vector<float> health;  // after each hit
    std::vector<float> fill;    // after each hit
};

class PlayerHealthHitTest : public PlayerHealthTest,
                            public ::testing::WithParamInterface<HitCase> {};

TEST_P(PlayerHealthHitTest, SurvivedHitsLowerHealthRaiseTheEventAndMoveTheBar) {
    const HitCase& c = GetParam();
    StartGameplay(c.bonus);
    EXPECT_FLOAT_EQ(parts.effect->maxHealth, 100.0f + static_cast<float>(c.bonus));
    for (std::size_t i = 0; i < c.damage.size(); ++i) {
        parts.health->TakeDamage(c.damage[i]);
        EXPECT_FLOAT_EQ(parts.health->Health(), c.health[i]);
        EXPECT_NEAR(Fill(), c.fill[i], 1e-5f);
        EXPECT_EQ(hits, static_cast<int>(i) + 1);
        // Each hit starts from a finished blink, which keeps overlapping blinks out of these
        // cases.
        world.Advance(0.2);  // past the blink
    }
    // No case brings the health down to 0, so no change of game state may be asked for.
    EXPECT_TRUE(states.empty());
}

// With the bonus of 50, a hit of 15 leaves 135 of 150, which is 0.9 of the bar. The last argument
// builds test names from HitCase::name, so names must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Hits, PlayerHealthHitTest,
    ::testing::Values(HitCase{"Thirds", 0, {30, 30, 30}, {70, 40, 10}, {0.7f, 0.4f, 0.1f}},
                      HitCase{"PowerUpCountsInTheMaximum", 50, {15}, {135}, {0.9f}},
                      HitCase{"ZeroDamageIsAHitThatCostsNothing", 0, {0}, {100}, {1.0f}}),
    [](const ::testing::TestParamInfo<HitCase>& param) { return std::string(param.param.name); });

// The hit lands between the start of gameplay and the effect's delayed read. With no maximum to
// divide by yet the bar stays full, and 150 - 40 = 110 then becomes the maximum.
TEST_F(PlayerHealthTest, HitBeforeTheMaximumIsKnownShowsAFullBar) {
    powerUp->Value = 50;
    GameManager::onGameplay.Invoke();
    EXPECT_FLOAT_EQ(parts.health->Health(), 150.0f);
    parts.health->TakeDamage(40);
    EXPECT_FLOAT_EQ(Fill(), 1.0f);
    world.Advance(PlayerDamageEffect::MaxHealthDelay + 0.05);
    // The maximum is the health at the moment it is read, after that early hit.
    EXPECT_FLOAT_EQ(parts.effect->maxHealth, 110.0f);
}

TEST_F(PlayerHealthTest, FatalHitFailsTheLevelOnceAQuarterSecondLaterAndEndsDamage) {
    StartGameplay();
    parts.health->TakeDamage(60);
    parts.health->TakeDamage(40);  // exactly the rest: health 0 is not above 0
    EXPECT_FLOAT_EQ(parts.health->Health(), 0.0f);
    EXPECT_TRUE(parts.health->IsDead());
    // Only the first, survived hit raises the event, so the bar stays at 40 of 100.
    EXPECT_EQ(hits, 1);
    EXPECT_NEAR(Fill(), 0.4f, 1e-5f);  // the fatal hit leaves the bar alone
    world.Advance(0.2);
    EXPECT_EQ(FailRequests(), 0);
    // These hits land on a dead player while the failure is pending. They must neither cost
    // health, raise the hit event nor ask for a second failure; the clock then stands at 0.3 s,
    // past the quarter second.
    parts.health->TakeDamage(500);
    parts.health->TakeDamage(10);
    world.Advance(0.1);
    EXPECT_EQ(FailRequests(), 1);
    world.Advance(1.0);
    EXPECT_EQ(states, std::vector<GameState>{GameState::LevelFail});
    EXPECT_EQ(hits, 1);
    EXPECT_FLOAT_EQ(parts.health->Health(), 0.0f);
}

TEST_F(PlayerHealthTest, FatalFirstHitShowsNoFlash) {
    StartGameplay();
    parts.health->TakeDamage(250);
    world.Step(1);
    EXPECT_FALSE(OverlayOn());
    EXPECT_FALSE(parts.effect->isShaking);
    world.Advance(0.3);
    EXPECT_EQ(FailRequests(), 1);
}

TEST_F(PlayerHealthTest, OverlayBlinksForBlinkDurationOfGameTimeAndShakesTheHud) {
    StartGameplay();
    engine::Transform& hud = parts.effect->transform();
    const engine::Vector3 before = hud.localPosition();
    parts.health->TakeDamage(10);
    EXPECT_TRUE(OverlayOn());
    EXPECT_TRUE(parts.effect->isShaking);
    world.Step(2);
    EXPECT_GT((hud.localPosition() - before).magnitude(), 0.0f);

    // Scaled time: a frozen clock holds the overlay on.
    engine::Time::SetTimeScale(0.0f);
    // A whole second at time scale 0 adds nothing to game time, so the blink cannot run out.
    world.Advance(1.0);
    EXPECT_TRUE(OverlayOn());
    engine::Time::SetTimeScale(1.0f);

    // A hit during the blink neither restarts nor extends it.
    parts.health->TakeDamage(10);
    EXPECT_EQ(hits, 2);
    EXPECT_NEAR(Fill(), 0.8f, 1e-5f);
    world.Advance(0.11);
    EXPECT_FALSE(OverlayOn());
    EXPECT_FALSE(parts.effect->isShaking);
    const engine::Vector3 after = hud.localPosition();
    world.Step(3);
    EXPECT_EQ(hud.localPosition(), after);  // not put back, no longer moving
}

TEST_F(PlayerHealthTest, WithoutAnOverlayTheBarStillUpdatesAndNothingShakes) {
    StartGameplay();
    // Only the effect's reference is cleared. The shake depends on it, while the bar does not: 75
    // of 100 still shows as 0.75.
    parts.effect->damageOverlayImage.Reset();
    const engine::Vector3 before = parts.effect->transform().localPosition();
    parts.health->TakeDamage(25);
    world.Step(3);
    EXPECT_NEAR(Fill(), 0.75f, 1e-5f);
    EXPECT_FALSE(parts.effect->isShaking);
    EXPECT_EQ(parts.effect->transform().localPosition(), before);
}

// While the effect is disabled the health still drops to 50 and the event still fires, but the bar
// stays full. The next hit sets the bar from the health itself, 40 of 100, so the missed hit is
// made up for.
TEST_F(PlayerHealthTest, DisabledEffectNoLongerListens) {
    StartGameplay();
    parts.effect->SetEnabled(false);
    parts.health->TakeDamage(50);
    EXPECT_EQ(hits, 1);
    EXPECT_FLOAT_EQ(Fill(), 1.0f);
    EXPECT_FALSE(OverlayOn());
    parts.effect->SetEnabled(true);
    parts.health->TakeDamage(10);
    EXPECT_NEAR(Fill(), 0.4f, 1e-5f);
    EXPECT_TRUE(OverlayOn());
    // Let the blink end: a shutdown drops pending delays and the suspended wait with them.
    world.Advance(0.2);
    EXPECT_FALSE(OverlayOn());
}

// NaN needs its own case because every ordered comparison with it is false, so a plain test for
// negative amounts would let it through.
TEST_F(PlayerHealthTest, NegativeAndNonFiniteDamageIsRefusedWithAWarning) {
    StartGameplay();
    const float refused[] = {-10.0f, std::numeric_limits<float>::quiet_NaN(),
                             std::numeric_limits<float>::infinity(),
                             -std::numeric_limits<float>::infinity()};
    for (float amount : refused) {
        SCOPED_TRACE(amount);
        // Emptied for each amount, so the warning found below belongs to this call and not to an
        // earlier one.
        world.log.Clear();
        parts.health->TakeDamage(amount);
        EXPECT_FLOAT_EQ(parts.health->Health(), 100.0f);
        EXPECT_FALSE(parts.health->IsDead());
        EXPECT_TRUE(world.log.Contains(engine::LogLevel::Warning, "ignored a damage amount"));
    }
    parts.health->SetHealth(std::numeric_limits<float>::quiet_NaN());
    EXPECT_FLOAT_EQ(parts.health->Health(), 100.0f);
    // Longer than the quarter second before a level fails, so an amount wrongly taken as fatal
    // would show up in the recorded states.
    world.Advance(0.5);
    EXPECT_EQ(hits, 0);
    EXPECT_TRUE(states.empty());
}

TEST_F(PlayerHealthTest, HealthListensToGameplayFromCreationToDestruction) {
    const std::size_t listeners = GameManager::onGameplay.Count();
    powerUp->Value = 20;
    engine::Object::Destroy(player);
    world.Step(1);
    // Compares with the earlier count instead of a fixed number, so the test does not depend on
    // who else listens.
    EXPECT_LT(GameManager::onGameplay.Count(), listeners);
    GameManager::onGameplay.Invoke();  // the effect's delayed read finds no player: no crash
    world.Advance(0.6);
    // The effect sits on the HUD and outlives the player; its maximum stays 0 because there was no
    // health to read.
    EXPECT_FLOAT_EQ(parts.effect->maxHealth, 0.0f);
}

}  // namespace
}  // namespace game

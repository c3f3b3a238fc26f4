// The fire button's cooldown and magazine, the weapon's shot from the muzzle to the crosshair,
// and the bullet that hurts an enemy once, passes through the player and goes back to the pool.
#include <gtest/gtest.h>

#include <vector>

#include "engine/anim/Animator.h"
#include "engine/camera/Camera.h"
#include "engine/camera/Screen.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/controls/OnScreenButton.h"
#include "game/combat/Bullet.h"
#include "game/combat/ObjectsPooler.h"
#include "game/combat/ObjectsPoolerSetup.h"
#include "game/core/IHealth.h"
#include "game/persistence/PreferenceHandler.h"
#include "game/player/MovementController.h"
#include "game/player/PlayerRig.h"
#include "game/player/weapon/ShootUiHandler.h"
#include "game/player/weapon/Weapon.h"
#include "game/player/weapon/WeaponRig.h"
#include "tests/game/core/GameTestFixture.h"

namespace game::test {
namespace {

using engine::GameObject;
using engine::Vector3;

// Tests shooting in two halves that meet at the static Weapon::OnFire event. The button tests
// press the handler and count how often the event is raised, with no weapon present; the weapon
// tests raise the event themselves and follow the pooled bullet until it hits or expires. Target
// is the enemy's health there: it subtracts the damage and counts the calls, so a bullet that
// hurts twice is noticed. Cooldowns, refills and flights are checked by advancing the world to
// just before and just after the expected moment.
class Target : public engine::Component, public IHealth {
public:
    float Health() const override { return health; }
    void SetHealth(float value) override { health = value; }
    void TakeDamage(float amount) override {
        health -= amount;
        ++hits;
    }
    float health = 100.0f;
    int hits = 0;
};

// The fire button alone: its presses, the lock and the meter, counted against Weapon.OnFire.
class FireButtonTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        engine::Screen::SetSize(1920, 1080);
        Weapon::OnFire.Subscribe({this, "fires", [this] { ++fires; }});
        GameObject* canvas = GameObject::CreateWith<engine::RectTransform>("Canvas");
        canvas->AddComponent<engine::Canvas>();
        button = player::BuildFireButton(canvas->transform());
        handler = player::AttachFireButton(*button);
        world.Step(2);
    }
    void TearDown() override {
        // The screen size is global, so it is put back for the tests that follow.
        engine::Screen::ResetSize();
        GameTest::TearDown();
    }
    bool Locked() const { return !button->interactable; }
    float Meter() const { return handler->FillImage.Get()->fillAmount(); }

    engine::OnScreenButton* button = nullptr;
    ShootUiHandler* handler = nullptr;
    int fires = 0;
};

// The seconds given to CoolDownTimer. The meter's 0.2 s of emptying comes on top, so 2.0 locks the
// button for 2.2 s.
struct CooldownCase {
    float coolDown;
};

TEST_F(FireButtonTest, NormalShotLocksTheButtonForEmptyingPlusCooldown) {
    for (const CooldownCase c : {CooldownCase{2.0f}, CooldownCase{1.0f}}) {
        SCOPED_TRACE(c.coolDown);
        handler->CoolDownTimer = c.coolDown;
        // The counter runs on through both cases, so each one compares with its own starting
        // value.
        const int before = fires;
        handler->OnFireButtonPressed();
        EXPECT_EQ(fires, before + 1);
        EXPECT_TRUE(Locked());
        // Stops 0.1 s before the lock ends, at 2.1 s of 2.2 s for the first case; the later 0.2 s
        // ends 0.1 s after it.
        world.Advance(0.2 + c.coolDown - 0.1);
        EXPECT_TRUE(Locked());
        // This calls the handler directly and not through the button, so the handler itself has to
        // refuse while locked.
        handler->OnFireButtonPressed();
        EXPECT_EQ(fires, before + 1) << "a locked button does not fire";
        EXPECT_LT(Meter(), 1.0f);
        world.Advance(0.2);
        EXPECT_FALSE(Locked());
        EXPECT_FLOAT_EQ(Meter(), 1.0f);
    }
}

// The refill takes one second for each shot spent: 4 - (4 - 4) = 4 s after four shots, 4 - (4 - 1)
// = 1 s after one.
struct MagazineCase {
    int shots;          // quick presses
    float refillTime;   // CoolDownTimerForPowerUps - (4 - shots)
};

// With the power-up: quick shots take a quarter of the meter each; after a 0.25 s pause the
// meter refills to full over 4 − (4 − shots) seconds, giving shots back step by step.
TEST_F(FireButtonTest, PowerUpMagazineEmptiesLocksAndRefillsStepByStep) {
    // Switches the handler from one shot per cooldown to the magazine of four.
    PreferenceHandler::IsShootPowerUps = true;
    for (const MagazineCase c : {MagazineCase{4, 4.0f}, MagazineCase{1, 1.0f}}) {
        SCOPED_TRACE(c.shots);
        const int before = fires;
        // No world time passes between the presses, so no refill can start among them and the
        // meter is exact: 0 after four shots, 0.75 after one.
        for (int i = 0; i < c.shots; ++i) handler->OnFireButtonPressed();
        EXPECT_EQ(fires, before + c.shots);
        EXPECT_NEAR(Meter(), 1.0f - 0.25f * static_cast<float>(c.shots), 1e-5f);
        EXPECT_EQ(handler->shotsFired, c.shots);
        EXPECT_EQ(Locked(), c.shots == 4);
        if (c.shots == 4) {
            handler->OnFireButtonPressed();
            EXPECT_EQ(fires, before + 4) << "an empty magazine does not fire";
            world.Advance(0.2);
            EXPECT_TRUE(Locked()) << "the refill waits its pause";
            // One step of meter is back a quarter of the refill after the pause.
            world.Advance(0.05 + c.refillTime * 0.25 + 0.05);
            // The clock is 1.3 s past the last shot, or 1.05 s into a 4 s refill, so one quarter
            // is back. The first returned shot unlocks the button; it does not wait for a full
            // meter.
            EXPECT_FALSE(Locked());
            EXPECT_EQ(handler->shotsFired, 3);
        }
        // After one shot this is the whole wait, 1.35 s against the 1.25 s needed; after four it
        // adds to the 1.3 s already spent. Either way the next case starts with a full magazine.
        world.Advance(0.25 + c.refillTime + 0.1);
        EXPECT_EQ(handler->shotsFired, 0);
        EXPECT_FALSE(Locked());
        EXPECT_NEAR(Meter(), 1.0f, 1e-5f);
    }
}

// The weapon on a player built like the game's, its camera looking down +z over a floor.
class WeaponTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        engine::Screen::SetSize(1920, 1080);
        GameObject* floor = world.Create("Floor");
        // The box is 1 high and centred at -0.5, which puts its top at y = 0, where the player and
        // the enemies stand.
        floor->transform().SetPosition({0, -0.5f, 0});
        floor->AddComponent<engine::BoxCollider>(Vector3::zero, Vector3(60, 1, 60));
        pool = combat::BuildObjectsPooler()->GetComponent<ObjectsPooler>();
        player = world.Create("Player");
        player->tag = "Player";
        player->SetLayer(engine::Layers::Player);
        GameObject* cam = world.Create("Main Camera", &player->transform());
        cam->tag = "MainCamera";
        cam->transform().SetLocalPosition({0, 1.6f, 0});
        cam->AddComponent<engine::Camera>();
        // Ties the weapon's priority event to the movement controller, which gives up the body's
        // animation while a shot plays.
        MovementController::BindEventSources(nullptr, &Weapon::OnShootPriority);
        movement = player::BuildPlayerRig(*player, cam->transform());
        weapon = player::AttachWeapon(*player, cam->transform());
        priorities.clear();
        Weapon::OnShootPriority.Subscribe(
            {this, "priority", [this](bool on) { priorities.push_back(on); }});
        world.Step(10);
    }
    void TearDown() override {
        // The binding is static and would otherwise carry over into the next test.
        MovementController::BindEventSources(nullptr, nullptr);
        engine::Screen::ResetSize();
        GameTest::TearDown();
    }

    // The capsule is 1.8 high with its centre 0.9 up, so `at` is the point under its feet. The
    // body is kinematic, so neither gravity nor a bullet moves it from there.
    Target* MakeEnemy(const Vector3& at) {
        GameObject* go = world.Create("Enemy");
        go->SetLayer(engine::Layers::Enemy);
        go->transform().SetPosition(at);
        go->AddComponent<engine::CapsuleCollider>(Vector3(0, 0.9f, 0), 0.35f, 1.8f);
        auto* body = go->AddComponent<engine::Rigidbody>();
        body->SetKinematic(true);
        // Tests aim and fire without stepping the world first, so the physics has to learn the new
        // position now for ray casts to find the enemy.
        engine::Physics::SyncTransforms();
        return go->AddComponent<Target>();
    }

    // The pool keeps its bullets in one list, and an active object is what tells a bullet in
    // flight from one waiting.
    std::vector<Bullet*> Flying() const {
        std::vector<Bullet*> out;
        for (const auto& b : pool->bullets) {
            if (b.Get()->gameObject().activeSelf()) out.push_back(b.Get());
        }
        return out;
    }

    ObjectsPooler* pool = nullptr;
    GameObject* player = nullptr;
    MovementController* movement = nullptr;
    Weapon* weapon = nullptr;
    std::vector<bool> priorities;
};

TEST_F(WeaponTest, ShotFliesFromTheMuzzleToTheCrosshairAndHurtsTheEnemyOnce) {
    Target* enemy = MakeEnemy({0, 0, 8});
    Weapon::InvokeOnFire();
    ASSERT_EQ(Flying().size(), 1u);
    Bullet* bullet = Flying()[0];
    EXPECT_EQ(bullet->BulletDamage(), weapon->bulletDamage);
    EXPECT_EQ(bullet->gameObject().tag, "Bullet");
    const Vector3 aim = weapon->GetCrosshairTarget();
    // The front of the body is at 8 - 0.35 = 7.65. The camera, about 1.6 up, looks at the rounded
    // cap that starts at 1.45, so the ray lands slightly deeper, near 7.68; the tolerance covers
    // that.
    EXPECT_NEAR(aim.z, 8.0f - 0.35f, 0.05f) << "the enemy's body is under the crosshair";
    // Measured from the muzzle, not the camera: the two are apart, so the bullet has to be turned
    // towards the aim point to meet the crosshair.
    const Vector3 toAim = (aim - weapon->MuzzleTransform.Get()->position()).normalized();
    EXPECT_NEAR((bullet->transform().forward() - toAim).magnitude(), 0.0f, 1e-3f);
    ASSERT_FALSE(priorities.empty());
    EXPECT_TRUE(priorities.front());
    EXPECT_TRUE(movement->isPlayingHighPriorityAnim);
    // The body is still blending into the shot, so Shoot is the animator's next state and not yet
    // its current one.
    EXPECT_TRUE(weapon->anim.Get()->GetNextAnimatorStateInfo(0).IsName("Shoot"));

    world.Advance(1.0);
    EXPECT_EQ(enemy->hits, 1) << "one hit, however long the bullet touches it";
    EXPECT_FLOAT_EQ(enemy->health, 100.0f - static_cast<float>(weapon->bulletDamage));
    EXPECT_TRUE(Flying().empty()) << "back in the pool after the hit";
    // The shoot state has ended: the body is the movement controller's again.
    EXPECT_FALSE(movement->isPlayingHighPriorityAnim);
    EXPECT_FALSE(priorities.back());
}

TEST_F(WeaponTest, ShotAtNothingGoesAHundredUnitsOutAndReturnsAfterItsLifetime) {
    player->transform().SetEulerAngles({0, 0, 0});
    weapon->transform().Find("Main Camera")->SetLocalEulerAngles({-60, 0, 0});  // the sky
    engine::Physics::SyncTransforms();
    const engine::Ray ray = engine::Camera::main()->ViewportPointToRay({0.5f, 0.5f, 0});
    // With nothing under the crosshair, the aim point is taken 100 units along the camera's ray,
    // so the shot still has a direction.
    EXPECT_NEAR((weapon->GetCrosshairTarget() - (ray.origin + ray.direction * 100.0f)).magnitude(),
                0.0f, 1e-3f);
    Weapon::InvokeOnFire();
    ASSERT_EQ(Flying().size(), 1u);
    Bullet* bullet = Flying()[0];
    // Checks 0.1 s before and 0.1 s after the lifetime ends, so a bullet returned too early fails
    // as well as one returned late.
    world.Advance(bullet->lifeTime - 0.1);
    EXPECT_EQ(Flying().size(), 1u);
    world.Advance(0.2);
    EXPECT_TRUE(Flying().empty());
}

TEST_F(WeaponTest, ShotWhileRunningLeavesATenthOfASecondLater) {
    // Puts the animator straight into the running state; the player itself need not move.
    weapon->anim.Get()->Play("Run");
    Weapon::InvokeOnFire();
    EXPECT_TRUE(Flying().empty()) << "the gun comes up first";
    // The animation starts at once and only the bullet waits: none at 0.08 s, one at 0.13 s.
    EXPECT_TRUE(weapon->anim.Get()->GetNextAnimatorStateInfo(0).IsName("Shoot"));
    world.Advance(0.08);
    EXPECT_TRUE(Flying().empty());
    world.Advance(0.05);
    EXPECT_EQ(Flying().size(), 1u);
}

}  // namespace
}  // namespace game::test

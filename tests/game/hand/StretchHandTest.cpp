// The stretch hand on a headless world: its flight on the virtual clock, and what its trigger
// does to furniture, loot, enemies and walls on the way.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/camera/Camera.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render_model/LineRenderer.h"
#include "game/ai/perception/EnemyHearing.h"
#include "game/ai/states/AlertState.h"
#include "game/ai/states/HitState.h"
#include "game/hand/HandCollisionHandler.h"
#include "game/hand/HandEvents.h"
#include "game/core/IHandItem.h"
#include "game/hand/StretchHandRig.h"
#include "game/hand/StretchHandUI.h"
#include "game/core/IInteractable.h"
#include "game/interaction/InteractionSystemEvent.h"
#include "game/persistence/variables/Bool.h"
#include "game/sound/SoundManager.h"
#include "tests/game/ai/EnemyTestSupport.h"

namespace game::test {
namespace {

using engine::GameObject;
using engine::Vector3;

/// Furniture as the hand sees it: counts touches.
class TouchCounter : public engine::Component, public IInteractable {
public:
    int touches = 0;
    // The last transform passed to OnTouch, compared with the hand's to show who did the touching.
    engine::Transform* toucher = nullptr;
    void OnHoverEnter() override {}
    void OnHoverExit() override {}
    void OnInteract(engine::RectTransform*) override {}
    void OnTouch(engine::Transform* parent) override {
        ++touches;
        toucher = parent;
    }
};

/// Loot the hand can grab.
class FakeLoot : public TouchCounter, public IHandItem {
public:
    // Set by a test to make the loot look taken in advance, and by the hand through SetCollected
    // when it grabs the item.
    bool collected = false;
    bool handOnly = false;
    // Counts ItemCollected calls, which the tests expect once for each grabbed item.
    int arrivals = 0;
    int drops = 0;
    // One entry per AddItemInInventory call, so comparing the whole vector checks both that it was
    // called once and with which flag.
    std::vector<bool> addedAsHandItem;
    bool IsCollected() const override { return collected; }
    void SetCollected(bool value) override { collected = value; }
    std::string ItemId() const override { return "Vase"; }
    bool IsHandItem() const override { return handOnly; }
    void ItemCollected() override { ++arrivals; }
    void AddItemInInventory(bool isHandItem) override { addedAsHandItem.push_back(isHandItem); }
    void DropItem() override { ++drops; }
    PickAndDropItem* AsPickAndDropItem() override { return nullptr; }
    engine::Transform& ItemTransform() override { return transform(); }
};

/// An enemy that remembers which hit reactions it was given.
class ClipRecordingEnemy : public Enemy {
public:
    std::vector<std::string> clips;
    // Records without calling the base class, so the clip name goes no further than this list.
    void SetHitClip(const std::string& clipName) override { clips.push_back(clipName); }
};

// Flies a real hand rig through a physics world on a virtual clock, with fakes as targets. SetUp
// builds the player's camera and listens to the sound, hand and interaction events; each test then
// places its targets, calls AttachHand once and uses FireAndReach and FinishFlight to run the
// outward and homeward halves. The waiting times are computed from the hand's own speed and
// target, so the tests don't depend on a particular fireSpeed.
class StretchHandTest : public EnemyTest {
protected:
    void SetUp() override {
        EnemyTest::SetUp();
        // The shared flag is created under its asset name before any hand is attached. Tests watch
        // it turn true during a flight and false again once the hand is home.
        pressed =
            engine::Assets::Create<BaseArchitecture::Variables::Bool>("IsActionButtonPressed");
        // The camera is a child of the player, so moving the player moves the eye with it, 1.6
        // above the player's origin and looking along +z by default.
        cameraObject = world.Create("Main Camera", &player->transform());
        cameraObject->transform().SetLocalPosition({0, 1.6f, 0});
        cameraObject->AddComponent<engine::Camera>();
        SoundManager::PlaySound.Subscribe(engine::StaticEvent<std::string>::Handler(
            this, "sound", [this](std::string key) { sounds.push_back(std::move(key)); }));
        HandEvents::HandReturn.Subscribe(
            engine::StaticEvent<>::Handler(this, "return", [this] { ++handReturns; }));
        // This one is a provider with an answer, not a notification. It reads canCollect at the
        // moment of the call, so a loop can change the bag's state between cases.
        InteractionSystemEvent::CanCollect.Register(engine::Delegate<bool(std::string)>(
            this, "can", [this](std::string) { return canCollect; }));
        InteractionSystemEvent::OnCollected.Subscribe(
            engine::StaticEvent<PickAndDropItem*, bool>::Handler(
                this, "collected",
                [this](PickAndDropItem*, bool hand) { collected.push_back(hand); }));
    }

    void TearDown() override {
        // Let every pending rest and noise delay run out: the errand scheduler drops waiting
        // delays on shutdown without freeing the routines that wait on them.
        world.Advance(1.5);
        // The handlers capture this fixture while the events are static, so they are cleared
        // before the fixture goes away.
        HandEvents::ClearAll();
        InteractionSystemEvent::ClearAll();
        EnemyTest::TearDown();
    }

    // The position is the centre and the size is the full extent. A wall at z 6.25 with a depth of
    // 0.5 therefore shows its near face at 6.0, which is the number the tests expect.
    GameObject* Box(const std::string& name, Vector3 position, Vector3 size,
                    int layer = engine::Layers::Default) {
        GameObject* box = world.Create(name);
        box->SetLayer(layer);
        box->transform().SetPosition(position);
        box->AddComponent<engine::BoxCollider>(Vector3::zero, size);
        return box;
    }

    /// Builds the hand once the scene stands, and lets physics see everything.
    void AttachHand() {
        // Call this once per test, after the first targets are placed. The steps before it settle
        // the scene and those after it let the new hand's colliders take part in physics.
        world.Step(2);
        parts = hand::AttachStretchHand(*player, cameraObject->transform());
        world.Step(3);
    }

    Vector3 Eye() const { return cameraObject->transform().position(); }
    Vector3 HandPosition() const { return parts.hand->transform().position(); }
    /// Seconds the hand needs to cover the way between two points.
    float FlightSeconds(Vector3 from, Vector3 to) const {
        return Vector3::Distance(from, to) / parts.launcher->fireSpeed;
    }

    /// Fires and runs until the hand rests at its target.
    void FireAndReach() {
        // The start is taken before firing and the target read after it, because FireHandFromUI is
        // what sets targetPoint. The extra 0.05 s stays well below the rest time, so the hand is
        // still at its target when this returns.
        const Vector3 start = HandPosition();
        parts.launcher->FireHandFromUI();
        world.Advance(FlightSeconds(start, parts.launcher->targetPoint) + 0.05);
    }
    /// From resting at the target to back at the arm, and a little more.
    void FinishFlight() {
        // Waits for the full rest, although 0.05 s of it has already passed, then for the way back
        // at the same speed and a margin of 0.1 s.
        world.Advance(StretchHandUI::kRestSeconds +
                      FlightSeconds(parts.launcher->targetPoint, parts.origin->position()) + 0.1);
    }

    std::shared_ptr<BaseArchitecture::Variables::Bool> pressed;
    GameObject* cameraObject = nullptr;
    hand::StretchHandParts parts;
    std::vector<std::string> sounds;
    std::vector<bool> collected;
    int handReturns = 0;
    bool canCollect = true;
};

TEST_F(StretchHandTest, FliesToTheAimedPointRestsAndComesBack) {
    Box("Wall", {0, 1.6f, 6.25f}, {4, 4, 0.5f});
    AttachHand();
    StretchHandUI& ui = *parts.launcher;
    auto* line = ui.gameObject().GetComponent<engine::LineRenderer>();
    ASSERT_NE(line, nullptr);
    EXPECT_FALSE(line->enabled());
    EXPECT_FLOAT_EQ(line->startWidth, 0.02f);
    EXPECT_EQ(line->positionCount(), 2);

    FireAndReach();
    // The wall's centre at 6.25 less half its depth of 0.5 puts the near face at 6.0.
    EXPECT_NEAR(ui.targetPoint.z, 6.0f, 1e-3f);
    EXPECT_NEAR(ui.targetPoint.y, 1.6f, 1e-3f);
    EXPECT_LT(Vector3::Distance(HandPosition(), ui.targetPoint), 1e-3f);
    EXPECT_TRUE(ui.isFiring);
    // Already true while the hand rests: the flag marks the return as requested, whereas
    // isReturning turns true only when the hand sets off.
    EXPECT_TRUE(ui.isReturnCalled);
    EXPECT_TRUE(pressed->Value);
    EXPECT_TRUE(line->enabled());
    EXPECT_LT(Vector3::Distance(line->GetPosition(1), HandPosition()), 1e-3f);
    EXPECT_EQ(sounds, std::vector<std::string>{"LaunchHand"});
    // No HandReturn yet. The event belongs to the start of the way back, as the check after the
    // rest shows.
    EXPECT_EQ(handReturns, 0);

    // Still resting just before the 0.2 s are up; on its way back just after.
    world.Advance(StretchHandUI::kRestSeconds - 0.1);
    // About 0.15 s of the 0.2 s rest has passed here: 0.05 from FireAndReach and 0.1 from the line
    // above. The next 0.15 s brings it to 0.3, past the end of the rest.
    EXPECT_LT(Vector3::Distance(HandPosition(), ui.targetPoint), 1e-3f);
    world.Advance(0.15);
    EXPECT_TRUE(ui.isReturning);
    EXPECT_FALSE(ui.isFiring);
    EXPECT_EQ(handReturns, 1);
    EXPECT_EQ(sounds.back(), "ReturnHand");

    world.Advance(FlightSeconds(ui.targetPoint, parts.origin->position()) + 0.05);
    EXPECT_FALSE(ui.isReturning);
    EXPECT_FALSE(ui.isReturnCalled);
    EXPECT_FALSE(pressed->Value);
    EXPECT_FALSE(line->enabled());
    // The tolerance is wider than at the target, so the hand may finish slightly short of the
    // arm's origin.
    EXPECT_LT(Vector3::Distance(HandPosition(), parts.origin->position()), 0.06f);
    EXPECT_FALSE(parts.handler->isDetected);
    EXPECT_FALSE(parts.handler->isProcessing);
}

struct AimCase {
    const char* name;
    bool wall;
    // The z of the wall's centre, relative to the player. The near face is 0.25 closer, so 10.25
    // gives an expected distance of 10.
    float wallZ;
    float expectedDistance;  // from the eye along the view
};

TEST_F(StretchHandTest, FliesItsMaximumDistanceWhenNothingIsInRange) {
    const AimCase cases[] = {
        {"nothing at all", false, 0.0f, 20.0f},
        {"a wall beyond reach", true, 30.0f, 20.0f},
        {"a wall in reach", true, 10.25f, 10.0f},
    };
    // Cases lie 100 units apart along x, five times the hand's reach of 20, so one case cannot
    // touch what belongs to another. The hand is attached in the first case only and moves along
    // with the player.
    int index = 0;
    for (const AimCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case in its own corner of the world.
        player->transform().SetPosition({100.0f * static_cast<float>(++index), 0, 0});
        GameObject* wall = nullptr;
        if (c.wall) {
            wall = Box("Wall", player->transform().position() + Vector3(0, 1.6f, c.wallZ),
                       {4, 4, 0.5f});
        }
        if (index == 1) AttachHand();
        world.Step(3);
        FireAndReach();
        const Vector3 target = parts.launcher->targetPoint;
        EXPECT_NEAR(target.z - Eye().z, c.expectedDistance, 0.35f);  // the near plane
        EXPECT_NEAR(target.x, Eye().x, 1e-3f);
        EXPECT_LT(Vector3::Distance(HandPosition(), target), 1e-3f);
        FinishFlight();
        EXPECT_FALSE(parts.launcher->isReturning);
        EXPECT_FALSE(pressed->Value);
        // The following step lets the destruction take effect before the next case begins.
        if (wall != nullptr) engine::Object::Destroy(wall);
        world.Step();
    }
}

TEST_F(StretchHandTest, TouchesTheInteractableItFliesTo) {
    GameObject* door = Box("Door", {0, 1.6f, 4}, {1, 2, 0.2f}, engine::Layers::Interactable);
    auto* counter = door->AddComponent<TouchCounter>();
    AttachHand();
    FireAndReach();
    FinishFlight();
    EXPECT_EQ(counter->touches, 1);
    EXPECT_EQ(counter->toucher, &parts.hand->transform());
    // A second flight touches it again: one contact per flight, not per game.
    FireAndReach();
    FinishFlight();
    EXPECT_EQ(counter->touches, 2);
    EXPECT_TRUE(parts.launcher->IsHandFree());
}

// The held column serves twice: it says whether the hand comes back occupied, and it is also the
// flag expected by AddItemInInventory.
struct LootCase {
    const char* name;
    bool alreadyCollected;
    bool handOnly;
    bool bagHasRoom;
    bool touched;
    bool held;  // comes back in the hand
};

// An item goes to the bag if there is room and it is not hand-only; otherwise it comes back in the
// hand. The hand-only case shows that room in the bag does not override the item's own rule. Loot
// that is already collected is not even touched.
TEST_F(StretchHandTest, GrabsLootIntoTheBagOrTheHand) {
    const LootCase cases[] = {
        {"fits in the bag", false, false, true, true, false},
        {"bag is full", false, false, false, true, true},
        {"hand-only item", false, true, true, true, true},
        {"taken by someone else", true, false, true, false, false},
    };
    int index = 0;
    for (const LootCase& c : cases) {
        SCOPED_TRACE(c.name);
        collected.clear();
        canCollect = c.bagHasRoom;
        player->transform().SetPosition({100.0f * static_cast<float>(++index), 0, 0});
        GameObject* object = Box("Loot", player->transform().position() + Vector3(0, 1.6f, 3),
                                 {0.5f, 0.5f, 0.5f}, engine::Layers::Item);
        auto* loot = object->AddComponent<FakeLoot>();
        loot->collected = c.alreadyCollected;
        loot->handOnly = c.handOnly;
        if (index == 1) AttachHand();
        // The new loot has to be stepped into the physics world before the hand is fired at it.
        world.Step(3);
        FireAndReach();
        FinishFlight();
        EXPECT_EQ(loot->touches, c.touched ? 1 : 0);
        // A held item keeps the hand busy after it is home; a bagged one leaves it free.
        EXPECT_EQ(parts.launcher->IsHandFree(), !c.held);
        if (c.touched) {
            EXPECT_EQ(loot->arrivals, 1);
            EXPECT_EQ(loot->addedAsHandItem, std::vector<bool>{c.held});
            EXPECT_TRUE(loot->collected);
        } else {
            EXPECT_EQ(loot->arrivals, 0);
            EXPECT_TRUE(loot->addedAsHandItem.empty());
        }
        if (c.held) {
            // Held loot is shrunk to a local scale of 0.25 on its way into the hand.
            EXPECT_NEAR(object->transform().localScale().x, 0.25f, 1e-4f);
            // The next press drops the item and does not launch.
            parts.launcher->FireHandFromUI();
            EXPECT_EQ(loot->drops, 1);
            EXPECT_FALSE(parts.launcher->isFiring);
            EXPECT_FALSE(pressed->Value);
            EXPECT_TRUE(parts.launcher->IsHandFree());
        }
        engine::Object::Destroy(object);
        world.Step();
    }
}

TEST_F(StretchHandTest, DepositForgetsTheHeldItem) {
    // A full bag is the simplest way to get the item held in the hand.
    canCollect = false;
    GameObject* object = Box("Loot", {0, 1.6f, 3}, {0.5f, 0.5f, 0.5f}, engine::Layers::Item);
    auto* loot = object->AddComponent<FakeLoot>();
    AttachHand();
    FireAndReach();
    FinishFlight();
    ASSERT_FALSE(parts.launcher->IsHandFree());
    InteractionSystemEvent::InvokeOnDeposit();
    EXPECT_TRUE(parts.launcher->IsHandFree());
    // Depositing releases the item without calling DropItem, unlike pressing the button with a
    // full hand.
    EXPECT_EQ(loot->drops, 0);
}

TEST_F(StretchHandTest, SlapsAnEnemyWithoutHurtingIt) {
    Parts e = MakeEnemy({0, 0, 5});
    AttachHand();
    FireAndReach();
    EXPECT_TRUE(e.enemy->IsInState<HitState>());
    // The slap changes the state but takes no health away.
    EXPECT_FLOAT_EQ(e.enemy->Health(), e.enemy->maxHealth);
    // Enemies make no noise when slapped.
    EXPECT_FALSE(parts.noise->activeSelf());
}

struct SlapCase {
    const char* name;
    EnemyType type;
    // At 180 the enemy looks back along -z towards the player, so the hand meets its front; at 0
    // it looks away and is hit from behind.
    float yaw;  // 180: faces the player
    const char* clip;
};

// Uses a recording enemy built by hand instead of MakeEnemy, since SetHitClip has to be overridden
// to see the chosen clip.
TEST_F(StretchHandTest, SlapPicksTheHitReactionBySideForSwarmers) {
    const SlapCase cases[] = {
        {"butler", EnemyType::ButlerEnemy, 180.0f, "Hit"},
        {"swarmer from the front", EnemyType::SwarmerEnemy, 180.0f, "FrontHit"},
        {"swarmer from behind", EnemyType::SwarmerEnemy, 0.0f, "BackHit"},
    };
    int index = 0;
    for (const SlapCase& c : cases) {
        SCOPED_TRACE(c.name);
        player->transform().SetPosition({100.0f * static_cast<float>(++index), 0, 0});
        GameObject* go = world.Create("Enemy");
        // Kept inactive until the tuning, type and patrol points are set, so the enemy starts
        // fully configured.
        go->SetActive(false);
        go->tag = "Ai";
        go->SetLayer(engine::Layers::Enemy);
        go->transform().SetPosition(player->transform().position() + Vector3(0, 0, 5));
        go->transform().SetEulerAngles({0, c.yaw, 0});
        // Centred at 0.9 with a height of 1.8, the capsule stands on the ground and reaches above
        // the aim line at 1.6.
        go->AddComponent<engine::CapsuleCollider>(Vector3(0, 0.9f, 0), 0.35f, 1.8f);
        auto* rb = go->AddComponent<engine::Rigidbody>();
        // Kinematic and without gravity, the body has no floor to fall through and stays on the
        // line of fire.
        rb->SetKinematic(true);
        rb->SetUseGravity(false);
        auto* enemy = go->AddComponent<ClipRecordingEnemy>();
        enemy->enemyCharacteristics = tuning;
        enemy->enemyType = c.type;
        enemy->patrolPointTransforms.emplace();
        go->SetActive(true);
        if (index == 1) AttachHand();
        world.Step(3);
        FireAndReach();
        // Comparing the whole list also requires that one slap gives exactly one reaction.
        EXPECT_EQ(enemy->clips, std::vector<std::string>{c.clip});
        EXPECT_TRUE(enemy->IsInState<HitState>());
        EXPECT_FLOAT_EQ(enemy->Health(), enemy->maxHealth);
        FinishFlight();
        engine::Object::Destroy(go);
        world.Step();
    }
}

// The wall spans z 5.0 to 5.5 and stops the hand at its near face. The enemy stands behind it at
// 6.5, and its hearing sphere of radius 1.2 comes no nearer than z 5.3. The noise therefore has to
// spread past the point of contact to be heard.
TEST_F(StretchHandTest, AnEnemyBehindTheWallHearsTheHand) {
    Box("Wall", {0, 1.6f, 5.25f}, {4, 4, 0.5f});
    Parts e = MakeEnemy({0, 0, 6.5f});
    GameObject* ears = world.Create("Hearing", &e.object()->transform());
    // Inactive until the layer, the trigger and the hearing component are all in place.
    ears->SetActive(false);
    ears->SetLayer(engine::Layers::Triggers);
    ears->AddComponent<engine::SphereCollider>(Vector3(0, 1.0f, 0), 1.2f)->isTrigger = true;
    ears->AddComponent<EnemyHearing>();
    ears->SetActive(true);
    AttachHand();
    // Rules out an enemy that was alert before the hand was fired.
    ASSERT_FALSE(e.enemy->IsInState<AlertState>());
    FireAndReach();
    // Gives the noise volume a few more physics steps to meet the hearing trigger.
    world.Advance(0.1);
    EXPECT_TRUE(e.enemy->IsInState<AlertState>());
}

struct NoiseCase {
    const char* name;
    const char* tag;
    int layer;
    bool noise;
};

// A contact makes noise unless the object is tagged Ai or lies on the player's layer. The three
// cases share one wall shape and differ only in tag and layer.
TEST_F(StretchHandTest, WallsMakeANoiseVolumeForOneSecond) {
    const NoiseCase cases[] = {
        {"a wall", "Untagged", engine::Layers::Default, true},
        {"something tagged Ai", "Ai", engine::Layers::Default, false},
        {"something on the player's layer", "Untagged", engine::Layers::Player, false},
    };
    int index = 0;
    for (const NoiseCase& c : cases) {
        SCOPED_TRACE(c.name);
        player->transform().SetPosition({100.0f * static_cast<float>(++index), 0, 0});
        GameObject* wall = Box("Wall", player->transform().position() + Vector3(0, 1.6f, 5.25f),
                               {4, 4, 0.5f}, c.layer);
        wall->tag = c.tag;
        if (index == 1) AttachHand();
        world.Step(3);
        FireAndReach();
        GameObject* noise = parts.noise;
        EXPECT_EQ(noise->activeSelf(), c.noise);
        if (c.noise) {
            // The volume must carry a tag that EnemyHearing accepts, or it would appear without
            // anyone hearing it.
            EXPECT_TRUE(EnemyHearing::IsHeardTag(noise->tag));
            // Detached from the hand while it sounds; as a child it would travel home with the
            // hand.
            EXPECT_EQ(noise->transform().parent(), nullptr);
            const Vector3 contact = noise->transform().position();
            EXPECT_NEAR(contact.z - player->transform().position().z, 5.0f, 0.3f);
            // It stays at the contact while the hand goes home, and is gone after 1 s.
            world.Advance(0.8);
            // About 0.85 s have passed since the contact, counting the 0.05 s from FireAndReach,
            // so the noise is still there. Another 0.3 s takes it to about 1.15, beyond its one
            // second of life.
            EXPECT_TRUE(noise->activeSelf());
            EXPECT_LT(Vector3::Distance(noise->transform().position(), contact), 1e-4f);
            world.Advance(0.3);
            EXPECT_FALSE(noise->activeSelf());
            // Once silent it goes back under the hand at the local origin, ready for the next
            // flight.
            EXPECT_EQ(noise->transform().parent(), &parts.hand->transform());
            EXPECT_EQ(noise->transform().localPosition(), Vector3::zero);
        }
        FinishFlight();
        // Longer than the noise's one second, so the check below holds for every case and nothing
        // carries over into the next one.
        world.Advance(1.1);
        EXPECT_FALSE(noise->activeSelf());
        engine::Object::Destroy(wall);
        world.Step();
    }
}

// The floor's top lies at y 0 and the loot spans 0 to 0.3 in height, with its near face at z 2.85.
// Touching the floor in the same step must not cost the hand its grab, which is why each height
// expects one touch and one arrival.
TEST_F(StretchHandTest, LootOnTheFloorIsGrabbedWhereverTheAimMeetsIt) {
    // Aimed low on the loot's near side, the hand's sphere meets the floor in the same step as
    // the loot; on its top it meets the loot alone.
    const float aimHeights[] = {0.03f, 0.08f, 0.14f, 0.29f};
    int index = 0;
    for (const float height : aimHeights) {
        SCOPED_TRACE(testing::Message() << "aimed at height " << height);
        player->transform().SetPosition({100.0f * static_cast<float>(++index), 0, 0});
        const Vector3 base = player->transform().position();
        GameObject* floor = Box("Floor", base + Vector3(0, -0.05f, 0), {20, 0.1f, 20});
        GameObject* object =
            Box("Loot", base + Vector3(0, 0.15f, 3), {0.3f, 0.3f, 0.3f}, engine::Layers::Item);
        auto* loot = object->AddComponent<FakeLoot>();
        if (index == 1) AttachHand();
        // Aims at a point on the loot's near face, where 3.0 is the loot's centre and 0.15 half
        // its depth. The aim is set anew for each case because the camera keeps its rotation when
        // the player moves.
        cameraObject->transform().LookAt(base + Vector3(0, height, 3.0f - 0.15f));
        world.Step(3);
        FireAndReach();
        FinishFlight();
        EXPECT_EQ(loot->touches, 1);
        EXPECT_EQ(loot->arrivals, 1);
        EXPECT_TRUE(loot->collected);
        engine::Object::Destroy(object);
        // The floor goes as well, since each case lays its own under the player's new position.
        engine::Object::Destroy(floor);
        world.Step();
    }
}

}  // namespace
}  // namespace game::test

// The crosshair: what the screen-centre ray finds within range and not beyond or through a
// wall, the hover and crosshair events it raises, and what losing or using a target does.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>

#include "engine/camera/Camera.h"
#include "engine/render_model/ParticleSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/core/GameEvents.h"
#include "game/interaction/Interactor.h"
#include "game/persistence/variables/Bool.h"
#include "tests/game/interaction/InteractionTestSupport.h"

namespace game {
namespace {

using engine::GameObject;
namespace Layers = engine::Layers;
using engine::Vector3;

// Holds a camera object without an interactor. Tests build their scene first and then call
// AddInteractor, because what it finds on its first steps already raises events.
class InteractorTest : public test::InteractionTest {
protected:
    void SetUp() override {
        InteractionTest::SetUp();
        camObject = world.Create("Main Camera");
        camObject->tag = "MainCamera";
        camObject->AddComponent<engine::Camera>();
    }

    // The interactor is added once the scene is in place, and physics has seen the scene.
    Interactor* AddInteractor() {
        world.Step(3);
        auto* interactor = camObject->AddComponent<Interactor>();
        // These steps let the interactor start and cast its ray. When the method returns,
        // CurrentTarget and the journal already reflect the scene, so tests that look at later
        // events clear the journal first.
        world.Step(2);
        return interactor;
    }

    // Makes a unit box that answers as furniture and writes to the fixture's journal. Passing
    // another layer keeps the component but moves the box out of the ray's sight.
    test::FakeInteractable* Interactable(const std::string& name, Vector3 position,
                                         int layer = Layers::Interactable) {
        auto* fake = Box(name, position, {1, 1, 1}, layer)->AddComponent<test::FakeInteractable>();
        fake->journal = &journal;
        return fake;
    }

    test::FakeCollectable* Collectable(const std::string& name, Vector3 position, bool collected) {
        auto* fake = Box(name, position, {0.5f, 0.5f, 0.5f}, Layers::Item)
                         ->AddComponent<test::FakeCollectable>();
        fake->journal = &journal;
        fake->collected = collected;
        return fake;
    }

    // The body has a collider but no interactable component. It can therefore switch the crosshair
    // on without becoming the current target. The default tag is the one the interactor recognises
    // by itself.
    GameObject* Enemy(Vector3 position, const char* tag = "Ai") {
        GameObject* enemy = Box("Enemy", position, {1, 2, 1}, Layers::Enemy);
        enemy->tag = tag;
        return enemy;
    }

    // Yaw turns the camera around the vertical axis: 0 looks along +Z, 45 looks halfway between +Z
    // and +X, and 180 looks away from targets placed in front.
    void Look(float yaw) { camObject->transform().SetEulerAngles(Vector3(0, yaw, 0)); }

    GameObject* camObject = nullptr;
};

// --- what the ray finds -----------------------------------------------------------------------

class InteractorAimTest;

struct AimCase {
    const char* name;
    // The row type names the fixture and the fixture takes the row type as its parameter, which is
    // why the class is declared ahead of this struct.
    std::function<void(InteractorAimTest&)> build;
    const char* target;  // the object expected under the crosshair, nullptr: none
    // Kept apart from the target because the two can differ: collected loot is a target with the
    // crosshair off, and an enemy turns it on without being a target.
    bool crosshair;      // the last crosshair event
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name in messages;
// otherwise it would dump the bytes of the struct.
void PrintTo(const AimCase& c, std::ostream* os) {
    *os << c.name;
}

// The base already derives from the GoogleTest Test class, so the parameter comes in through
// WithParamInterface. TestWithParam would bring in a second Test base.
class InteractorAimTest : public InteractorTest, public ::testing::WithParamInterface<AimCase> {
public:
    // Forwarders so table rows can build scenes through the fixture's helpers.
    void MakeInteractable(const char* n, Vector3 p, int layer = Layers::Interactable) {
        Interactable(n, p, layer);
    }
    void MakeCollectable(const char* n, Vector3 p, bool collected) { Collectable(n, p, collected); }
    void MakeEnemy(Vector3 p, const char* tag = "Ai") { Enemy(p, tag); }
    // The wall carries no interactable and stays on the default layer. It can stop the ray but
    // cannot become a target.
    void MakeWall(Vector3 p) { Box("Wall", p, {4, 4, 0.2f}); }
};

TEST_P(InteractorAimTest, FindsTheTargetAndRaisesTheCrosshair) {
    const AimCase& c = GetParam();
    c.build(*this);
    Interactor* interactor = AddInteractor();
    world.Step(3);

    // CurrentTarget returns an interface that does not know its game object, so the cast goes
    // across to the component side. A null target stays null through the cast.
    auto* target = dynamic_cast<engine::Component*>(interactor->CurrentTarget());
    if (c.target == nullptr) {
        EXPECT_EQ(target, nullptr);
        EXPECT_TRUE(journal.With("hover:").empty());
    } else {
        ASSERT_NE(target, nullptr);
        EXPECT_EQ(target->gameObject().name, c.target);
        // Resting on it for several frames enters once.
        EXPECT_EQ(journal.With("hover:"),
                  (std::vector<std::string>{std::string("hover:enter ") + c.target}));
    }
    // Rows that expect no crosshair still need an explicit off event, because Last returns an
    // empty string when none was raised.
    EXPECT_EQ(journal.Last("crosshair:"), c.crosshair ? "crosshair:on" : "crosshair:off");
}

// The camera sits at the origin looking along +Z; the ray starts on the near plane (0.3) and
// reaches 5 units from there.
const AimCase kAimCases[] = {
    {"FurnitureInRange",
     [](InteractorAimTest& s) {
         // The box is centred at 3 with a depth of 1, so its near face is at 2.5, inside the reach
         // that ends at 0.3 + 5 = 5.3.
         s.MakeInteractable("Drawer", {0, 0, 3});
     },
     "Drawer", true},
    {"FurnitureBeyondRange",
     [](InteractorAimTest& s) {
         // The near face is at 6.5 - 0.5 = 6.0, past the end of the ray at 5.3.
         s.MakeInteractable("Drawer", {0, 0, 6.5f});
     },
     nullptr, false},
    {"FurnitureBehindAWall",
     [](InteractorAimTest& s) {
         // The wall spans 1.9 to 2.1 and the drawer's near face is at 3.0. The drawer is within
         // range, so the wall alone accounts for the missing target.
         s.MakeWall({0, 0, 2});
         s.MakeInteractable("Drawer", {0, 0, 3.5f});
     },
     nullptr, false},
    {"FurnitureOnALayerTheRayIgnores",
     [](InteractorAimTest& s) {
         // Same place as the row that succeeds; the layer is the one difference.
         s.MakeInteractable("Drawer", {0, 0, 3}, Layers::Player);
     },
     nullptr, false},
    {"LootInRange",
     [](InteractorAimTest& s) {
         s.MakeCollectable("Vase", {0, 0, 3}, false);
     },
     "Vase", true},
    {"CollectedLootWithNoEnemyBehind",
     [](InteractorAimTest& s) {
         // Collected loot still becomes the target and gets its hover enter, but it does not light
         // the crosshair.
         s.MakeCollectable("Vase", {0, 0, 2}, true);
     },
     "Vase", false},
    {"CollectedLootWithAnEnemyBehind",
     [](InteractorAimTest& s) {
         // The loot ends at 2.25 and the enemy begins at 3.5. The loot stays the target while the
         // crosshair answers to the enemy behind it.
         s.MakeCollectable("Vase", {0, 0, 2}, true);
         s.MakeEnemy({0, 0, 4});
     },
     "Vase", true},
    {"EnemyInRange",
     [](InteractorAimTest& s) {
         s.MakeEnemy({0, 0, 4});
     },
     nullptr, true},
    {"EnemyBeyondRange",
     [](InteractorAimTest& s) {
         // The near face is at 7 - 0.5 = 6.5, again past 5.3.
         s.MakeEnemy({0, 0, 7});
     },
     nullptr, false},
    {"UntaggedBodyOnTheEnemyLayer",
     [](InteractorAimTest& s) {
         // The layer and distance match the enemy row above. Only the tag differs, so with no
         // provider registered the tag decides.
         s.MakeEnemy({0, 0, 4}, "Untagged");
     },
     nullptr, false},
    {"NothingAtAll", [](InteractorAimTest&) {}, nullptr, false},
};

// GoogleTest accepts letters, digits and underscores in these names and needs them to be unique,
// so a new row's name must keep to that.
std::string AimName(const ::testing::TestParamInfo<AimCase>& p) {
    return p.param.name;
}

INSTANTIATE_TEST_SUITE_P(Aim, InteractorAimTest, ::testing::ValuesIn(kAimCases), AimName);

// The body is the untagged one that the table above expects to be ignored. Once a provider is
// registered and claims it, the crosshair turns on. Registration comes before AddInteractor so
// that the answer is there for the first ray.
TEST_F(InteractorTest, TheEnemySubsystemDecidesWhatIsAnEnemyOnceItAnswers) {
    GameObject* enemy = Enemy({0, 0, 4}, "Untagged");
    int owner = 0;
    Interactor::IsEnemyObject.Register(engine::Delegate<bool(GameObject*)>(
        &owner, "enemy", [enemy](GameObject* o) { return o == enemy; }));
    AddInteractor();
    EXPECT_EQ(journal.Last("crosshair:"), "crosshair:on");
}

// --- changing and losing targets ---------------------------------------------------------------

TEST_F(InteractorTest, LookingFromOneTargetToAnotherExitsTheFirstBeforeEnteringTheSecond) {
    Interactable("Left", {0, 0, 3});
    // At (3, 0, 3) the box lies exactly at a yaw of 45 degrees. Its centre is about 4.24 away,
    // inside the ray's reach.
    Interactable("Right", {3, 0, 3});
    Interactor* interactor = AddInteractor();
    journal.Clear();

    Look(45);
    world.Step();
    // The whole journal is compared, so the order is part of the rule: the old target is left and
    // its button hidden before the new one is entered and shown. All of it happens within a single
    // step.
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"hover:exit Left", "button:off",
                                                       "hover:enter Right", "button:on",
                                                       "crosshair:on"}));
    EXPECT_EQ(dynamic_cast<engine::Component*>(interactor->CurrentTarget())->gameObject().name,
              "Right");
}

TEST_F(InteractorTest, TheInteractButtonShowsOnceForEachNewTargetThatCanBeUsed) {
    struct Case {
        const char* name;
        int kind;  // 0 furniture, 1 loot, 2 loot already collected
        std::vector<std::string> buttons;
    };
    const Case cases[] = {
        {"furniture", 0, {"button:on"}},
        {"loot", 1, {"button:on"}},
        {"collected loot", 2, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* target = c.kind == 0 ? &Interactable("Target", {0, 0, 3})->gameObject()
                                         : &Collectable("Target", {0, 0, 3}, c.kind == 2)->gameObject();
        // Facing away while the interactor starts keeps its startup events apart from the first
        // sight of the target. The journal is cleared, and then turning back makes the target new.
        Look(180);
        Interactor* interactor = AddInteractor();
        journal.Clear();
        Look(0);
        world.Step(3);  // resting on the same target raises it once
        // For collected loot the list is empty, which means no off event either, although the loot
        // does become the current target.
        EXPECT_EQ(journal.With("button:"), c.buttons);
        // The camera object is reused by the next case, so the old interactor has to go along with
        // the target. The step lets the destruction take effect before another target is put in
        // the same place.
        engine::Object::Destroy(interactor);
        engine::Object::Destroy(target);
        world.Step();
    }
}

TEST_F(InteractorTest, StartHidesTheInteractButton) {
    AddInteractor();
    ASSERT_FALSE(journal.With("button:").empty());
    // The scene has no target, so this first event comes from the start itself. The assertion
    // above protects the index.
    EXPECT_EQ(journal.With("button:")[0], "button:off");
}

class InteractorParticleTest : public InteractorTest, public ::testing::WithParamInterface<bool> {};

// The parameter is the value of IsActionButtonPressed. False expects the particle object to be
// switched off when the target is lost, true expects it to stay on; the button and crosshair go
// off in both cases.
TEST_P(InteractorParticleTest, LosingTheTargetSwitchesTheParticleOffUnlessTheHandIsOut) {
    const bool handActive = GetParam();
    Interactable("Door", {0, 0, 3});
    GameObject* particleObject = world.Create("PickParticle");
    auto* particle = particleObject->AddComponent<engine::ParticleSystem>();
    auto pressed = std::make_shared<BaseArchitecture::Variables::Bool>();
    pressed->Value = handActive;

    world.Step(3);
    // The interactor is added by hand here because both fields must be filled before its first
    // step, which AddInteractor would already have run.
    auto* interactor = camObject->AddComponent<Interactor>();
    interactor->PickableParticle = particle;
    interactor->IsActionButtonPressed = pressed;
    world.Step(2);
    ASSERT_NE(interactor->CurrentTarget(), nullptr);
    journal.Clear();

    Look(180);
    world.Step();
    EXPECT_EQ(interactor->CurrentTarget(), nullptr);
    EXPECT_EQ(journal.With("button:"), std::vector<std::string>{"button:off"});
    EXPECT_EQ(journal.Last("crosshair:"), "crosshair:off");
    EXPECT_EQ(particleObject->activeSelf(), handActive);

    // Losing nothing again changes nothing.
    journal.Clear();
    // The target is already null, so another frame without one must not raise the off event a
    // second time.
    world.Step();
    EXPECT_TRUE(journal.With("button:").empty());
}

INSTANTIATE_TEST_SUITE_P(HandOrBeam, InteractorParticleTest, ::testing::Bool());

TEST_F(InteractorTest, ResetParticleRequestsReachTheInteractorFromCreationToDestruction) {
    GameObject* particleObject = world.Create("PickParticle");
    auto* particle = particleObject->AddComponent<engine::ParticleSystem>();
    Interactor* interactor = AddInteractor();
    interactor->PickableParticle = particle;
    // One subscriber is there once the interactor has been created, without further setup by the
    // test.
    EXPECT_EQ(GameEvents::OnResetParticle.Count(), 1u);

    GameEvents::InvokeOnResetParticle();
    EXPECT_FALSE(particleObject->activeSelf());

    // Destroying the camera object destroys the interactor on it, which must take its subscription
    // along. A leftover entry would call into a component that no longer exists.
    engine::Object::Destroy(camObject);
    world.Step();
    EXPECT_EQ(GameEvents::OnResetParticle.Count(), 0u);
    GameEvents::InvokeOnResetParticle();  // nobody there any more
}

TEST_F(InteractorTest, ADestroyedTargetIsForgottenWithoutItsExit) {
    auto* fake = Interactable("Drawer", {0, 0, 3});
    Interactor* interactor = AddInteractor();
    journal.Clear();
    engine::Object::Destroy(&fake->gameObject());
    world.Step(4);
    EXPECT_EQ(interactor->CurrentTarget(), nullptr);
    // The exit callback would have to run on the destroyed object, so it is skipped. The button is
    // still hidden, because that event goes through the hub and not through the target.
    EXPECT_TRUE(journal.With("hover:").empty());
    EXPECT_EQ(journal.With("button:"), std::vector<std::string>{"button:off"});
    interactor->OnInteractableButtonPressed();  // no target: nothing to call
}

// --- the interact button -----------------------------------------------------------------------

TEST_F(InteractorTest, TheInteractButtonStaysForFurnitureAndHidesAfterLoot) {
    struct Case {
        const char* name;
        bool loot;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"furniture", false, {"hover:interact Target"}},
        {"loot", true, {"hover:interact Target", "button:off"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* target = nullptr;
        if (c.loot) {
            target = &Collectable("Target", {0, 0, 3}, false)->gameObject();
        } else {
            target = &Interactable("Target", {0, 0, 3})->gameObject();
        }
        // The object is created with a RectTransform as its transform, which is what makes the
        // static_cast below valid.
        GameObject* bag = GameObject::CreateWith<engine::RectTransform>("BagIcon");
        Interactor* interactor = AddInteractor();
        interactor->BagPackTransform = static_cast<engine::RectTransform*>(&bag->transform());
        journal.Clear();

        interactor->OnInteractableButtonPressed();
        // Comparing the whole journal shows that furniture raises nothing after its interaction,
        // while loot is followed by the button going off.
        EXPECT_EQ(journal.lines, c.expected);
        // Only the furniture fake records the bag it was given. For loot the lookup returns null
        // and the check is skipped.
        if (auto* fake = target->GetComponent<test::FakeInteractable>()) {
            EXPECT_EQ(fake->lastBag, &bag->transform());
        }
        engine::Object::Destroy(bag);
        engine::Object::Destroy(target);
        engine::Object::Destroy(interactor);
        world.Step(2);
    }
}

}  // namespace
}  // namespace game

// Objects, handles, hierarchy, activation, lookup and cloning.
#include "engine/objects/CloneMap.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Scene.h"
#include "engine/objects/SceneManager.h"
#include "tests/support/PreconditionCapture.h"
#include "tests/support/TestWorld.h"

#include <gmock/gmock.h>

namespace engine {
namespace {

// Checks when objects die, what handles say about them, how activation and lookup follow the
// hierarchy, and what a clone copies. Small components act as probes: this one counts its
// wake-ups, others hold handles, forbid copying or destroy from inside a frame. Destroy is
// deferred, so tests step the world before they expect an object to be gone. Handles are kept
// beside raw pointers because a handle can still be asked after its object has died.
class Marker : public Component {
public:
    int value = 0;
    int awakes = 0;

protected:
    void Awake() override { ++awakes; }
};

class Aimer : public Component {
public:
    Handle<GameObject> muzzle;  // inside the template: must follow the clone
    Handle<GameObject> target;  // outside it: stays as it is

protected:
    // Runs on the clone. Remap turns a handle to a part of the template into one to the matching
    // part of the clone, and returns a handle to anything else as it was.
    void OnCloned(const CloneMap& map) override {
        muzzle = map.Remap(muzzle);
        target = map.Remap(target);
    }
};

class NotCopyable : public Component {
public:
    // Declaring the copy constructor takes away the implicit default one, which
    // AddComponent<NotCopyable>() needs.
    NotCopyable() = default;
    NotCopyable(const NotCopyable&) = delete;
};

class ImmediateDestroyer : public Component {
public:
    Handle<GameObject> victim;

protected:
    // Update runs inside a frame pass, so the call is refused, and tried again in the next frame.
    void Update() override { Object::DestroyImmediate(victim.Get()); }
};

using ObjectTest = test::WorldTest;

// Destroying at once inside a frame pass would pull objects out from under the pass: it is
// refused, and the object lives on; between frames it destroys at once.
TEST_F(ObjectTest, DestroyImmediateIsRefusedInsideAFrameAndImmediateOutside) {
    test::PreconditionCapture capture;
    GameObject* victim = world.Create("victim");
    const Handle<GameObject> handle(victim);
    world.Create("destroyer")->AddComponent<ImmediateDestroyer>()->victim = handle;
    world.Step(2);
    // One refusal for each of the two frames.
    ASSERT_EQ(capture.failures().size(), 2u);
    EXPECT_THAT(capture.failures()[0], ::testing::HasSubstr("DestroyImmediate inside a frame"));
    EXPECT_TRUE(handle);
    Object::DestroyImmediate(victim);
    EXPECT_FALSE(handle);
    // Still two: the call between frames was accepted and added no failure.
    EXPECT_EQ(capture.failures().size(), 2u);
}

TEST_F(ObjectTest, HandleTestsFalseOnlyAfterDeferredDestroy) {
    GameObject* go = world.Create("thing");
    Marker* marker = go->AddComponent<Marker>();
    Handle<GameObject> goHandle(go);
    Handle<Marker> markerHandle(marker);
    Object::Destroy(go);
    EXPECT_TRUE(goHandle) << "destroy waits for the end of the frame";
    EXPECT_TRUE(go->IsDestroyRequested());
    world.Step(1);
    EXPECT_FALSE(goHandle);
    EXPECT_FALSE(markerHandle);
    // A new object reusing the slot must not revive the old handle.
    GameObject* other = world.Create("other");
    EXPECT_FALSE(goHandle);
    EXPECT_TRUE(Handle<GameObject>(other));
}

TEST_F(ObjectTest, DelayedDestroyWaitsForGameTime) {
    GameObject* go = world.Create("later");
    Handle<GameObject> h(go);
    Object::Destroy(go, 0.5f);
    world.Advance(0.4);
    EXPECT_TRUE(h);
    // 0.55 s in total, just past the 0.5 s delay.
    world.Advance(0.15);
    EXPECT_FALSE(h);
}

TEST_F(ObjectTest, DestroyingAComponentKeepsTheObject) {
    GameObject* go = world.Create("thing");
    Marker* marker = go->AddComponent<Marker>();
    Object::Destroy(marker);
    world.Step(1);
    EXPECT_EQ(go->GetComponent<Marker>(), nullptr);
    // The one component left is the transform, which every object has.
    EXPECT_EQ(go->components().size(), 1u);
    // A transform cannot be destroyed by itself; the request is turned down with a logged error.
    Object::Destroy(&go->transform());
    world.Step(1);
    EXPECT_TRUE(world.log.Contains(LogLevel::Error, "Destroying the transform component is not allowed"));
}

TEST_F(ObjectTest, ActivationIsHierarchical) {
    GameObject* root = world.Create("root");
    GameObject* mid = world.Create("mid", &root->transform());
    GameObject* leaf = world.Create("leaf", &mid->transform());
    mid->SetActive(false);
    EXPECT_TRUE(leaf->activeSelf());
    // Switching off mid leaves the leaf's own flag alone and changes the combined state, which
    // needs every ancestor to be active.
    EXPECT_FALSE(leaf->activeInHierarchy());
    root->SetActive(false);
    mid->SetActive(true);
    EXPECT_FALSE(leaf->activeInHierarchy()) << "an inactive ancestor still hides it";
    root->SetActive(true);
    EXPECT_TRUE(leaf->activeInHierarchy());
    // Moving under an inactive parent deactivates, moving out re-activates.
    GameObject* hidden = world.Create("hidden");
    hidden->SetActive(false);
    leaf->transform().SetParent(&hidden->transform());
    EXPECT_FALSE(leaf->activeInHierarchy());
    leaf->transform().SetParent(nullptr);
    // The leaf's own flag stayed on under the hidden parent, so leaving it is enough to make the
    // leaf active again.
    EXPECT_TRUE(leaf->activeInHierarchy());
}

TEST_F(ObjectTest, ComponentLookupHonoursIncludeInactive) {
    GameObject* root = world.Create("root");
    GameObject* child = world.Create("child", &root->transform());
    Marker* inChild = child->AddComponent<Marker>();
    EXPECT_EQ(root->GetComponentInChildren<Marker>(), inChild);
    // The search upwards starts at the object itself, so the child's own transform is found before
    // the root's.
    EXPECT_EQ(child->GetComponentInParent<Transform>(), &child->transform());
    child->SetActive(false);
    EXPECT_EQ(root->GetComponentInChildren<Marker>(), nullptr);
    EXPECT_EQ(root->GetComponentInChildren<Marker>(true), inChild);
    Marker* onRoot = root->AddComponent<Marker>();
    // Both now have a marker; the child's own is nearer and wins, and the flag lets the search see
    // the inactive child.
    EXPECT_EQ(child->GetComponentInParent<Marker>(true), inChild);
    child->SetActive(true);
    std::vector<Marker*> all;
    root->GetComponentsInChildren(all);
    // Parents come before their children in the result.
    EXPECT_EQ(all, (std::vector<Marker*>{onRoot, inChild}));
}

TEST_F(ObjectTest, FindsByNameTagAndType) {
    GameObject* player = world.Create("Player");
    player->tag = "Player";
    player->AddComponent<Marker>();
    GameObject* off = world.Create("Off");
    off->AddComponent<Marker>();
    off->SetActive(false);
    EXPECT_EQ(GameObject::Find("Player"), player);
    // Lookup by name passes over inactive objects even when the name matches.
    EXPECT_EQ(GameObject::Find("Off"), nullptr);
    EXPECT_EQ(GameObject::FindWithTag("Player"), player);
    std::vector<Marker*> active, everything;
    SceneManager::FindObjectsOfType(active);
    SceneManager::FindObjectsOfType(everything, true);
    EXPECT_EQ(active.size(), 1u);
    EXPECT_EQ(everything.size(), 2u);
}

TEST_F(ObjectTest, InstantiateClonesTreeAndWakesOnceBuilt) {
    GameObject* original = world.Create("Bullet");
    original->tag = "Gun";
    original->SetLayer(8);
    original->AddComponent<Marker>()->value = 7;
    original->AddComponent<NotCopyable>();
    GameObject* child = world.Create("Trail", &original->transform());
    child->transform().SetLocalPosition({0, 0, -1});
    GameObject* parent = world.Create("Pool");
    parent->transform().SetPosition({10, 0, 0});

    // The clone is placed under a parent away from the origin, so the position check below shows
    // that local positions are kept.
    GameObject* clone = Object::Instantiate(*original, &parent->transform());
    EXPECT_EQ(clone->name, "Bullet(Clone)");
    EXPECT_EQ(clone->tag, "Gun");
    EXPECT_EQ(clone->layer(), 8);
    ASSERT_NE(clone->GetComponent<Marker>(), nullptr);
    EXPECT_EQ(clone->GetComponent<Marker>()->value, 7);
    // The original woke once, so the copy starts at 1 and its own Awake makes it 2.
    EXPECT_EQ(clone->GetComponent<Marker>()->awakes, 2) << "the copied count plus its own Awake";
    // A component that cannot be copied is left out with an error, while the rest of the object is
    // still cloned.
    EXPECT_EQ(clone->GetComponent<NotCopyable>(), nullptr);
    EXPECT_TRUE(world.log.Contains(LogLevel::Error, "NotCopyable"));
    ASSERT_EQ(clone->transform().childCount(), 1);
    // Parent at x = 10, clone at local zero, child at local z = -1.
    EXPECT_EQ(clone->transform().GetChild(0)->position(), Vector3(10, 0, -1));
    EXPECT_NE(clone->id(), original->id());
}

TEST_F(ObjectTest, ClonesPointAtTheirOwnPartsAndKeepOutsideReferences) {
    GameObject* gun = world.Create("Gun");
    GameObject* muzzle = world.Create("Muzzle", &gun->transform());
    GameObject* enemy = world.Create("Enemy");
    auto* aimer = gun->AddComponent<Aimer>();
    aimer->muzzle = muzzle;
    aimer->target = enemy;
    GameObject* copy = Object::Instantiate(*gun);
    auto* copied = copy->GetComponent<Aimer>();
    ASSERT_NE(copied, nullptr);
    // The muzzle was a child of the template, so the copy must point at its own first child and
    // not at the original's.
    EXPECT_EQ(copied->muzzle.Get(), &copy->transform().GetChild(0)->gameObject());
    EXPECT_EQ(copied->target.Get(), enemy);
    EXPECT_EQ(aimer->muzzle.Get(), muzzle) << "the template is untouched";
}

TEST_F(ObjectTest, ScenePathNamesTheChain) {
    GameObject* a = world.Create("A");
    GameObject* b = world.Create("B", &a->transform());
    EXPECT_EQ(b->ScenePath(), "Untitled/A/B");
    EXPECT_EQ(a->transform().Find("B"), &b->transform());
    // The path is followed one name at a time; B is found but has no child C, so the result is
    // null and not B.
    EXPECT_EQ(a->transform().Find("B/C"), nullptr);
}

}  // namespace
}  // namespace engine

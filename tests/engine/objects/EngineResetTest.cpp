// The engine's reset as a whole: every part of the engine's state is empty afterwards, and
// handles taken before it stay dead whatever takes their slots.
#include "engine/events/StaticEvent.h"
#include "engine/objects/EngineLoop.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/SceneManager.h"
#include "engine/objects/Time.h"
#include "tests/support/TestWorld.h"

#include <vector>

namespace engine {
namespace {

StaticEvent<int> ResetTestEvent;

class Waiter : public Component {
public:
    int resumed = 0;
    int called = 0;

    Coroutine StartWaiting(float seconds) {
        return StartCoroutine([](Waiter* self, float wait) -> Routine {
            co_yield WaitForSeconds(wait);
            ++self->resumed;
        }(this, seconds));
    }
};

class EngineResetTest : public test::WorldTest {};

TEST_F(EngineResetTest, EveryPartIsEmptyAfterAReset) {
    GameObject* go = world.Create("busy");
    auto* waiter = go->AddComponent<Waiter>();
    waiter->StartWaiting(10);
    waiter->InvokeRepeating("Tick", 10, 1, [] {});
    GameObject* kept = world.Create("kept");
    SceneManager::DontDestroyOnLoad(kept);
    Object::Destroy(world.Create("later"), 30);
    ResetTestEvent += StaticEvent<int>::Handler(waiter, "count", [](int) {});
    Time::SetTimeScale(0.5f);
    Time::SetFixedDeltaTime(0.01f);
    Time::SetMaximumDeltaTime(0.1f);
    world.Advance(1);
    ASSERT_GT(Object::LiveCount(), 0u);
    ASSERT_GT(EngineLoop::routines().LiveRoutineCount(), 0u);

    EngineLoop::Shutdown();

    EXPECT_EQ(Object::LiveCount(), 0u);
    EXPECT_EQ(EngineLoop::routines().RoutineSlotCount(), 0u);
    EXPECT_EQ(EngineLoop::routines().InvokeSlotCount(), 0u);
    EXPECT_EQ(ResetTestEvent.Count(), 0u);
    EXPECT_EQ(Time::frameCount(), 0u);
    EXPECT_EQ(Time::timeAsDouble(), 0.0);
    EXPECT_EQ(Time::unscaledTimeAsDouble(), 0.0);
    EXPECT_EQ(Time::fixedTime(), 0.0f);
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_EQ(Time::fixedDeltaTime(), 0.02f);
    EXPECT_FLOAT_EQ(Time::maximumDeltaTime(), 1.0f / 3.0f);
    ASSERT_NE(EngineLoop::virtualClock(), nullptr) << "a fresh virtual clock";
    EXPECT_EQ(EngineLoop::clock().Now(), 0.0);
    EXPECT_FALSE(EngineLoop::isQuitting());

    // Nothing from before comes back: the delayed destroy is gone with its object, and a
    // frame runs an empty world from time zero.
    world.Step(1);
    EXPECT_EQ(Object::LiveCount(), 0u);
    EXPECT_EQ(Time::frameCount(), 1u);
}

TEST_F(EngineResetTest, HandlesFromBeforeAResetStayDead) {
    std::vector<Handle<GameObject>> before;
    for (int i = 0; i < 4; ++i) before.emplace_back(world.Create("old"));
    auto* oldWaiter = world.Create("old waiter")->AddComponent<Waiter>();
    const Coroutine oldRoutine = oldWaiter->StartWaiting(0.5f);
    ASSERT_TRUE(oldRoutine);

    EngineLoop::Shutdown();

    // New objects (and their transforms) take the freed slots; no old handle reaches them.
    std::vector<GameObject*> after;
    for (int i = 0; i < 8; ++i) after.push_back(world.Create("new"));
    bool slotReused = false;
    for (const Handle<GameObject>& handle : before) {
        EXPECT_FALSE(handle);
        for (GameObject* go : after) {
            slotReused |= go->id().index == handle.id().index ||
                          go->transform().id().index == handle.id().index;
        }
    }
    EXPECT_TRUE(slotReused) << "the test needs a slot taken again";

    // A new routine in the old routine's slot number is out of the old handle's reach, even
    // when the old handle is given to the new routine's own component.
    auto* waiter = world.Create("new waiter")->AddComponent<Waiter>();
    const Coroutine routine = waiter->StartWaiting(0.5f);
    ASSERT_EQ(routine.slot, oldRoutine.slot);
    EXPECT_NE(routine, oldRoutine);
    waiter->StopCoroutine(oldRoutine);
    world.Advance(1);
    EXPECT_EQ(waiter->resumed, 1);
}

}  // namespace
}  // namespace engine

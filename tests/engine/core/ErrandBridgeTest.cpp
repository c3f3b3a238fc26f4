// The task library running on the engine loop: delays on game time, resumption from
// the main loop, the hidden driver object surviving scene loads.
#include "engine/core/ErrandBridge.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "errand/Errand.h"
#include "tests/support/TestWorld.h"

namespace engine {
namespace {

using CORVID::Tasks::Errand;

using ErrandBridgeTest = test::WorldTest;

TEST_F(ErrandBridgeTest, DelayResumesOnTheMainLoopAfterGameTime) {
    float resumedAt = -1;
    bool resumedInFrame = false;
    // The lambda is kept in a named variable because its coroutine reaches the captures through
    // the closure object, which must still exist when the delay ends.
    auto waitAndMark = [&]() -> Errand {
        co_await Errand::Delay(0.25f);
        resumedAt = Time::time();
        resumedInFrame = EngineLoop::inFrame();
    };
    world.Step(1);
    const float start = Time::time();
    waitAndMark();
    // 0.2 s is short of the 0.25 s delay, so the marker is still -1. The next 0.1 s takes the
    // total to 0.3 s.
    world.Advance(0.2);
    EXPECT_LT(resumedAt, 0);
    world.Advance(0.1);
    EXPECT_GE(resumedAt - start, 0.25f - 1e-4f);
    // Resumption may come up to one 60 Hz frame late, so before about 0.267 s; the bound above
    // allows for float rounding.
    EXPECT_LT(resumedAt - start, 0.25f + 1.0f / 60.0f);
    EXPECT_TRUE(resumedInFrame);
    GameObject* driver = GameObject::Find("ErrandScheduler");
    ASSERT_NE(driver, nullptr);
    EXPECT_EQ(driver->scene(), &SceneManager::persistentScene());
}

TEST_F(ErrandBridgeTest, TimeScaleZeroFreezesDelaysAndSceneLoadsKeepThem) {
    SceneManager::RegisterScene("Other", 3, [](Scene&) {});
    bool done = false;
    auto wait = [&]() -> Errand {
        co_await Errand::Delay(0.5f);
        done = true;
    };
    wait();
    Time::SetTimeScale(0);
    world.Advance(2.0);
    EXPECT_FALSE(done);
    Time::SetTimeScale(1);
    // The delay is still pending across this load, with its full 0.5 s left.
    SceneManager::LoadScene("Other");
    world.Advance(0.6);
    EXPECT_TRUE(done);
}

TEST_F(ErrandBridgeTest, OwnerTokensTellDestroyedObjectsApart) {
    GameObject* go = world.Create("owner");
    const void* token = ErrandBridge::OwnerToken(*go);
    EXPECT_FALSE(ErrandBridge::IsTokenDestroyed(token));
    Object::Destroy(go);
    world.Step(1);
    // A new object is created before the token is checked, so a token that matched whatever now
    // occupies the old place would wrongly look alive.
    world.Create("reuses the slot");
    EXPECT_TRUE(ErrandBridge::IsTokenDestroyed(token));
}

}  // namespace
}  // namespace engine

// Scene registration, loading, survivors and background loads.
#include "engine/objects/GameObject.h"
#include "engine/objects/Scene.h"
#include "engine/objects/SceneManager.h"
#include "engine/objects/Time.h"
#include "tests/support/TestWorld.h"

namespace engine {
namespace {

// Checks how scenes replace one another: what is destroyed, what survives, and when a requested
// load takes effect. SetUp registers two scenes whose builders create known objects, and each test
// requests a load and then steps the world, since the switch waits for the end of a frame. Counter
// tallies destroyed components in a static that outlives them. The last test leaves scenes aside
// and checks how the clock treats an overlong frame.
class Counter : public Component {
public:
    static inline int destroyed = 0;

protected:
    void OnDestroy() override { ++destroyed; }
};

class SceneTest : public test::WorldTest {
protected:
    void SetUp() override {
        // The tally is static and carries over from test to test, so it has to be cleared here.
        Counter::destroyed = 0;
        SceneManager::RegisterScene("Menu", 1, [](Scene&) {
            GameObject::Create("MenuRoot")->AddComponent<Counter>();
        });
        SceneManager::RegisterScene("Gameplay", 2, [](Scene&) { GameObject::Create("Level"); });
    }
};

TEST_F(SceneTest, LoadReplacesObjectsAtEndOfFrameButKeepsSurvivors) {
    SceneManager::LoadScene("Menu");
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Untitled") << "loads wait for the end of the frame";
    world.Step(1);
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Menu");
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex(), 1);
    GameObject* keeper = GameObject::Create("Keeper");
    keeper->AddComponent<Counter>();
    GameObject* keeperChild = GameObject::Create("Child", &keeper->transform());
    // Marking the parent carries its child along: both end up in the persistent scene, as checked
    // below.
    SceneManager::DontDestroyOnLoad(keeper);
    // A handle turns false once its object is destroyed, so it can be tested after the load, when
    // a raw pointer would dangle.
    Handle<GameObject> menuRoot(GameObject::Find("MenuRoot"));

    SceneManager::LoadScene(2);
    world.Step(1);
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Gameplay");
    EXPECT_FALSE(menuRoot);
    // Two Counters exist by now; the one on MenuRoot went with its scene and the one on Keeper did
    // not.
    EXPECT_EQ(Counter::destroyed, 1);
    EXPECT_EQ(GameObject::Find("Keeper"), keeper);
    EXPECT_EQ(keeperChild->scene(), &SceneManager::persistentScene());
    EXPECT_NE(GameObject::Find("Level"), nullptr);
}

TEST_F(SceneTest, LoadedListenersEndWithTheWorldButScenesStayRegistered) {
    int calls = 0;
    SceneManager::AddSceneLoadedListener([&](Scene&) { ++calls; });
    SceneManager::LoadScene("Menu");
    world.Step(1);
    EXPECT_EQ(calls, 1);
    // Shutdown drops the listener but not the registered scenes, so the second load succeeds and
    // the call count stays at 1.
    EngineLoop::Shutdown();
    SceneManager::LoadScene("Menu");
    world.Step(1);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Menu");
}

TEST_F(SceneTest, UnknownSceneIsAnErrorAndChangesNothing) {
    SceneManager::LoadScene("Nowhere");
    world.Step(1);
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Untitled");
    EXPECT_TRUE(world.log.Contains(LogLevel::Error, "Nowhere"));
}

TEST_F(SceneTest, AsyncLoadHoldsAtNinetyPercentUntilActivationAllowed) {
    auto op = SceneManager::LoadSceneAsync("Gameplay");
    // Must be cleared before the first step, or the load could activate during the ten frames.
    // While held, progress stops at 0.9 and the old scene stays active.
    op->allowSceneActivation = false;
    world.Step(10);
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    EXPECT_FALSE(op->isDone());
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Untitled");
    bool completed = false;
    op->completed = [&](AsyncOperation&) { completed = true; };
    op->allowSceneActivation = true;
    world.Step(1);
    EXPECT_TRUE(op->isDone());
    EXPECT_TRUE(completed);
    EXPECT_FLOAT_EQ(op->progress(), 1.0f);
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Gameplay");
}

TEST_F(SceneTest, RoutineCanAwaitAsyncLoad) {
    class Loader : public Component {
    public:
        bool resumed = false;
        Routine Load() {
            co_yield *SceneManager::LoadSceneAsync("Menu");
            resumed = true;
        }
    };
    GameObject* host = GameObject::Create("Loader");
    // Loading Menu destroys the objects of the current scene, and a routine ends with its owner.
    // The host has to survive for the routine to resume after the load.
    SceneManager::DontDestroyOnLoad(host);
    auto* loader = host->AddComponent<Loader>();
    loader->StartCoroutine(loader->Load());
    world.Step(6);
    EXPECT_TRUE(loader->resumed);
}

TEST(TimeTest, LongFrameIsCutToMaximumDeltaTimeAndFixedStepsCatchUp) {
    test::TestWorld world;
    class FixedCounter : public Component {
    public:
        int steps = 0;

    protected:
        void FixedUpdate() override {
            ++steps;
            // Inside FixedUpdate the delta reads as the fixed step; after the frame it reads as
            // the frame's own, cut length.
            EXPECT_FLOAT_EQ(Time::deltaTime(), 0.02f);
        }
    };
    auto* counter = world.Create("c")->AddComponent<FixedCounter>();
    Time::SetMaximumDeltaTime(0.1f);
    world.Step(1, 5.0);
    EXPECT_FLOAT_EQ(Time::deltaTime(), 0.1f);
    EXPECT_NEAR(Time::time(), 0.1f, 1e-6);
    // The 5 s frame counts as 0.1 s of game time, which holds five fixed steps of 0.02 s, not 250.
    EXPECT_EQ(counter->steps, 5);
    EXPECT_NEAR(Time::realtimeSinceStartup(), 5.0f, 1e-6) << "real time is not cut";
    // A negative scale is refused with an error, and the previous value of 1 stays in force.
    Time::SetTimeScale(-1);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
    EXPECT_TRUE(world.log.Contains(LogLevel::Error, "timeScale"));
}

}  // namespace
}  // namespace engine

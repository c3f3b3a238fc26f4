// The order of lifecycle hooks, as a table of scenarios over a recording component.
#include "engine/objects/GameObject.h"
#include "engine/objects/Time.h"
#include "tests/support/TestWorld.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {
namespace {

// Records each lifecycle hook as "id.Hook" in this shared list and compares it with the exact
// order a scenario expects. A scenario builds objects in a fresh world, may give a recorder a
// callback that switches, creates or destroys things in the middle of a pass, and steps some
// frames. The list outlives the tests, so it is cleared before a run. Some scenarios clear it
// again after their setup, so that the expected order starts at the frame of interest.
std::vector<std::string> g_calls;

class Recorder : public Component {
public:
    explicit Recorder(std::string id) : id_(std::move(id)) {}
    // Extra work for a hook, run from inside it; this is how a scenario changes the world in the
    // middle of a pass.
    std::function<void(Recorder&)> onAwake, onStart, onUpdate;

protected:
    void Awake() override { Note("Awake", onAwake); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start", onStart); }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void Update() override { Note("Update", onUpdate); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

private:
    // The hook is recorded before the extra work runs, so hooks set off by that work come after it
    // in the list: "a.Update", then "b.Awake".
    void Note(const char* hook, const std::function<void(Recorder&)>& extra = {}) {
        g_calls.push_back(id_ + "." + hook);
        if (extra) extra(*this);
    }
    std::string id_;
};

// The expected list must match in full, so a hook too many fails as surely as a missing one.
struct Scenario {
    const char* name;
    std::function<void(test::TestWorld&)> run;
    std::vector<std::string> expected;
};

// Not built on the world fixture: the test makes its own world as a local.
class LifecycleOrder : public ::testing::TestWithParam<Scenario> {};

TEST_P(LifecycleOrder, CallsHooksInOrder) {
    test::TestWorld world;
    g_calls.clear();
    GetParam().run(world);
    // Compared while the world still exists, so hooks run by its teardown cannot get into the
    // list.
    EXPECT_EQ(g_calls, GetParam().expected);
}

// 1/60 s frames: the first fixed step (0.02 s) happens in the second frame.
const Scenario kScenarios[] = {
    {"CreatedActive",
     [](test::TestWorld& w) {
         // Awake and OnEnable run inside AddComponent, while Start waits for the first frame.
         // After two frames 0.033 s have passed, which holds one fixed step, and it runs before
         // that frame's Update.
         w.Create("a")->AddComponent<Recorder>("a");
         w.Step(2);
     },
     {"a.Awake", "a.OnEnable", "a.Start", "a.Update", "a.LateUpdate", "a.FixedUpdate", "a.Update",
      "a.LateUpdate"}},
    {"CreatedInactiveWaitsForActivation",
     [](test::TestWorld& w) {
         GameObject* go = w.Create("a");
         // The object is switched off before the component is added, which holds back even Awake.
         go->SetActive(false);
         go->AddComponent<Recorder>("a");
         w.Step(1);
         // A mark in the list: nothing stands before it, so the first frame ran no hook on the
         // inactive object.
         g_calls.push_back("activate");
         go->SetActive(true);
         w.Step(1);
     },
     {"activate", "a.Awake", "a.OnEnable", "a.Start", "a.FixedUpdate", "a.Update", "a.LateUpdate"}},
    {"DeactivatedDuringUpdateSkipsLateUpdate",
     [](test::TestWorld& w) {
         auto* r = w.Create("a")->AddComponent<Recorder>("a");
         // OnDisable runs within the SetActive call, so the same frame's LateUpdate already passes
         // the component by.
         r->onUpdate = [](Recorder& self) { self.gameObject().SetActive(false); };
         w.Step(2);
     },
     {"a.Awake", "a.OnEnable", "a.Start", "a.Update", "a.OnDisable"}},
    {"DestroyedDuringUpdateRunsToEndOfFrame",
     [](test::TestWorld& w) {
         auto* r = w.Create("a")->AddComponent<Recorder>("a");
         // Destroy is a request carried out at the end of the frame, so LateUpdate still runs; the
         // second frame then has nothing left to call.
         r->onUpdate = [](Recorder& self) { Object::Destroy(&self.gameObject()); };
         w.Step(2);
     },
     {"a.Awake", "a.OnEnable", "a.Start", "a.Update", "a.LateUpdate", "a.OnDisable", "a.OnDestroy"}},
    {"CreatedDuringUpdateStartsNextFrame",
     [](test::TestWorld& w) {
         auto* r = w.Create("a")->AddComponent<Recorder>("a");
         r->onUpdate = [](Recorder& self) {
             // Cleared so that the second frame does not create another b.
             self.onUpdate = nullptr;
             // The new component wakes at once, but its Start and updates wait for the next frame;
             // it does not even join this frame's LateUpdate.
             GameObject::Create("b")->AddComponent<Recorder>("b");
         };
         w.Step(2);
     },
     {"a.Awake", "a.OnEnable", "a.Start", "a.Update", "b.Awake", "b.OnEnable", "a.LateUpdate",
      "b.Start", "a.FixedUpdate", "b.FixedUpdate", "a.Update", "b.Update", "a.LateUpdate",
      "b.LateUpdate"}},
    {"DisabledComponentGetsNoUpdates",
     [](test::TestWorld& w) {
         auto* r = w.Create("a")->AddComponent<Recorder>("a");
         w.Step(1);
         r->SetEnabled(false);
         // This second frame holds a fixed step as well, yet the disabled component gets neither
         // that nor an Update.
         w.Step(1);
         // Coming back brings OnEnable alone; Awake is not repeated.
         r->SetEnabled(true);
     },
     {"a.Awake", "a.OnEnable", "a.Start", "a.Update", "a.LateUpdate", "a.OnDisable", "a.OnEnable"}},
    {"ParentDeactivationReachesChildren",
     [](test::TestWorld& w) {
         GameObject* parent = w.Create("p");
         parent->AddComponent<Recorder>("p");
         w.Create("c", &parent->transform())->AddComponent<Recorder>("c");
         // Reaches the child within the call, parent first. No frame is stepped here, so no Start
         // appears.
         parent->SetActive(false);
         parent->SetActive(true);
     },
     {"p.Awake", "p.OnEnable", "c.Awake", "c.OnEnable", "p.OnDisable", "c.OnDisable", "p.OnEnable",
      "c.OnEnable"}},
    {"DestroyingParentDestroysChildren",
     [](test::TestWorld& w) {
         GameObject* parent = w.Create("p");
         parent->AddComponent<Recorder>("p");
         w.Create("c", &parent->transform())->AddComponent<Recorder>("c");
         // Asked for before the first frame, so both objects still get Start and a full frame. At
         // its end OnDisable goes through the whole tree before the first OnDestroy.
         Object::Destroy(parent);
         g_calls.push_back("requested");
         w.Step(1);
     },
     {"p.Awake", "p.OnEnable", "c.Awake", "c.OnEnable", "requested", "p.Start", "c.Start",
      "p.Update", "c.Update", "p.LateUpdate", "c.LateUpdate", "p.OnDisable", "c.OnDisable",
      "p.OnDestroy", "c.OnDestroy"}},
    // Within a pass, hooks run in creation order: one switched on by a component before it
    // in that order gets the hook in the same pass, one before it waits for the next frame.
    {"EnabledDuringUpdateUpdatesThisFrameOnlyIfLaterInOrder",
     [](test::TestWorld& w) {
         auto* a = w.Create("a")->AddComponent<Recorder>("a");
         auto* b = w.Create("b")->AddComponent<Recorder>("b");
         auto* c = w.Create("c")->AddComponent<Recorder>("c");
         w.Step(1);
         a->SetEnabled(false);
         c->SetEnabled(false);
         b->onUpdate = [a, c](Recorder& self) {
             self.onUpdate = nullptr;
             // The Update pass has already gone by a's place, so a misses Update but is in time
             // for LateUpdate; c's place is still ahead and gets both.
             a->SetEnabled(true);
             c->SetEnabled(true);
         };
         g_calls.clear();
         w.Step(1);
     },
     {"b.FixedUpdate", "b.Update", "a.OnEnable", "c.OnEnable", "c.Update", "a.LateUpdate",
      "b.LateUpdate", "c.LateUpdate"}},
    // Switched off and on again within a pass, a component keeps its place: once in the pass
    // when it is later in order, not again when earlier, and in order in the next pass.
    {"SwitchedOffAndOnDuringUpdateKeepsItsPlace",
     [](test::TestWorld& w) {
         auto* a = w.Create("a")->AddComponent<Recorder>("a");
         auto* b = w.Create("b")->AddComponent<Recorder>("b");
         auto* c = w.Create("c")->AddComponent<Recorder>("c");
         w.Create("d")->AddComponent<Recorder>("d");
         // Two frames put the Starts out of the way, so the recorded frame holds nothing but
         // updates and the switching.
         w.Step(2);
         b->onUpdate = [a, c](Recorder& self) {
             self.onUpdate = nullptr;
             c->SetEnabled(false);
             a->SetEnabled(false);
             c->SetEnabled(true);
             a->SetEnabled(true);
             // The second round for a checks that repeated switching does not queue it for an
             // extra Update.
             a->SetEnabled(false);
             a->SetEnabled(true);
         };
         g_calls.clear();
         w.Step(1);
     },
     {"a.FixedUpdate", "b.FixedUpdate", "c.FixedUpdate", "d.FixedUpdate", "a.Update", "b.Update",
      "c.OnDisable", "a.OnDisable", "c.OnEnable", "a.OnEnable",
      "a.OnDisable", "a.OnEnable", "c.Update", "d.Update", "a.LateUpdate", "b.LateUpdate",
      "c.LateUpdate", "d.LateUpdate"}},
    {"StartRunsInCreationOrderWhateverOrderTheyWereSwitchedOnIn",
     [](test::TestWorld& w) {
         // The objects are made as a, b, c but switched on as b, then c, then a, so creation order
         // and switching order differ.
         GameObject* first = w.Create("a");
         GameObject* second = w.Create("b");
         first->SetActive(false);
         second->SetActive(false);
         first->AddComponent<Recorder>("a");
         auto* b = second->AddComponent<Recorder>("b");
         auto* c = w.Create("c")->AddComponent<Recorder>("c");
         c->SetEnabled(false);
         // b's Start switches on c (later: started in this pass) and a (earlier: next pass).
         b->onStart = [first, c](Recorder&) {
             c->SetEnabled(true);
             first->SetActive(true);
         };
         second->SetActive(true);
         g_calls.clear();
         // b.Start is followed by c.Start in the same pass; a then starts in a further pass of the
         // same frame, before the first Update. This is the world's first frame, so there is no
         // fixed step.
         w.Step(1);
     },
     {"b.Start", "c.OnEnable", "a.Awake", "a.OnEnable", "c.Start", "a.Start", "a.Update",
      "b.Update", "c.Update", "a.LateUpdate", "b.LateUpdate", "c.LateUpdate"}},
    {"DestroyedByAnotherDuringUpdateStillRunsToEndOfFrame",
     [](test::TestWorld& w) {
         auto* a = w.Create("a")->AddComponent<Recorder>("a");
         GameObject* b = w.Create("b");
         b->AddComponent<Recorder>("b");
         w.Step(1);
         a->onUpdate = [b](Recorder& self) {
             self.onUpdate = nullptr;
             // b comes after a in the Update pass and still gets its Update, because the request
             // does not take it out of the running frame.
             Object::Destroy(b);
         };
         g_calls.clear();
         w.Step(2);
     },
     {"a.FixedUpdate", "b.FixedUpdate", "a.Update", "b.Update", "a.LateUpdate", "b.LateUpdate",
      "b.OnDisable", "b.OnDestroy", "a.FixedUpdate", "a.Update", "a.LateUpdate"}},
    {"ComponentsWithoutHooksLeaveTheOthersOrderAlone",
     [](test::TestWorld& w) {
         // Overrides no hook. One stands before a's recorder and one between a and c, the places
         // where a hookless component could upset the order.
         struct Silent : Component {};
         GameObject* go = w.Create("a");
         go->AddComponent<Silent>();
         go->AddComponent<Recorder>("a");
         w.Create("b")->AddComponent<Silent>();
         w.Create("c")->AddComponent<Recorder>("c");
         w.Step(3);
         g_calls.clear();
         w.Step(1);
     },
     {"a.FixedUpdate", "c.FixedUpdate", "a.Update", "c.Update", "a.LateUpdate", "c.LateUpdate"}},
    {"NeverActiveGetsNoDestroyHooks",
     [](test::TestWorld& w) {
         GameObject* go = w.Create("a");
         go->SetActive(false);
         go->AddComponent<Recorder>("a");
         // Awake has not run, so there is nothing to undo and neither OnDisable nor OnDestroy is
         // called.
         Object::Destroy(go);
         w.Step(1);
     },
     {}},
};

INSTANTIATE_TEST_SUITE_P(Scenarios, LifecycleOrder, ::testing::ValuesIn(kScenarios),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(Lifecycle, ExceptionInHookIsLoggedAndFrameGoesOn) {
    test::TestWorld world;
    g_calls.clear();
    auto* bad = world.Create("bad")->AddComponent<Recorder>("bad");
    // bad is created before good, so the throw comes while good still waits for its Update in the
    // same pass.
    bad->onUpdate = [](Recorder&) { throw std::runtime_error("boom"); };
    world.Create("good")->AddComponent<Recorder>("good");
    world.Step(1);
    EXPECT_TRUE(world.log.Contains(LogLevel::Error, "Recorder.Update on Untitled/bad: boom"));
    // The frame must get past the failed hook and on through LateUpdate for the other object.
    EXPECT_NE(std::find(g_calls.begin(), g_calls.end(), "good.LateUpdate"), g_calls.end());
}

}  // namespace
}  // namespace engine

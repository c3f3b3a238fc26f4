// When trigger messages arrive and in what order, across every object of a small scene: a
// moving sphere trigger ("ears") among bodies of each simple shape and a still box zone. Each
// case is a run of frames of one physics step; before a frame its action moves, destroys,
// disables or re-layers something, and the journal holds every message each object got, with
// the frame it came in. Exits come before enters within a step, each in the order of the pairs'
// creation, whether a pair's state comes from its shapes' exact test or from Bullet's manifolds.
#include "engine/objects/LayerMask.h"
#include "engine/objects/Object.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "tests/support/TestWorld.h"

#include <gmock/gmock.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace engine {
namespace {

struct Journal {
    int frame = 0;
    std::vector<std::string> lines;
};

// Writes "FRAME RECEIVER Enter|Exit OTHER" for each trigger message its object gets.
class JournalWriter : public Component {
public:
    Journal* journal = nullptr;
    void OnTriggerEnter(Collider& other) override { Write("Enter", other); }
    void OnTriggerExit(Collider& other) override { Write("Exit", other); }

private:
    void Write(const char* kind, Collider& other) {
        journal->lines.push_back(std::to_string(journal->frame) + " " + gameObject().name + " " +
                                 kind + " " + other.gameObject().name);
    }
};

constexpr double kOneStep = 0.02;  // one physics step a frame
const Vector3 kAway{40, 0, 0};

// "ears": a sphere trigger (radius 2) on a kinematic body at the origin. "zone": a still box
// trigger spanning x 2.5..4.5. Three kinematic bodies start far off: "cap" a capsule (radius 0.5,
// height 2), "box" a unit box, "ball" a sphere (radius 0.5). Made in this order, so pairs go
// ears < zone < cap < box < ball.
struct Scene {
    GameObject* ears = nullptr;
    GameObject* zone = nullptr;
    GameObject* cap = nullptr;
    GameObject* box = nullptr;
    GameObject* ball = nullptr;

    GameObject* Body(test::TestWorld& world, Journal& journal, const char* name) {
        GameObject* go = world.Create(name);
        go->transform().SetPosition(kAway);
        go->AddComponent<Rigidbody>()->SetKinematic(true);
        go->AddComponent<JournalWriter>()->journal = &journal;
        return go;
    }

    Scene(test::TestWorld& world, Journal& journal) {
        ears = Body(world, journal, "ears");
        ears->transform().SetPosition(Vector3::zero);
        ears->AddComponent<SphereCollider>(Vector3::zero, 2.0f)->isTrigger = true;
        zone = world.Create("zone");
        zone->transform().SetPosition({3.5f, 0, 0});
        zone->AddComponent<BoxCollider>(Vector3::zero, Vector3(2, 2, 2))->isTrigger = true;
        zone->AddComponent<JournalWriter>()->journal = &journal;
        cap = Body(world, journal, "cap");
        cap->AddComponent<CapsuleCollider>(Vector3::zero, 0.5f, 2.0f);
        box = Body(world, journal, "box");
        box->AddComponent<BoxCollider>(Vector3::zero, Vector3(1, 1, 1));
        ball = Body(world, journal, "ball");
        ball->AddComponent<SphereCollider>(Vector3::zero, 0.5f);
    }
};

struct Frame {
    std::function<void(Scene&)> action;
    std::vector<std::string> lines;  // what the journal gained during the frame
};

struct TimingCase {
    const char* name;
    std::vector<Frame> frames;
};

void PrintTo(const TimingCase& c, std::ostream* os) { *os << c.name; }

void Noop(Scene&) {}
auto Place(GameObject* Scene::*who, Vector3 at) {
    return [who, at](Scene& s) { (s.*who)->transform().SetPosition(at); };
}

const std::vector<TimingCase>& Cases() {
    static const std::vector<TimingCase> cases = {
        {"EnterStayExit",
         {{Place(&Scene::cap, {1.2f, 0, 0}), {"1 ears Enter cap", "1 cap Enter ears"}},
          {Place(&Scene::cap, {1.4f, 0.3f, 0}), {}},
          {Noop, {}},
          {Place(&Scene::cap, {0, 0, 2.6f}), {"4 ears Exit cap", "4 cap Exit ears"}},
          {Noop, {}}}},
        {"ExitsFirstThenEntersInPairOrder",
         {{[](Scene& s) {
               s.cap->transform().SetPosition({0, 1, 0});
               s.ball->transform().SetPosition({-1, 0, 0});
           },
           {"1 ears Enter cap", "1 cap Enter ears", "1 ears Enter ball", "1 ball Enter ears"}},
          // The box meets both triggers (the zone through Bullet's manifolds), the ball moves
          // from the ears into the zone, the capsule leaves.
          {[](Scene& s) {
               s.cap->transform().SetPosition(kAway);
               s.box->transform().SetPosition({2.2f, 0, 0});
               s.ball->transform().SetPosition({3.8f, 0, 0});
           },
           {"2 ears Exit cap", "2 cap Exit ears", "2 ears Exit ball", "2 ball Exit ears",
            "2 ears Enter box", "2 box Enter ears", "2 zone Enter box", "2 box Enter zone",
            "2 zone Enter ball", "2 ball Enter zone"}},
          {Noop, {}}}},
        {"BodyDestroyedInside",
         {{Place(&Scene::ball, {1, 0, 0}), {"1 ears Enter ball", "1 ball Enter ears"}},
          // Destroyed at the end of the frame: both sides still hear the pair end then.
          {[](Scene& s) { Object::Destroy(s.ball); }, {"2 ears Exit ball", "2 ball Exit ears"}},
          {Noop, {}}}},
        {"TriggerDisabledWhileOverlapping",
         {{Place(&Scene::box, {1, 0, 0}), {"1 ears Enter box", "1 box Enter ears"}},
          {[](Scene& s) { s.ears->GetComponent<Collider>()->SetEnabled(false); },
           {"2 ears Exit box", "2 box Exit ears"}},
          {Noop, {}},
          // Back on, the sphere registers anew and so comes after the box in pair order.
          {[](Scene& s) { s.ears->GetComponent<Collider>()->SetEnabled(true); },
           {"4 box Enter ears", "4 ears Enter box"}}}},
        {"TriggerDeactivatedWhileOverlapping",
         {{Place(&Scene::cap, {0, 0, 1}), {"1 ears Enter cap", "1 cap Enter ears"}},
          {[](Scene& s) { s.ears->SetActive(false); }, {"2 ears Exit cap", "2 cap Exit ears"}},
          {[](Scene& s) { s.ears->SetActive(true); }, {"3 cap Enter ears", "3 ears Enter cap"}}}},
        {"LayerChange",
         {{Place(&Scene::cap, {1, 0, 0}), {"1 ears Enter cap", "1 cap Enter ears"}},
          // A layer the ears still meet: the capsule is rebuilt and never stops touching.
          {[](Scene& s) { s.cap->SetLayer(Layers::Enemy); }, {}},
          // One the ears do not meet: the pair ends at the next step, and comes back with the
          // layer.
          {[](Scene& s) { s.cap->SetLayer(Layers::Item); }, {"3 ears Exit cap", "3 cap Exit ears"}},
          {Noop, {}},
          {[](Scene& s) { s.cap->SetLayer(Layers::Default); },
           {"5 ears Enter cap", "5 cap Enter ears"}}}},
    };
    return cases;
}

class TriggerTiming : public ::testing::TestWithParam<TimingCase> {};

TEST_P(TriggerTiming, MessagesComeAtTheirStepInPairOrder) {
    Journal journal;  // outlives the world, whose teardown still sends exits
    test::TestWorld world;
    Physics::IgnoreLayerCollision(Layers::Default, Layers::Item);
    Scene scene(world, journal);
    world.Step(2, kOneStep);
    ASSERT_THAT(journal.lines, ::testing::IsEmpty());
    for (const Frame& frame : GetParam().frames) {
        ++journal.frame;
        const std::size_t before = journal.lines.size();
        frame.action(scene);
        world.Step(1, kOneStep);
        const std::vector<std::string> gained(journal.lines.begin() +
                                                  static_cast<std::ptrdiff_t>(before),
                                              journal.lines.end());
        EXPECT_EQ(gained, frame.lines) << "frame " << journal.frame;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, TriggerTiming, ::testing::ValuesIn(Cases()),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace engine

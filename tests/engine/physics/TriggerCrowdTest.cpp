// A crowd of triggers and bodies shuffled about for many steps, some changing layer, going off
// and on or ignoring one another: after every step the pairs each collider has heard enter and not exit are exactly the
// pairs whose shapes overlap and that the pairing rule lets pair, worked out pair by pair.
#include "engine/objects/LayerMask.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/internal/PhysicsWorld.h"
#include "engine/physics/internal/ShapeDistance.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>
#include <vector>

namespace engine {
namespace {

// The colliders this object's collider is in a trigger pair with, from its messages.
class OpenPairs : public Component {
public:
    std::set<const Collider*> open;
    int faults = 0;  // an enter of an open pair, an exit of a closed one
    void OnTriggerEnter(Collider& other) override {
        if (!open.insert(&other).second) ++faults;
    }
    void OnTriggerExit(Collider& other) override {
        if (open.erase(&other) == 0) ++faults;
    }
};

struct Member {
    GameObject* go = nullptr;
    Collider* collider = nullptr;
    OpenPairs* pairs = nullptr;
    bool moves = false;
};

// Whether the pair touches as the engine decides it for triggers of simple shapes; box with box
// and capsule with capsule go through Bullet's contact manifolds and are left out (unchecked).
// `eligible`: a trigger pair the pairing rule lets pair, touching or not.
struct Expected {
    bool checked;
    bool eligible;
    bool touching;
};

Expected Expect(const Collider& a, const Collider& b) {
    using detail::PhysicsWorld;
    const btCollisionObject* oa = PhysicsWorld::ObjectOf(a);
    const btCollisionObject* ob = PhysicsWorld::ObjectOf(b);
    if (!a.enabled() || !b.enabled() || !oa || !ob) return {true, false, false};
    if (!detail::HasExactOverlapTest(*oa->getCollisionShape(), *ob->getCollisionShape()))
        return {false, false, false};
    if (!a.isTrigger && !b.isTrigger) return {true, false, false};
    const auto& filter = PhysicsWorld::Get().filter();
    if (!filter.ShouldPair(*PhysicsWorld::TagOf(oa), *PhysicsWorld::TagOf(ob)))
        return {true, false, false};
    return {true, true, detail::TriggerShapesOverlap(*oa, *ob)};
}

TEST(TriggerCrowd, OpenPairsAreTheOverlappingPairsAfterEveryStep) {
    test::TestWorld world;
    // As the game's senses: hearing meets neither itself nor the level geometry.
    Physics::IgnoreLayerCollision(Layers::EnemyHearing, Layers::EnemyHearing);
    Physics::IgnoreLayerCollision(Layers::EnemyHearing, Layers::Default);
    const int kLayerChoice[] = {Layers::Default, Layers::Enemy, Layers::Player,
                                Layers::EnemyHearing};
    std::mt19937 random(7);
    std::uniform_real_distribution<float> spot(-3.0f, 3.0f);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    std::vector<Member> crowd;
    for (int i = 0; i < 48; ++i) {
        Member m;
        m.go = world.Create("m" + std::to_string(i));
        m.go->transform().SetPosition({spot(random), spot(random) * 0.3f, spot(random)});
        m.go->transform().SetRotation(Quaternion::Euler(0, unit(random) * 360, unit(random) * 40));
        m.go->SetLayer(kLayerChoice[i % 4]);
        const int kind = static_cast<int>(random() % 3);
        const bool trigger = random() % 2 == 0;
        if (kind == 0) {
            m.collider = m.go->AddComponent<SphereCollider>(Vector3::zero, 0.3f + unit(random) * 2);
        } else if (kind == 1) {
            m.collider = m.go->AddComponent<CapsuleCollider>(Vector3::zero, 0.4f, 1.8f);
        } else {
            m.collider = m.go->AddComponent<BoxCollider>(
                Vector3::zero, Vector3(0.3f + unit(random), 0.5f + unit(random), 2 * unit(random)));
        }
        m.collider->isTrigger = trigger;
        // A third stand still (the level's volumes and geometry); the rest are kinematic bodies.
        m.moves = i % 3 != 0;
        if (m.moves) m.go->AddComponent<Rigidbody>()->SetKinematic(true);
        m.pairs = m.go->AddComponent<OpenPairs>();
        crowd.push_back(m);
    }
    int eligiblePairs = 0, touchingPairs = 0;
    for (int step = 0; step < 80; ++step) {
        for (Member& m : crowd) {
            if (m.moves) {
                const Vector3 p = m.go->transform().position();
                m.go->transform().SetPosition(
                    {p.x * 0.9f + spot(random) * 0.3f, p.y, p.z * 0.9f + spot(random) * 0.3f});
            }
            const float roll = unit(random);
            if (roll < 0.02f) {
                m.collider->SetEnabled(!m.collider->enabled());
            } else if (roll < 0.04f) {
                m.go->SetLayer(kLayerChoice[random() % 4]);
            } else if (roll < 0.06f) {
                Collider& other = *crowd[random() % crowd.size()].collider;
                Physics::IgnoreCollision(*m.collider, other, random() % 3 != 0);
            }
        }
        world.Step(1, 0.02);
        for (std::size_t i = 0; i < crowd.size(); ++i) {
            for (std::size_t j = i + 1; j < crowd.size(); ++j) {
                const Expected e = Expect(*crowd[i].collider, *crowd[j].collider);
                if (!e.checked) continue;
                eligiblePairs += e.eligible ? 1 : 0;
                touchingPairs += e.touching ? 1 : 0;
                SCOPED_TRACE("step " + std::to_string(step) + ": " + crowd[i].go->name + " and " +
                             crowd[j].go->name);
                EXPECT_EQ(crowd[i].pairs->open.count(crowd[j].collider) == 1, e.touching);
                EXPECT_EQ(crowd[j].pairs->open.count(crowd[i].collider) == 1, e.touching);
            }
        }
    }
    for (const Member& m : crowd) EXPECT_EQ(m.pairs->faults, 0) << m.go->name;
    // The crowd is dense enough that many trigger pairs touch and many do not.
    EXPECT_GT(touchingPairs, eligiblePairs / 5);
    EXPECT_LT(touchingPairs, eligiblePairs * 4 / 5);
}

}  // namespace
}  // namespace engine

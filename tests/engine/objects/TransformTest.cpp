// World poses read from a hierarchy after moves and re-parenting: each must equal, bit for bit,
// what a transform that never cached anything computes for the same local poses, and the world
// version must move exactly for the transforms whose world pose may have changed.
#include "engine/objects/GameObject.h"
#include "engine/objects/Transform.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine {
namespace {

// Every world value a transform answers, as exact floats.
std::vector<float> WorldValues(const Transform& t) {
    std::vector<float> out;
    const auto add = [&out](const Vector3& v) { out.insert(out.end(), {v.x, v.y, v.z}); };
    add(t.position());
    const Quaternion q = t.rotation();
    out.insert(out.end(), {q.x, q.y, q.z, q.w});
    add(t.lossyScale());
    const Matrix4x4 m = t.localToWorldMatrix();
    out.insert(out.end(), std::begin(m.m), std::end(m.m));
    add(t.TransformPoint(Vector3(0.25f, -1.5f, 2.0f)));
    add(t.InverseTransformPoint(Vector3(3.0f, 1.0f, -2.0f)));
    return out;
}

// The same local poses down the same chain, on copies made just now (nothing cached yet):
// Instantiate copies each local pose as it is.
std::vector<float> FreshWorldValues(Transform& t) {
    std::vector<int> path;  // child indices from the root down to t
    for (const Transform* p = &t; p->parent() != nullptr; p = p->parent())
        path.insert(path.begin(), p->GetSiblingIndex());
    GameObject* copy = Object::Instantiate(t.root().gameObject());
    Transform* twin = &copy->transform();
    for (int index : path) twin = twin->GetChild(index);
    std::vector<float> values = WorldValues(*twin);
    Object::DestroyImmediate(copy);
    return values;
}

enum Node { kA, kB, kC, kD, kNodes };

struct Hierarchy {
    std::array<Transform*, kNodes> t{};
};

struct Change {
    const char* what;
    std::function<void(Hierarchy&)> apply;
    std::vector<Node> moved;  // whose world pose may have changed
    std::function<void(const Hierarchy&)> check = {};  // what the change itself promises
};

// Which cached values are read before each change, so the caches start in different states.
enum class Warm { Everything, VersionsOnly, LeafPoseOnly, Nothing };

class TransformWorldPose : public test::WorldTest,
                           public ::testing::WithParamInterface<Warm> {};

TEST_P(TransformWorldPose, StaysExactAndVersionedThroughMovesAndReparenting) {
    // A (rotated, non-uniformly scaled) > B (rotated, scaled) > C; D is a second root.
    Hierarchy h;
    h.t[kA] = &world.Create("A")->transform();
    h.t[kB] = &world.Create("B", h.t[kA])->transform();
    h.t[kC] = &world.Create("C", h.t[kB])->transform();
    h.t[kD] = &world.Create("D")->transform();
    h.t[kA]->SetLocalPosition(Vector3(1, 2, 3));
    h.t[kA]->SetLocalRotation(Quaternion::Euler(10, 40, 0));
    h.t[kA]->SetLocalScale(Vector3(2, 1, 0.5f));
    h.t[kB]->SetLocalPosition(Vector3(0.5f, -1, 2));
    h.t[kB]->SetLocalRotation(Quaternion::Euler(0, -30, 20));
    h.t[kB]->SetLocalScale(Vector3(1.5f, 1.5f, 1.5f));
    h.t[kC]->SetLocalPosition(Vector3(0.2f, 0.3f, -0.4f));
    h.t[kC]->SetLocalRotation(Quaternion::Euler(5, 5, 5));
    h.t[kD]->SetLocalPosition(Vector3(-3, 0, 1));
    h.t[kD]->SetLocalRotation(Quaternion::Euler(0, 90, 0));
    h.t[kD]->SetLocalScale(Vector3(0.5f, 2, 1));

    const Vector3 target(4, -2, 7);
    Vector3 worldBefore;
    const std::vector<Change> changes = {
        {"moving the root", [](Hierarchy& x) { x.t[kA]->SetPosition(Vector3(-1, 0.5f, 2)); },
         {kA, kB, kC}},
        {"turning the middle",
         [](Hierarchy& x) { x.t[kB]->SetLocalRotation(Quaternion::Euler(30, 0, -10)); },
         {kB, kC}},
        {"placing the leaf under a rotated, scaled parent",
         [&](Hierarchy& x) { x.t[kC]->SetPosition(target); },
         {kC},
         [&](const Hierarchy& x) {
             EXPECT_NEAR(Vector3::Distance(x.t[kC]->position(), target), 0.0f, 1e-4f);
         }},
        {"scaling the root", [](Hierarchy& x) { x.t[kA]->SetLocalScale(Vector3(1, 3, 2)); },
         {kA, kB, kC}},
        {"re-parenting the leaf, world pose kept",
         [&](Hierarchy& x) {
             worldBefore = x.t[kC]->position();
             x.t[kC]->SetParent(x.t[kD], true);
         },
         {kC},
         [&](const Hierarchy& x) {
             EXPECT_NEAR(Vector3::Distance(x.t[kC]->position(), worldBefore), 0.0f, 1e-4f);
         }},
        {"moving the old parent", [](Hierarchy& x) { x.t[kB]->SetLocalPosition(Vector3(9, 9, 9)); },
         {kB}},
        {"turning the new parent",
         [](Hierarchy& x) { x.t[kD]->SetLocalRotation(Quaternion::Euler(0, 45, 10)); },
         {kD, kC}},
        {"re-parenting the middle under the leaf, local pose kept",
         [](Hierarchy& x) { x.t[kB]->SetParent(x.t[kC], false); },
         {kB}},
        {"moving the top of the new chain", [](Hierarchy& x) { x.t[kD]->Translate(Vector3(0, 1, 0)); },
         {kD, kC, kB}},
        {"detaching to the root", [](Hierarchy& x) { x.t[kB]->SetParent(nullptr, true); }, {kB}},
    };

    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        switch (GetParam()) {
            case Warm::Everything:
                for (Transform* t : h.t) WorldValues(*t);
                break;
            case Warm::VersionsOnly:
                for (Transform* t : h.t) t->WorldVersion();
                break;
            case Warm::LeafPoseOnly:
                WorldValues(*h.t[kC]);
                break;
            case Warm::Nothing:
                break;
        }
        std::array<std::uint64_t, kNodes> versions{};
        for (int n = 0; n < kNodes; ++n) versions[n] = h.t[n]->WorldVersion();

        change.apply(h);

        for (int n = 0; n < kNodes; ++n) {
            SCOPED_TRACE(std::string("node ") + "ABCD"[n]);
            EXPECT_EQ(WorldValues(*h.t[n]), FreshWorldValues(*h.t[n]));
            const bool moved = std::find(change.moved.begin(), change.moved.end(),
                                         static_cast<Node>(n)) != change.moved.end();
            if (moved)
                EXPECT_GT(h.t[n]->WorldVersion(), versions[n]);
            else
                EXPECT_EQ(h.t[n]->WorldVersion(), versions[n]);
        }
        if (change.check) change.check(h);
    }
}

INSTANTIATE_TEST_SUITE_P(CachesReadBeforeEachChange, TransformWorldPose,
                         ::testing::Values(Warm::Everything, Warm::VersionsOnly,
                                           Warm::LeafPoseOnly, Warm::Nothing));

}  // namespace
}  // namespace engine

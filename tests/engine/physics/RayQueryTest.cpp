// The exact box and sphere ray tests against Bullet's own general ray test, in a plain Bullet
// world of turned boxes (thin ones too), spheres and a capsule: the same first object is hit,
// on its surface, facing the ray; rays that start inside a shape pass out of it.
#include "engine/physics/internal/RayQuery.h"
#include "engine/physics/internal/ShapeDistance.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <random>
#include <vector>

namespace engine::detail {
namespace {

class RayQueryTest : public ::testing::Test {
protected:
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btCollisionWorld world{&dispatcher, &broadphase, &config};
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> objects;
    std::mt19937 rng{11};

    float Uniform(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); }
    btVector3 Point(float extent) {
        return btVector3(Uniform(-extent, extent), Uniform(-extent, extent), Uniform(-extent, extent));
    }

    void Add(std::unique_ptr<btCollisionShape> shape) {
        auto object = std::make_unique<btCollisionObject>();
        btTransform pose;
        pose.setOrigin(Point(8));
        pose.setRotation(btQuaternion(Point(1).normalized(), Uniform(0, 6.28f)));
        object->setWorldTransform(pose);
        object->setCollisionShape(shape.get());
        world.addCollisionObject(object.get());
        shapes.push_back(std::move(shape));
        objects.push_back(std::move(object));
    }

    void BuildScene() {
        for (int i = 0; i < 40; ++i) {
            auto box = std::make_unique<btBoxShape>(
                btVector3(Uniform(0.02f, 2), Uniform(0.02f, 2), Uniform(0.02f, 2)));
            box->setMargin(std::min<btScalar>(0.04f, box->getHalfExtentsWithMargin().minAxis() * 0.5f));
            Add(std::move(box));
        }
        for (int i = 0; i < 20; ++i) Add(std::make_unique<btSphereShape>(Uniform(0.1f, 1.5f)));
        Add(std::make_unique<btCapsuleShape>(0.4f, 1.0f));
        world.updateAabbs();
    }

    // Bullet's tree broadphase moves objects whose bounds stay unchanged for a few updates into
    // its second tree: every other object here sleeps and settles there.
    void SettleHalfIntoTheStillTree() {
        world.setForceUpdateAllAabbs(false);
        for (std::size_t i = 0; i < objects.size(); i += 2)
            objects[i]->forceActivationState(ISLAND_SLEEPING);
        for (int step = 0; step < 4; ++step) world.performDiscreteCollisionDetection();
    }
};

// Where the exact hit lies on its shape: 0 on the surface (a box face, the sphere).
btScalar SurfaceError(const btCollisionObject& object, const btVector3& point) {
    const btVector3 local = object.getWorldTransform().inverse()(point);
    const btCollisionShape& shape = *object.getCollisionShape();
    if (shape.getShapeType() == SPHERE_SHAPE_PROXYTYPE)
        return std::fabs(local.length() - static_cast<const btSphereShape&>(shape).getRadius());
    const btVector3 half = static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin();
    btScalar outside = 0, nearestFace = BT_LARGE_FLOAT;
    for (int i = 0; i < 3; ++i) {
        outside = std::max(outside, std::fabs(local[i]) - half[i]);
        nearestFace = std::min(nearestFace, std::fabs(half[i] - std::fabs(local[i])));
    }
    return std::max(outside, nearestFace);
}

// Bullet's convex cast stops up to a few centimetres short of the surface, with a normal that
// strays near edges, and may catch a ray that only grazes one; the exact tests land on the
// surface.
class RayQueryTreesTest : public RayQueryTest, public ::testing::WithParamInterface<bool> {};

TEST_P(RayQueryTreesTest, BoxesAndSpheresAreHitOnTheirSurfaceWhereBulletsOwnTestHitsThem) {
    BuildScene();
    if (GetParam()) {
        SettleHalfIntoTheStillTree();
        ASSERT_GT(broadphase.m_sets[1].m_leaves, 10);
        ASSERT_GT(broadphase.m_sets[0].m_leaves, 10);
    }
    constexpr int kRays = 4000;
    int hits = 0, disagreements = 0;
    for (int i = 0; i < kRays; ++i) {
        SCOPED_TRACE("ray " + std::to_string(i));
        const btVector3 from = Point(10);
        const btVector3 to = from + Point(1).normalized() * Uniform(0.5f, 25);
        btCollisionWorld::ClosestRayResultCallback bullet(from, to), exact(from, to);
        world.rayTest(from, to, bullet);
        RayTest(world, from, to, exact);
        if (exact.hasHit() != bullet.hasHit() ||
            exact.m_collisionObject != bullet.m_collisionObject) {
            ++disagreements;
            continue;
        }
        if (!bullet.hasHit()) continue;
        ++hits;
        const btScalar length = (to - from).length();
        EXPECT_NEAR(exact.m_closestHitFraction * length, bullet.m_closestHitFraction * length,
                    0.1f);
        EXPECT_GT(exact.m_closestHitFraction * length, 1e-3f) << "rays pass out of a shape";
        if (exact.m_collisionObject->getCollisionShape()->getShapeType() != CAPSULE_SHAPE_PROXYTYPE) {
            EXPECT_LT(SurfaceError(*exact.m_collisionObject, exact.m_hitPointWorld), 1e-4f);
        }
        EXPECT_NEAR(exact.m_hitNormalWorld.length(), 1.0f, 1e-4f);
        EXPECT_LT(exact.m_hitNormalWorld.dot(to - from), 0) << "the normal faces the ray";
    }
    EXPECT_GT(hits, kRays / 5);
    EXPECT_LT(disagreements, kRays / 50);
}

// A ray that starts a centimetre or more inside a sphere, capsule or box gets no hit from
// Bullet's own test of that shape, whichever way it leaves: rays through a crowd standing in
// one another skip those shapes before the test.
TEST_F(RayQueryTest, BulletsTestReportsNoHitForARayStartingSurelyInside) {
    BuildScene();
    int inside = 0;
    for (const auto& object : objects) {
        const btCollisionShape& shape = *object->getCollisionShape();
        const btTransform& pose = object->getWorldTransform();
        btVector3 lo, hi;
        shape.getAabb(pose, lo, hi);
        for (int i = 0; i < 400; ++i) {
            const btVector3 from(Uniform(lo.x(), hi.x()), Uniform(lo.y(), hi.y()),
                                 Uniform(lo.z(), hi.z()));
            if (!StartsSurelyInside(from, *object, 0.01f)) continue;
            ++inside;
            const btVector3 to = from + Point(1).normalized() * Uniform(0.05f, 25);
            btTransform fromPose = btTransform::getIdentity(), toPose = btTransform::getIdentity();
            fromPose.setOrigin(from);
            toPose.setOrigin(to);
            btCollisionWorld::ClosestRayResultCallback bullet(from, to);
            btCollisionWorld::rayTestSingle(fromPose, toPose, object.get(), &shape, pose, bullet);
            EXPECT_FALSE(bullet.hasHit()) << "shape type " << shape.getShapeType() << " ray " << i;
        }
    }
    EXPECT_GT(inside, 3000);
}

// Against every object tested in turn, with the same test per shape: the walk never leaves out
// an object that holds the closest hit.
TEST_P(RayQueryTreesTest, FindsTheClosestHitOfTestingEveryObject) {
    BuildScene();
    if (GetParam()) SettleHalfIntoTheStillTree();
    constexpr int kRays = 4000;
    int hits = 0;
    for (int i = 0; i < kRays; ++i) {
        SCOPED_TRACE("ray " + std::to_string(i));
        const btVector3 from = Point(10);
        const btVector3 to = from + Point(1).normalized() * Uniform(0.5f, 25);
        btCollisionWorld::ClosestRayResultCallback walked(from, to), everyObject(from, to);
        RayTest(world, from, to, walked);
        btTransform fromPose = btTransform::getIdentity(), toPose = btTransform::getIdentity();
        fromPose.setOrigin(from);
        toPose.setOrigin(to);
        for (const auto& object : objects) {
            btScalar fraction = 1;
            btVector3 normal;
            const PrimitiveRay kind = RayAgainstPrimitive(
                from, to, *object->getCollisionShape(), object->getWorldTransform(), fraction, normal);
            if (kind == PrimitiveRay::Hit && fraction < everyObject.m_closestHitFraction) {
                btCollisionWorld::LocalRayResult hit(object.get(), nullptr, normal, fraction);
                everyObject.addSingleResult(hit, true);
            } else if (kind == PrimitiveRay::OtherShape) {
                btCollisionWorld::rayTestSingle(fromPose, toPose, object.get(),
                                                object->getCollisionShape(),
                                                object->getWorldTransform(), everyObject);
            }
        }
        ASSERT_EQ(walked.m_collisionObject, everyObject.m_collisionObject);
        if (!walked.hasHit()) continue;
        ++hits;
        EXPECT_EQ(walked.m_closestHitFraction, everyObject.m_closestHitFraction);
    }
    EXPECT_GT(hits, kRays / 5);
}

// The walk visits the nearest bounds first and skips what lies behind the closest hit, over
// both of the broadphase's trees.
INSTANTIATE_TEST_SUITE_P(BothTrees, RayQueryTreesTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& param) {
                             return param.param ? std::string("HalfSettled")
                                               : std::string("AllMoving");
                         });

}  // namespace
}  // namespace engine::detail

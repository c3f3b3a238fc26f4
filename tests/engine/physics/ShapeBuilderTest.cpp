// Bullet shapes built from collider parameters and the transform's scale, on inactive objects
// so that no physics world exists.
#include "engine/physics/internal/ShapeBuilder.h"

#include "engine/objects/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/internal/BulletMath.h"
#include "engine/physics/internal/PhysicsWorld.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

namespace engine::detail {
namespace {

class ShapeBuilderTest : public test::WorldTest {
protected:
    GameObject* Inactive(const Vector3& scale) {
        GameObject* go = GameObject::Create("shape");
        go->SetActive(false);
        go->transform().SetLocalScale(scale);
        return go;
    }
    // The shape's bounds where the collider's transform puts it (no rotation).
    static void Bounds(const ColliderShape& built, Vector3& lo, Vector3& hi) {
        btTransform at;
        at.setIdentity();
        at.setOrigin(ToBt(built.localCenter));
        btVector3 l, h;
        built.shape->getAabb(at, l, h);
        lo = FromBt(l);
        hi = FromBt(h);
    }
};

void ExpectNear(const Vector3& actual, const Vector3& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

TEST_F(ShapeBuilderTest, ScaleSizesEachKindAndMovesItsCentre) {
    ColliderShape built;
    Vector3 lo, hi;

    auto* box = Inactive({2, 1, 3})->AddComponent<BoxCollider>(Vector3(0, 1, 0), Vector3(1, 2, 1));
    BuildShape(*box, built);
    ASSERT_NE(built.shape, nullptr);
    EXPECT_EQ(built.shape->getShapeType(), BOX_SHAPE_PROXYTYPE);
    Bounds(built, lo, hi);
    ExpectNear(lo, {-1, 0, -1.5f});  // the margin stays inside: the outer size is exact
    ExpectNear(hi, {1, 2, 1.5f});

    // A sphere stays round: the largest axis of the scale sizes it.
    auto* ball = Inactive({1, 3, 2})->AddComponent<SphereCollider>(Vector3(1, 0, 0), 0.5f);
    BuildShape(*ball, built);
    EXPECT_EQ(built.shape->getShapeType(), SPHERE_SHAPE_PROXYTYPE);
    EXPECT_FLOAT_EQ(static_cast<btSphereShape&>(*built.shape).getRadius(), 1.5f);
    ExpectNear(built.localCenter, {1, 0, 0});

    // A capsule along X, its height scaled along X and its radius by the other two axes.
    auto* cap = Inactive({2, 1, 1})->AddComponent<CapsuleCollider>(Vector3(0, 0, 1), 0.25f, 1.0f);
    cap->SetDirection(0);
    BuildShape(*cap, built);
    EXPECT_EQ(built.shape->getShapeType(), CAPSULE_SHAPE_PROXYTYPE);
    Bounds(built, lo, hi);
    ExpectNear(lo, {-1, -0.25f, 0.75f});
    ExpectNear(hi, {1, 0.25f, 1.25f});

    EXPECT_EQ(PhysicsWorld::Existing(), nullptr) << "building touched no world";
}

TEST_F(ShapeBuilderTest, OffsetShapesKeepTheSurfaceOfTheShapeTheyMove) {
    const Vector3 offset(0.5f, 0.9f, -0.25f);
    btSphereShape sphere(0.4f);
    btCapsuleShape capsule(0.35f, 1.1f);
    for (btConvexInternalShape* child : {static_cast<btConvexInternalShape*>(&sphere),
                                         static_cast<btConvexInternalShape*>(&capsule)}) {
        SCOPED_TRACE(child->getName());
        auto moved = MakeOffsetShape(*child, offset);
        ASSERT_NE(moved, nullptr);
        // Collision sees a core swept by the margin: the cores must match, moved.
        for (const btVector3& dir : {btVector3(0.3f, -0.8f, 0.52f), btVector3(-1, 0.1f, 0),
                                     btVector3(0, 1, 0), btVector3(0.2f, 0.2f, -1)}) {
            ExpectNear(FromBt(moved->localGetSupportingVertexWithoutMargin(dir)),
                       FromBt(child->localGetSupportingVertexWithoutMargin(dir)) + offset);
        }
        EXPECT_FLOAT_EQ(static_cast<float>(moved->getMargin()),
                        static_cast<float>(child->getMargin()));
    }
}

}  // namespace
}  // namespace engine::detail

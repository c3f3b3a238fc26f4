// Camera projections: rays through screen points, world/screen round trips, depth sign,
// and which camera is the main one.
#include <gtest/gtest.h>

#include "engine/camera/Camera.h"
#include "engine/camera/Screen.h"
#include "tests/support/TestWorld.h"

namespace engine {
namespace {

// Checks how Camera converts between world, viewport and screen points, and which camera main()
// picks. MakeCamera places a camera in the test world at a given pose. Most conversions are
// checked by a round trip or by how far a ray misses a point, so few expected numbers are needed,
// and the screen centre of 960, 540 belongs to the default screen size. That size is shared by the
// whole program, which is why TearDown restores it.
class CameraTest : public test::WorldTest {
public:
    void TearDown() override { Screen::ResetSize(); }
    Camera* MakeCamera(const Vector3& position, const Vector3& euler) {
        GameObject* go = world.Create("Camera");
        go->transform().SetPosition(position);
        go->transform().SetEulerAngles(euler);
        return go->AddComponent<Camera>();
    }
};

// The label names the comparison in the failure message, since googletest reports the line in this
// helper and not the caller's.
void ExpectNear(const Vector3& a, const Vector3& b, float tol, const char* what) {
    EXPECT_NEAR(a.x, b.x, tol) << what;
    EXPECT_NEAR(a.y, b.y, tol) << what;
    EXPECT_NEAR(a.z, b.z, tol) << what;
}

// Distance from a point to a ray's line, for "the ray passes through it".
float Miss(const Ray& ray, const Vector3& p) {
    // The projection gives the closest point on the line, provided the direction has unit length.
    // It may be negative, so a point behind the origin also counts as on the line.
    const float along = Vector3::Dot(p - ray.origin, ray.direction);
    return (ray.GetPoint(along) - p).magnitude();
}

TEST_F(CameraTest, RayThroughScreenCentreHitsWhatIsStraightAhead) {
    struct Pose {
        Vector3 position, euler;
    };
    for (const Pose& pose : {Pose{{0, 1.6f, 0}, {0, 0, 0}}, Pose{{3, 2, -4}, {20, 135, 0}},
                             Pose{{0, 0, 0}, {-45, -90, 0}}}) {
        Camera* cam = MakeCamera(pose.position, pose.euler);
        const Vector3 ahead = cam->transform().position() + cam->transform().forward() * 12.0f;
        const Ray screenRay = cam->ScreenPointToRay({960, 540, 0});
        const Ray viewportRay = cam->ViewportPointToRay({0.5f, 0.5f, 0});
        EXPECT_LT(Miss(screenRay, ahead), 1e-4f);
        EXPECT_NEAR(Vector3::Dot(screenRay.direction, cam->transform().forward()), 1.0f, 1e-5f);
        EXPECT_NEAR((screenRay.origin - cam->transform().position()).magnitude(),
                    cam->nearClipPlane, 1e-4f)
            << "the ray starts on the near plane";
        ExpectNear(viewportRay.direction, screenRay.direction, 1e-5f, "viewport ray");
        // The object stays in the world, so it is switched off before the next pose adds another
        // camera.
        cam->gameObject().SetActive(false);
    }
}

TEST_F(CameraTest, WorldToScreenAndBackRoundTrips) {
    struct Case {
        int width, height;
        Rect viewport;
        Vector3 world;
    };
    // Covers full landscape screens, a viewport on the right half only, and a tall portrait
    // screen.
    const Case cases[] = {
        {1920, 1080, {0, 0, 1, 1}, {1, 2, 10}},
        {1920, 1080, {0, 0, 1, 1}, {-4, -1, 3}},
        {1280, 720, {0.5f, 0, 0.5f, 1}, {2, 0.5f, 8}},
        {1080, 2340, {0, 0, 1, 1}, {-0.3f, 3, 25}},
    };
    Camera* cam = MakeCamera({0, 1, -2}, {10, 15, 0});
    cam->fieldOfView = 50;
    for (const Case& c : cases) {
        // One camera serves all the cases, so size and viewport are set before any conversion:
        // both feed the aspect.
        Screen::SetSize(c.width, c.height);
        cam->rect = c.viewport;
        const Vector3 screen = cam->WorldToScreenPoint(c.world);
        ExpectNear(cam->ScreenToWorldPoint(screen), c.world, 1e-3f, "screen round trip");
        const Vector3 viewport = cam->WorldToViewportPoint(c.world);
        ExpectNear(cam->ViewportToWorldPoint(viewport), c.world, 1e-3f, "viewport round trip");
        // Screen and viewport points differ in x and y only and carry the same depth.
        EXPECT_NEAR(screen.z, viewport.z, 1e-5f);
        // And the screen point's ray passes through the world point.
        EXPECT_LT(Miss(cam->ScreenPointToRay(screen), c.world), 1e-3f);
    }
}

TEST_F(CameraTest, DepthIsAlongForwardAndNegativeBehind) {
    Camera* cam = MakeCamera({0, 0, 0}, {0, 90, 0});  // looking along +X
    EXPECT_NEAR(cam->WorldToScreenPoint({5, 0, 0}).z, 5.0f, 1e-5f);
    // The distance to this point is the root of 25 + 9 + 4, about 6.16, while its depth along +X
    // stays 5.
    EXPECT_NEAR(cam->WorldToScreenPoint({5, 3, 2}).z, 5.0f, 1e-5f) << "depth, not distance";
    EXPECT_LT(cam->WorldToScreenPoint({-5, 0, 0}).z, 0.0f);
    const Vector3 centre = cam->WorldToScreenPoint({5, 0, 0});
    EXPECT_NEAR(centre.x, 960.0f, 1e-2f);
    EXPECT_NEAR(centre.y, 540.0f, 1e-2f);
    EXPECT_GT(cam->WorldToScreenPoint({5, 1, 0}).y, 540.0f)
        << "up on the screen is up in the world";
    EXPECT_GT(cam->WorldToScreenPoint({5, 0, -1}).x, 960.0f) << "right of +X is -Z";
}

TEST_F(CameraTest, AspectFollowsScreenAndViewportUnlessSet) {
    Camera* cam = MakeCamera({}, {});
    Screen::SetSize(1600, 800);
    EXPECT_FLOAT_EQ(cam->aspect(), 2.0f);
    // Half the width of a 1600 by 800 screen leaves 800 by 800, an aspect of 1.
    cam->rect = {0, 0, 0.5f, 1};
    EXPECT_FLOAT_EQ(cam->aspect(), 1.0f);
    cam->SetAspect(1.5f);
    EXPECT_FLOAT_EQ(cam->aspect(), 1.5f);
    // Goes back to the aspect worked out from screen and viewport, not to an earlier stored
    // number.
    cam->ResetAspect();
    EXPECT_FLOAT_EQ(cam->aspect(), 1.0f);
}

TEST_F(CameraTest, MainIsTheEnabledTaggedCameraElseTheFirstEnabled) {
    EXPECT_EQ(Camera::main(), nullptr);
    Camera* first = MakeCamera({}, {});
    Camera* tagged = MakeCamera({}, {});
    EXPECT_EQ(Camera::main(), first);
    // The tag is set after the camera was created, so main() has to notice the change later.
    tagged->gameObject().tag = "MainCamera";
    EXPECT_EQ(Camera::main(), tagged);
    tagged->SetEnabled(false);
    EXPECT_EQ(Camera::main(), first);
    // With the tagged camera disabled and the other one's object inactive, no candidate is left. A
    // tag alone does not qualify a camera.
    first->gameObject().SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
    tagged->SetEnabled(true);
    EXPECT_EQ(Camera::main(), tagged);
    Object::Destroy(&tagged->gameObject());
    // The step lets the destruction take effect before main() is asked again.
    world.Step();
    EXPECT_EQ(Camera::main(), nullptr);
}

}  // namespace
}  // namespace engine

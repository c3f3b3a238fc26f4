// The flip-book's frame timing and restart, and the billboard's facing.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/camera/Camera.h"
#include "engine/objects/GameObject.h"
#include "engine/math/Quaternion.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/utilities/GIFAnimation.h"
#include "game/utilities/LookAtCamera.h"
#include "tests/support/TestWorld.h"

namespace {

using engine::Sprite;

// Steps the world by fixed times and compares what the components show with an expected sequence
// or direction. The flip-book is judged by which sprite its Image holds, and the billboard by its
// forward vector against that of the main camera.
class PresentationComponentsTest : public engine::test::WorldTest {};

TEST_F(PresentationComponentsTest, FlipBookChangesFrameEveryTenthOfASecondAndRestartsAtZero) {
    std::vector<std::shared_ptr<const Sprite>> frames;
    for (int i = 0; i < 3; ++i) frames.push_back(std::make_shared<Sprite>());

    auto* go = engine::GameObject::CreateWith<engine::RectTransform>("Flip");
    // The frames are assigned while the object is inactive, so the animation already has them when
    // it starts.
    go->SetActive(false);
    auto* image = go->AddComponent<engine::Image>();
    auto* flip = go->AddComponent<Helio::GIFAnimation>();
    flip->frames = frames;
    go->SetActive(true);

    // The sprites are all blank, so a frame is recognised by its pointer; -1 means that none of
    // them is shown.
    auto shown = [&] {
        for (int i = 0; i < 3; ++i) {
            if (image->sprite == frames[i]) return i;
        }
        return -1;
    };
    // The first frame is visible on activation, before any time has passed.
    std::vector<int> seen{shown()};
    for (int i = 0; i < 4; ++i) {
        world.Step(2, 0.05);  // 0.1 s
        seen.push_back(shown());
    }
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 0, 1}));

    // Disabling the component alone keeps its routine alive; enabling again must not leave
    // two flip-books running at once.
    flip->SetEnabled(false);
    flip->SetEnabled(true);
    EXPECT_EQ(shown(), 0);
    // A second routine left running would advance the picture twice in this tenth of a second and
    // show frame 2.
    world.Step(2, 0.05);
    EXPECT_EQ(shown(), 1);
    world.Step(2, 0.05);
    EXPECT_EQ(shown(), 2);
}

TEST_F(PresentationComponentsTest, BillboardFacesTheWayTheMainCameraLooks) {
    auto* cameraObject = world.Create("Main Camera");
    cameraObject->tag = "MainCamera";
    cameraObject->AddComponent<engine::Camera>();
    cameraObject->transform().SetEulerAngles({20.0f, 135.0f, 0.0f});
    cameraObject->transform().SetPosition({3.0f, 2.0f, -4.0f});

    auto* label = world.Create("Label");
    // The label stands off the camera's line of sight, so turning towards or away from the
    // camera's position would give a different direction from the one expected.
    label->transform().SetPosition({10.0f, 0.0f, 5.0f});
    label->AddComponent<Helio::LookAtCamera>();
    world.Step();
    const engine::Vector3 forward = label->transform().forward();
    const engine::Vector3 want = cameraObject->transform().forward();
    EXPECT_NEAR(forward.x, want.x, 1e-4f);
    EXPECT_NEAR(forward.y, want.y, 1e-4f);
    EXPECT_NEAR(forward.z, want.z, 1e-4f);

    // It keeps following the camera it took on its first frame.
    cameraObject->transform().SetEulerAngles({0.0f, -90.0f, 0.0f});
    world.Step();
    // A yaw of -90 degrees turns forward to the left, so a dot product of 1 means the label has
    // followed.
    EXPECT_NEAR(engine::Vector3::Dot(label->transform().forward(), engine::Vector3::left), 1.0f,
                1e-4f);
}

}  // namespace

// Turning in LateUpdate means the camera has already moved this frame.
#include "game/utilities/LookAtCamera.h"

#include "engine/math/Quaternion.h"
#include "engine/objects/Transform.h"

namespace Helio {

void LookAtCamera::Start() {
    mainCamera = engine::Camera::main();
}

void LookAtCamera::LateUpdate() {
    engine::Camera* camera = mainCamera.Get();
    if (camera == nullptr) return;
    transform().SetRotation(engine::Quaternion::LookRotation(camera->transform().forward()));
}

}  // namespace Helio

// Billboard: keeps its object turned the same way as the main camera, so labels and icons
// placed in the world stay parallel to the screen.
#pragma once

#include <string>

#include "engine/camera/Camera.h"
#include "engine/objects/Component.h"
#include "engine/objects/Object.h"

namespace Helio {

class LookAtCamera : public engine::Component {
public:
    /// The camera followed: Camera::main() as it is on the first frame.
    engine::Handle<engine::Camera> mainCamera;

    std::string TypeName() const override { return "LookAtCamera"; }

protected:
    void Start() override;
    void LateUpdate() override;
};

}  // namespace Helio

// Plays a model's clips: each frame it reads the state the nearest Animator above it plays and
// moves the parts that state's clip names, about their rest poses. A state with no clip puts the
// parts back at rest. The engine's animator only keeps time; this is what a player sees move.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/objects/Component.h"
#include "engine/objects/Object.h"
#include "engine/render_model/ModelDescription.h"

namespace engine {

class Animator;
class Transform;

class ModelAnimator : public Component {
public:
    struct Joint {
        Handle<Transform> transform;
        Vector3 restPosition;
        Quaternion restRotation;
    };

    std::shared_ptr<const ModelDescription> model;
    /// One per part of `model`, in its order (ModelBuilder fills them).
    std::vector<Joint> joints;

    /// The clip's pose at `normalizedTime` (cycles of the state played), applied to the joints.
    void Pose(const ModelClip* clip, float normalizedTime);

    std::string TypeName() const override { return "ModelAnimator"; }

protected:
    void LateUpdate() override;

private:
    Handle<Animator> animator_;
    bool searched_ = false;
    const ModelClip* posed_ = nullptr;

    // The pose being worked out for one part this frame, by index of `joints`.
    struct PartPose {
        Vector3 position;
        Quaternion rotation;      // as the transform would store it
        Quaternion unnormalized;  // the last step before normalising, which is what is written
        Transform* transform = nullptr;  // the part's, looked up once this frame
        bool moved = false;       // a channel of this frame's clip moves the part
        bool fromRest = false;    // the previous clip moved it, so it starts from rest
    };
    std::vector<PartPose> work_;
};

}  // namespace engine

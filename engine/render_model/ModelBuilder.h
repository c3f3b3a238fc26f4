// Turns a model description into scene objects: one object per part (its joint), the shapes as
// mesh renderers, and a ModelAnimator when the model has clips.
#pragma once

#include <memory>
#include <string>

#include "engine/math/Vector3.h"
#include "engine/render_model/ModelDescription.h"

namespace engine {

class GameObject;
class Transform;

class ModelBuilder {
public:
    /// Builds `model` under `parent` as an object named `name` with the given local scale, on
    /// `layer` like its parts. The parts' objects carry the part names, so code can find "Head"
    /// or "Lever" in them. Models stand on their origin (the bottom centre of their box).
    static GameObject* Build(const std::shared_ptr<const ModelDescription>& model,
                             Transform& parent, const std::string& name, int layer,
                             const Vector3& scale = Vector3::one);

    /// The scale that makes the model's box fill `size`: each axis apart, or (uniform) the
    /// largest single scale that keeps it inside, so a vase stays a vase in a flat box.
    static Vector3 FitScale(const ModelDescription& model, const Vector3& size, bool uniform);

    /// The scale of a unit primitive that fills a box of `size` with `shape`.
    static Vector3 PrimitiveScale(ModelShape shape, const Vector3& size);
};

}  // namespace engine

// A part whose shape needs no joint of its own (no children, never moved by a clip) carries its
// mesh on its own object; the others get a "Shape" child, so the shape's scale never reaches the
// children and a clip turns the part about its joint rather than its middle.
#include "engine/render_model/ModelBuilder.h"

#include <algorithm>
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Transform.h"
#include "engine/render_model/MeshRenderer.h"
#include "engine/render_model/ModelAnimator.h"

namespace engine {

namespace {

// Build goes over the description twice: first to mark the parts that need a joint of their own,
// then to create the objects in description order under a root that carries the caller's scale. A
// parent is looked up by index among the objects already made, so it has to come before its
// children in the list. Shapes are drawn by a MeshRenderer whose primitive kind is picked here, an
// extrusion bringing its own mesh. When the model has clips, the root's ModelAnimator is given a
// rest pose per part in the same order, because channels address parts by index.
PrimitiveType PrimitiveOf(ModelShape shape) {
    switch (shape) {
        case ModelShape::Box:
            return PrimitiveType::Cube;
        case ModelShape::Cylinder:
            return PrimitiveType::Cylinder;
        case ModelShape::Sphere:
            return PrimitiveType::Sphere;
        case ModelShape::Capsule:
            return PrimitiveType::Capsule;
        case ModelShape::Cone:
            return PrimitiveType::Cone;
        case ModelShape::Extrusion:
            return PrimitiveType::Custom;
    }
    return PrimitiveType::Cube;
}

void AddShape(const ModelPart& part, GameObject& go) {
    auto* renderer = go.AddComponent<MeshRenderer>(PrimitiveOf(part.shape));
    renderer->material = part.material;
    renderer->shape = part.mesh;
}

}  // namespace

Vector3 ModelBuilder::PrimitiveScale(ModelShape shape, const Vector3& size) {
    // Capsules and cylinders are 2 tall at scale 1; the other shapes are unit boxes.
    if (shape == ModelShape::Capsule || shape == ModelShape::Cylinder) {
        // A capsule of size {1, 3, 1} gets y scale 1.5, and 2 * 1.5 gives the 3 units asked for.
        return {size.x, size.y * 0.5f, size.z};
    }
    return size;
}

// Divides by the model's box, so no component of it may be 0; Parse refuses such models. A 1x2x1
// model in a 2x2x3 box gives ratios {2, 1, 3}; uniform takes the smallest, 1, since anything
// larger would overflow y.
Vector3 ModelBuilder::FitScale(const ModelDescription& model, const Vector3& size, bool uniform) {
    const Vector3 each{size.x / model.size.x, size.y / model.size.y, size.z / model.size.z};
    if (!uniform) return each;
    const float s = std::min({each.x, each.y, each.z});
    return {s, s, s};
}

GameObject* ModelBuilder::Build(const std::shared_ptr<const ModelDescription>& shared,
                                Transform& parent, const std::string& name, int layer,
                                const Vector3& scale) {
    const ModelDescription& model = *shared;
    GameObject* root = GameObject::Create(name, &parent);
    root->SetLayer(layer);
    root->transform().SetLocalScale(scale);
    const std::size_t count = model.parts.size();
    std::vector<bool> jointed(count, false);
    for (const ModelPart& part : model.parts) {
        if (part.parent >= 0) jointed[static_cast<std::size_t>(part.parent)] = true;
    }
    for (const ModelClip& clip : model.clips) {
        for (const ModelChannel& channel : clip.channels) jointed[static_cast<std::size_t>(channel.part)] = true;
    }

    std::vector<GameObject*> objects(count, nullptr);
    ModelAnimator* animator = model.clips.empty() ? nullptr : root->AddComponent<ModelAnimator>();
    for (std::size_t i = 0; i < count; ++i) {
        const ModelPart& part = model.parts[i];
        // The parent's object already exists: Parse resolves a parent only among earlier parts, so
        // its index is below i.
        Transform& owner = part.parent >= 0 ? objects[static_cast<std::size_t>(part.parent)]->transform()
                                            : root->transform();
        GameObject* go = GameObject::Create(part.name, &owner);
        go->SetLayer(layer);
        objects[i] = go;
        const Quaternion rotation = Quaternion::Euler(part.rotation);
        const Vector3 shapeScale = PrimitiveScale(part.shape, part.size);
        if (jointed[i]) {
            go->transform().SetLocalPosition(part.position);
            go->transform().SetLocalRotation(rotation);
            if (!part.empty) {
                GameObject* shape = GameObject::Create("Shape", &go->transform());
                shape->SetLayer(layer);
                shape->transform().SetLocalPosition(part.offset);
                shape->transform().SetLocalScale(shapeScale);
                AddShape(part, *shape);
            }
        } else {
            // With no Shape child to hold the offset, it is folded into the position, turned by
            // the part's rotation first. Position {0, 1, 0}, offset {0.5, 0, 0} and a half turn
            // about Z put the centre at {-0.5, 1, 0}.
            go->transform().SetLocalPosition(part.position + rotation * part.offset);
            go->transform().SetLocalRotation(rotation);
            go->transform().SetLocalScale(shapeScale);
            if (!part.empty) AddShape(part, *go);
        }
        // Parts no clip moves get an entry too; skipping one would shift the indices that channels
        // use.
        if (animator != nullptr) {
            animator->joints.push_back(
                {Handle<Transform>(go->transform()), go->transform().localPosition(), rotation});
        }
    }
    if (animator != nullptr) {
        // Set after the joints are filled, as LateUpdate does nothing while the model is null.
        // Sharing ownership also keeps alive the clips that the animator points into.
        animator->model = shared;
        animator->ReserveWork();
    }
    return root;
}

}  // namespace engine

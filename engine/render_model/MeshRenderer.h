// Draws one of the built-in primitive meshes at the object's transform with a material. State
// only: the desktop front end reads it each frame.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/objects/Component.h"
#include "engine/render_model/Material.h"

namespace engine {

/// Unit-sized shapes centred on the object: a 1×1×1 cube, a sphere of diameter 1, a capsule and
/// a cylinder 2 tall and 1 wide, a 10×10 plane facing up, a 1×1 quad facing -Z and a cone 1 tall
/// and 1 wide with its tip up. Custom draws `MeshRenderer::shape`.
enum class PrimitiveType { Cube, Sphere, Capsule, Cylinder, Plane, Quad, Cone, Custom };

/// A mesh made at run time (a model's extrusion), shared by every renderer that shows it and
/// never changed once made. Triangles wind clockwise seen from outside.
struct MeshShape {
    struct Vertex {
        Vector3 position;
        Vector3 normal;
    };
    std::vector<Vertex> vertices;
    std::vector<std::uint16_t> indices;
};

class MeshRenderer : public Component {
public:
    MeshRenderer() = default;
    explicit MeshRenderer(PrimitiveType shape, Color color = Color::white) : primitive(shape) {
        material.color = color;
    }

    PrimitiveType primitive = PrimitiveType::Cube;
    /// The mesh drawn when `primitive` is Custom.
    std::shared_ptr<const MeshShape> shape;
    Material material;
    bool castShadows = true;
    bool receiveShadows = true;

    /// The material's main colour (tween shortcuts use these).
    Color color() const { return material.color; }
    void SetColor(const Color& c) { material.color = c; }

    std::string TypeName() const override { return "MeshRenderer"; }
};

}  // namespace engine

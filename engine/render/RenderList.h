// What one frame draws, gathered from the scene before any GL call: the renderer's
// input. Vectors are cleared, never freed, between frames.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/camera/Rect.h"
#include "engine/math/Color.h"
#include "engine/objects/LayerMask.h"
#include "engine/math/Matrix4x4.h"
#include "engine/content/Sprite.h"
#include "engine/math/Vector3.h"
#include "engine/render/FontAtlas.h"
#include "engine/render/MeshData.h"

namespace engine {

/// One camera's pass: where it draws and what it sees.
struct CameraView {
    Matrix4x4 view;
    Matrix4x4 projection;
    Vector3 position;
    Vector3 forward{0, 0, 1};
    Vector3 up{0, 1, 0};
    /// The viewport in drawable pixels, origin bottom-left.
    int x = 0, y = 0, width = 1, height = 1;
    LayerMask cullingMask = LayerMask::Everything();
    bool clearColor = true;
    Color background{0.12f, 0.13f, 0.16f, 1.0f};
    float depth = 0.0f;
};

struct MeshShape;

struct MeshItem {
    /// Who draws this, the same from frame to frame (the renderer component's id); 0 for
    /// none. Only keyed meshes join the static batch once they have stayed still.
    std::uint64_t key = 0;
    PrimitiveMesh mesh = PrimitiveMesh::Cube;
    /// A run-time mesh (drawn instead of `mesh` when set): the renderer component's own
    /// reference, alive for the frame, so the GPU copy can tell a freed shape from a new one.
    const std::shared_ptr<const MeshShape>* custom = nullptr;
    /// The material's SurfacePattern, as its number (0: none).
    std::uint8_t pattern = 0;
    Matrix4x4 model = Matrix4x4::identity;
    Color color = Color::white;
    int layer = 0;
    bool lit = true;
    /// Outline effect: a hull this many world units thick around the mesh, 0 for none.
    float outlineWidth = 0.0f;
    Color outlineColor = Color::white;
};

/// A camera-facing (or fixed) textured quad in the world: sprites, billboards, particles.
struct BillboardItem {
    Vector3 position;
    Vector2 size{1, 1};
    /// Rotation about the view axis, degrees.
    float rotation = 0.0f;
    Color color = Color::white;
    const Sprite* sprite = nullptr;
    /// The renderer's own reference to `sprite`, when it has one: lets the texture cache
    /// tell a freed sprite from a new one at the same address.
    const std::shared_ptr<const Sprite>* spriteOwner = nullptr;
    int layer = 0;
    /// When false the quad lies in the plane given by `right` and `up` instead.
    bool faceCamera = true;
    Vector3 right{1, 0, 0};
    Vector3 up{0, 1, 0};
};

/// A polyline; its points are pointCount entries of RenderList::linePoints from firstPoint.
struct LineItem {
    int firstPoint = 0;
    int pointCount = 0;
    float startWidth = 0.05f;
    float endWidth = 0.05f;
    Color startColor = Color::white;
    Color endColor = Color::white;
    int layer = 0;
};

/// A text label in the world (price tags): centred on `position`, facing the camera or
/// lying in the plane of `right` and `up`. `text` points at the label's own string,
/// alive for the frame.
struct TextItem {
    Vector3 position;
    const std::string* text = nullptr;
    /// Height of a line in world units.
    float size = 0.25f;
    Color color = Color::white;
    int layer = 0;
    /// Left puts the text's start at `position`, Right its end.
    TextAlignH alignH = TextAlignH::Center;
    bool faceCamera = true;
    Vector3 right{1, 0, 0};
    Vector3 up{0, 1, 0};
};

struct RenderList {
    std::vector<MeshItem> meshes;
    std::vector<BillboardItem> billboards;
    std::vector<LineItem> lines;
    std::vector<Vector3> linePoints;
    std::vector<TextItem> texts;
    Vector3 lightDirection = Vector3(0.35f, -0.8f, 0.45f).normalized();
    // Indoors: a bright, warm fill so faces turned from the key light still show their colour.
    Color lightColor{0.62f, 0.6f, 0.55f, 1.0f};
    Color ambient{0.6f, 0.58f, 0.56f, 1.0f};
    /// World height of the floor: surfaces near it darken a little (contact shading).
    float groundHeight = 0.0f;

    void Clear() {
        meshes.clear();
        billboards.clear();
        lines.clear();
        linePoints.clear();
        texts.clear();
    }
};

}  // namespace engine

// Draws a RenderList through one camera: lit primitive meshes instanced by mesh and detail
// (one draw call per primitive kind in view), nearest first, outline hulls, then billboards,
// lines and world text blended on top.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/render/RenderList.h"
#include "engine/render/ShaderProgram.h"

namespace engine {

class FontAtlas;
class SpriteBatch;
class TextureCache;
struct RenderStats;

class SceneRenderer {
public:
    SceneRenderer();
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    /// Builds shaders and uploads the primitive meshes. False when a shader fails.
    bool Init(bool gles);

    /// Draws what `view` sees of `list` into its viewport. `batch`, `fonts` and
    /// `textures` serve the non-mesh items.
    void Draw(const CameraView& view, const RenderList& list, SpriteBatch& batch, FontAtlas* fonts,
              TextureCache& textures, RenderStats& stats);

    /// Round shapes small in view are drawn with their few-sided form (DetailFor); false
    /// draws every shape in full, for comparisons.
    bool useLowDetail = true;

    /// Radius of the primitive's bounding sphere before scaling.
    float BoundingRadius(PrimitiveMesh mesh) const;

private:
    struct GpuMesh;
    struct Instance {
        float model[16];
        float color[4];
    };
    void DrawMeshes(const CameraView& view, const RenderList& list, RenderStats& stats);
    void DrawInstances(std::size_t begin, std::size_t end, PrimitiveMesh mesh, MeshDetail detail,
                       RenderStats& stats);
    void DrawBillboards(const CameraView& view, const RenderList& list, SpriteBatch& batch,
                        TextureCache& textures);
    void DrawLines(const CameraView& view, const RenderList& list, SpriteBatch& batch);
    void DrawTexts(const CameraView& view, const RenderList& list, SpriteBatch& batch,
                   FontAtlas& fonts);

    /// A lit program and its uniforms, built on the shared light code.
    struct LitProgram {
        ShaderProgram program;
        int viewProj = -1, lightDir = -1, lightColor = -1, ambient = -1, lit = -1;
        bool Build(const char* name, bool gles, const char* vertexMain);
        void Use(const Matrix4x4& viewProjection, const RenderList& list) const;
    };

    LitProgram instanced_;
    std::vector<std::unique_ptr<GpuMesh>> meshes_;
    unsigned instanceBuffer_ = 0;
    std::size_t instanceCapacity_ = 0;
    // Per-frame scratch, kept so steady frames allocate nothing.
    std::vector<std::uint32_t> order_;
    std::vector<Instance> instances_;
    std::vector<std::uint32_t> transparent_;
    std::vector<float> depth_;
    std::vector<std::uint8_t> detail_;
};

}  // namespace engine

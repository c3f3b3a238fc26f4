// Draws a RenderList through one camera: the static batch's cells in view, the other lit
// primitive meshes instanced by mesh (one draw call per primitive kind in view), outline
// hulls, then billboards, lines and world text blended on top.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/render/RenderList.h"
#include "engine/render/ShaderProgram.h"
#include "engine/render/StaticBatch.h"
#include "engine/render/WallOcclusion.h"
#include "engine/render_model/Material.h"

namespace engine {

class FontAtlas;
class SpriteBatch;
class TextureCache;
struct RenderStats;

class SceneRenderer {
public:
    /// Pattern kinds with a program of their own (SurfacePattern's values).
    static constexpr std::size_t kPatternKinds = static_cast<std::size_t>(SurfacePattern::Metal) + 1;

    SceneRenderer();
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    /// Builds shaders and uploads the primitive meshes. False when a shader fails.
    bool Init(bool gles);

    /// Takes the frame's list once before its views are drawn: with mergeStillMeshes, meshes
    /// that have stayed still join the static batch. Without it every mesh is drawn instanced.
    void Prepare(const RenderList& list);

    /// Merges still meshes into the static batch's cells. Off: on the software rasteriser the
    /// cells cost more than they save (a visible cell draws all its members, in no depth
    /// order, and adds draws), so every mesh is instanced, culled and ordered on its own.
    bool mergeStillMeshes = false;

    /// Draws what `view` sees of `list` into its viewport. `batch`, `fonts` and
    /// `textures` serve the non-mesh items.
    void Draw(const CameraView& view, const RenderList& list, SpriteBatch& batch, FontAtlas* fonts,
              TextureCache& textures, RenderStats& stats);

    /// Whether list.meshes[i] is drawn by the static batch (the list last prepared).
    bool IsMerged(const RenderList& list, std::size_t i) const {
        return staticBatch_.IsMerged(list, i);
    }

    /// Radius of the primitive's bounding sphere before scaling.
    float BoundingRadius(PrimitiveMesh mesh) const;

    /// Round shapes small in view are drawn with their few-sided form (DetailFor); false
    /// draws every shape in full, for comparisons.
    bool useLowDetail = true;

    /// Meshes wholly behind a wall in view are left out (WallOcclusion); false draws them, for
    /// comparisons.
    bool cullHiddenByWalls = true;

private:
    struct GpuMesh;
    struct Instance {
        float model[16];
        float color[4];
    };
    /// A run-time mesh on the GPU, kept while its shape lives.
    struct CustomMesh {
        std::weak_ptr<const MeshShape> shape;
        std::unique_ptr<GpuMesh> gpu;
    };
    void DrawMeshes(const CameraView& view, const RenderList& list, RenderStats& stats);
    /// Drops from the frame's opaque and blended lists what the walls among them hide.
    void LeaveOutWhatWallsHide(const CameraView& view, const RenderList& list, RenderStats& stats);
    void DrawInstances(std::size_t begin, std::size_t end, const GpuMesh& mesh, RenderStats& stats);
    /// The primitive, or the item's run-time shape (uploaded on first sight).
    /// The GPU mesh of a primitive at `detail`, or of the item's run-time shape.
    const GpuMesh& MeshOf(const MeshItem& item, MeshDetail detail);
    std::unique_ptr<GpuMesh> Upload(const void* vertices, std::size_t vertexCount, std::size_t stride,
                                    std::size_t normalOffset, const std::uint16_t* indices,
                                    std::size_t indexCount);
    void DrawBillboards(const CameraView& view, const RenderList& list, SpriteBatch& batch,
                        TextureCache& textures);
    void DrawLines(const CameraView& view, const RenderList& list, SpriteBatch& batch);
    void DrawTexts(const CameraView& view, const RenderList& list, SpriteBatch& batch,
                   FontAtlas& fonts);

    /// A lit program for one pattern kind and its uniforms; all share the light code.
    struct LitProgram {
        ShaderProgram program;
        int viewProj = -1, lightDir = -1, lightColor = -1, ambient = -1, lit = -1, ground = -1;
        bool Build(const char* name, bool gles, const char* vertexMain, std::size_t pattern);
        void Use(const Matrix4x4& viewProjection, const RenderList& list) const;
    };

    std::array<LitProgram, kPatternKinds> instanced_;
    std::array<LitProgram, kPatternKinds> merged_;
    StaticBatch staticBatch_;
    std::vector<std::unique_ptr<GpuMesh>> meshes_;
    std::unordered_map<const MeshShape*, CustomMesh> customMeshes_;
    unsigned instanceBuffer_ = 0;
    std::size_t instanceCapacity_ = 0;
    // Per-frame scratch, kept so steady frames allocate nothing.
    std::vector<std::uint32_t> order_;
    std::vector<Instance> instances_;
    std::vector<std::uint32_t> transparent_;
    std::vector<float> depth_;
    std::vector<std::uint8_t> detail_;
    std::vector<int> keys_;
    std::vector<float> radius_;
    WallOcclusion occlusion_;
    std::vector<const StaticBatch::Cell*> cells_;
};

}  // namespace engine

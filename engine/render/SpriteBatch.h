// Collects textured, coloured triangles (UI, text, lines, billboards, particles) and
// draws them in as few calls as the texture changes allow. Buffers grow to the largest
// frame seen and are then reused, so steady frames allocate nothing.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/render/ShaderProgram.h"

namespace engine {

class GlTexture;
struct RenderStats;

/// A centred round shape in texture coordinates: a disc of radius `outer` less the disc of
/// radius `inner` (0: none). A quad drawn with one takes its alpha from the shape, not a texture.
struct RoundShape {
    float outer = 0.0f;
    float inner = 0.0f;
    bool operator==(const RoundShape&) const = default;
};

struct BatchVertex {
    Vector3 position;
    Vector2 uv;
    std::uint8_t rgba[4];
};

class SpriteBatch {
public:
    SpriteBatch() = default;
    ~SpriteBatch();
    SpriteBatch(const SpriteBatch&) = delete;
    SpriteBatch& operator=(const SpriteBatch&) = delete;

    bool Init(bool gles);
    /// Starts a run of drawing with this transform; `stats` counts the draw calls. With
    /// `flatOverlap` (a 2D pass, x/y in pixels, every triangle blended), geometry may be drawn
    /// earlier than it came, together with an earlier run of its texture, when it covers
    /// nothing drawn in between: only what overlaps keeps its order, so the picture stays the
    /// same with one draw per texture where icons alternate with their backgrounds.
    void Begin(const Matrix4x4& viewProjection, RenderStats* stats, bool flatOverlap = false);
    /// Later triangles sample this texture (nullptr: vertex colour only). With a `round`
    /// shape they are that shape instead, the texture only telling where it can show.
    void SetTexture(const GlTexture* texture, RoundShape round = {});
    /// One quad from four corners in order (bottom-left, bottom-right, top-right, top-left).
    void Quad(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d,
              const Vector2& uvMin, const Vector2& uvMax, const Color& color);
    void Triangle(const BatchVertex& a, const BatchVertex& b, const BatchVertex& c);
    /// Draws what was collected since the last flush.
    void Flush();
    void End() { Flush(); }

    static void PackColor(const Color& c, std::uint8_t out[4]);

    /// Draws every textured quad whole from its texture: no coverage cuts, no shapes drawn
    /// from their numbers. The plain way, for comparing pictures.
    bool plainSprites = false;

private:
    void PushQuad(const std::array<Vector3, 4>& corners, const Vector2& uvMin, const Vector2& uvMax,
                  const std::uint8_t rgba[4]);
    /// The quad cut down to where the texture's coverage grid says something shows.
    void CoveredQuad(const std::array<Vector3, 4>& corners, const Vector2& uvMin,
                     const Vector2& uvMax, const std::uint8_t rgba[4]);
    /// Cells [x0, x1] × [y0, y1] of a coverage grid (empty when x0 > x1).
    struct CellBox {
        int x0, y0, x1, y1;
    };
    CellBox LargestHiddenBox(const GlTexture& texture, const CellBox& within);

    /// One texture's draw of a flat-overlap pass.
    struct Run {
        const GlTexture* texture;
        RoundShape round;
        std::size_t vertexCount;
    };
    /// Vertices [first, first + count) of `vertices_` belong to `run`; the box is around them.
    struct Piece {
        std::size_t run, first, count;
        float minX, minY, maxX, maxY;
    };
    /// Files the vertices added since `first` (one quad or triangle) under a run.
    void AddPiece(std::size_t first);
    void FlushRuns();
    void Upload(const std::vector<BatchVertex>& vertices);
    void DrawRange(const GlTexture* texture, RoundShape round, std::size_t first, std::size_t count);

    /// Screen pixels a quad's hidden middle must cover before it is cut out: about what the
    /// six more triangles of the four pieces round it cost llvmpipe.
    static constexpr float kHoleWorthPixels = 1024.0f;

    bool flatOverlap_ = false;
    std::vector<int> heights_;
    std::vector<int> stack_;
    std::vector<Run> runs_;
    std::vector<Piece> pieces_;
    std::vector<BatchVertex> ordered_;
    ShaderProgram program_;
    ShaderProgram flat_;
    ShaderProgram roundProgram_;
    int roundViewProjLoc_ = -1;
    int roundRadiiLoc_ = -1;
    int viewProjLoc_ = -1;
    int flatViewProjLoc_ = -1;
    unsigned vao_ = 0;
    unsigned vbo_ = 0;
    std::size_t gpuCapacity_ = 0;
    std::vector<BatchVertex> vertices_;
    const GlTexture* texture_ = nullptr;
    RoundShape round_;
    RenderStats* stats_ = nullptr;
};

}  // namespace engine

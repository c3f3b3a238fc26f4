// The shaders for everything that is not a lit mesh: texture times vertex colour, and the
// vertex colour alone for untextured runs (panels, lines, particles). On a software
// rasteriser a texture fetch is most of a fragment's cost, so plain quads skip it.
#include "engine/render/SpriteBatch.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "engine/math/Mathf.h"
#include "engine/render/GlTexture.h"
#include "engine/render/RenderStats.h"

namespace engine {

namespace {

constexpr const char* kVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

// Alpha-zero fragments blend to nothing and quads never write depth, so neither program
// discards; leaving it out keeps the rasteriser's fast path.
constexpr const char* kFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTex;
layout(location = 0) out vec4 fragColor;
void main() {
    fragColor = texture(uTex, vUv) * vColor;
}
)";

constexpr const char* kFlatFragment = R"(
in vec2 vUv;
in vec4 vColor;
layout(location = 0) out vec4 fragColor;
void main() {
    fragColor = vColor;
}
)";

}  // namespace

SpriteBatch::~SpriteBatch() {
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (vao_) glDeleteVertexArrays(1, &vao_);
}

bool SpriteBatch::Init(bool gles) {
    if (!program_.Build("sprite", gles, kVertex, kFragment)) return false;
    if (!flat_.Build("sprite-flat", gles, kVertex, kFlatFragment)) return false;
    viewProjLoc_ = program_.Uniform("uViewProj");
    flatViewProjLoc_ = flat_.Uniform("uViewProj");
    program_.Use();
    glUniform1i(program_.Uniform("uTex"), 0);
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    const auto stride = static_cast<GLsizei>(sizeof(BatchVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(BatchVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(BatchVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<void*>(offsetof(BatchVertex, rgba)));
    glBindVertexArray(0);
    vertices_.reserve(6 * 1024);
    return true;
}

void SpriteBatch::PackColor(const Color& c, std::uint8_t out[4]) {
    out[0] = static_cast<std::uint8_t>(Mathf::Clamp01(c.r) * 255.0f + 0.5f);
    out[1] = static_cast<std::uint8_t>(Mathf::Clamp01(c.g) * 255.0f + 0.5f);
    out[2] = static_cast<std::uint8_t>(Mathf::Clamp01(c.b) * 255.0f + 0.5f);
    out[3] = static_cast<std::uint8_t>(Mathf::Clamp01(c.a) * 255.0f + 0.5f);
}

void SpriteBatch::Begin(const Matrix4x4& viewProjection, RenderStats* stats, bool flatOverlap) {
    vertices_.clear();
    runs_.clear();
    pieces_.clear();
    flatOverlap_ = flatOverlap;
    stats_ = stats;
    texture_ = nullptr;
    program_.Use();
    glUniformMatrix4fv(viewProjLoc_, 1, GL_FALSE, viewProjection.data());
    flat_.Use();
    glUniformMatrix4fv(flatViewProjLoc_, 1, GL_FALSE, viewProjection.data());
}

void SpriteBatch::SetTexture(const GlTexture* texture) {
    if (texture == texture_) return;
    if (!flatOverlap_) Flush();
    texture_ = texture;
}

void SpriteBatch::Quad(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d,
                       const Vector2& uvMin, const Vector2& uvMax, const Color& color) {
    std::uint8_t rgba[4];
    PackColor(color, rgba);
    const std::size_t first = vertices_.size();
    if (texture_ && texture_->coverColumns() > 0 && uvMin.x < uvMax.x && uvMin.y < uvMax.y) {
        CoveredQuad({a, b, c, d}, uvMin, uvMax, rgba);
    } else {
        PushQuad({a, b, c, d}, uvMin, uvMax, rgba);
    }
    if (flatOverlap_) AddPiece(first);
}

void SpriteBatch::AddPiece(std::size_t first) {
    const std::size_t count = vertices_.size() - first;
    if (count == 0) return;
    float minX = vertices_[first].position.x, maxX = minX;
    float minY = vertices_[first].position.y, maxY = minY;
    for (std::size_t i = first + 1; i < first + count; ++i) {
        const Vector3& p = vertices_[i].position;
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    // The latest run of this texture takes it unless a run after that one overlaps it
    // (touching counts: a shared edge may share a blended pixel).
    std::size_t target = runs_.size();
    for (std::size_t r = runs_.size(); r-- > 0;) {
        const Run& run = runs_[r];
        if (run.texture == texture_) {
            target = r;
            break;
        }
        if (run.minX <= maxX && minX <= run.maxX && run.minY <= maxY && minY <= run.maxY) break;
    }
    if (target == runs_.size()) runs_.push_back({texture_, minX, minY, maxX, maxY, 0});
    Run& run = runs_[target];
    run.minX = std::min(run.minX, minX);
    run.minY = std::min(run.minY, minY);
    run.maxX = std::max(run.maxX, maxX);
    run.maxY = std::max(run.maxY, maxY);
    run.vertexCount += count;
    pieces_.push_back({target, first, count});
}

void SpriteBatch::PushQuad(const std::array<Vector3, 4>& corners, const Vector2& uvMin,
                           const Vector2& uvMax, const std::uint8_t rgba[4]) {
    BatchVertex va{corners[0], {uvMin.x, uvMin.y}, {rgba[0], rgba[1], rgba[2], rgba[3]}};
    BatchVertex vb = va, vc = va, vd = va;
    vb.position = corners[1];
    vb.uv = {uvMax.x, uvMin.y};
    vc.position = corners[2];
    vc.uv = {uvMax.x, uvMax.y};
    vd.position = corners[3];
    vd.uv = {uvMin.x, uvMax.y};
    vertices_.insert(vertices_.end(), {va, vb, vc, va, vc, vd});
}

// Mostly transparent icons cost their whole square in texture reads and blending; only the
// runs of grid cells where something can show are drawn, each its own part of the quad with
// its part of the texture, so the picture stays the same.
void SpriteBatch::CoveredQuad(const std::array<Vector3, 4>& corners, const Vector2& uvMin,
                              const Vector2& uvMax, const std::uint8_t rgba[4]) {
    const GlTexture& t = *texture_;
    const float cellU = static_cast<float>(GlTexture::kCoverCell) / static_cast<float>(t.width());
    const float cellV = static_cast<float>(GlTexture::kCoverCell) / static_cast<float>(t.height());
    const int x0 = std::clamp(static_cast<int>(std::floor(uvMin.x / cellU)), 0, t.coverColumns() - 1);
    const int x1 = std::clamp(static_cast<int>(std::ceil(uvMax.x / cellU)) - 1, x0, t.coverColumns() - 1);
    const int y0 = std::clamp(static_cast<int>(std::floor(uvMin.y / cellV)), 0, t.coverRows() - 1);
    const int y1 = std::clamp(static_cast<int>(std::ceil(uvMax.y / cellV)) - 1, y0, t.coverRows() - 1);
    // The point of the quad at texture coordinates (u, v).
    const auto at = [&](float u, float v) {
        const float s = (u - uvMin.x) / (uvMax.x - uvMin.x);
        const float r = (v - uvMin.y) / (uvMax.y - uvMin.y);
        return corners[0] * ((1 - s) * (1 - r)) + corners[1] * (s * (1 - r)) + corners[2] * (s * r) +
               corners[3] * ((1 - s) * r);
    };
    for (int y = y0; y <= y1; ++y) {
        const float v0 = y == y0 ? uvMin.y : static_cast<float>(y) * cellV;
        const float v1 = y == y1 ? uvMax.y : static_cast<float>(y + 1) * cellV;
        for (int x = x0; x <= x1;) {
            if (!t.CellShows(x, y)) {
                ++x;
                continue;
            }
            const int start = x;
            while (x <= x1 && t.CellShows(x, y)) ++x;
            const float u0 = start == x0 ? uvMin.x : static_cast<float>(start) * cellU;
            const float u1 = x > x1 ? uvMax.x : static_cast<float>(x) * cellU;
            PushQuad({at(u0, v0), at(u1, v0), at(u1, v1), at(u0, v1)}, {u0, v0}, {u1, v1}, rgba);
        }
    }
}

void SpriteBatch::Triangle(const BatchVertex& a, const BatchVertex& b, const BatchVertex& c) {
    const std::size_t first = vertices_.size();
    vertices_.insert(vertices_.end(), {a, b, c});
    if (flatOverlap_) AddPiece(first);
}

void SpriteBatch::Flush() {
    if (vertices_.empty() || !program_.valid()) {
        vertices_.clear();
        runs_.clear();
        pieces_.clear();
        return;
    }
    if (flatOverlap_) {
        FlushRuns();
        return;
    }
    Upload(vertices_);
    DrawRange(texture_, 0, vertices_.size());
    glBindVertexArray(0);
    vertices_.clear();
}

// Each run's vertices together, runs in order and pieces in order within each: one upload,
// one draw per run.
void SpriteBatch::FlushRuns() {
    std::size_t offset = 0;
    for (Run& run : runs_) {
        const std::size_t count = run.vertexCount;
        run.vertexCount = offset;  // now where the run starts, advanced as pieces land
        offset += count;
    }
    ordered_.resize(offset);
    for (const Piece& piece : pieces_) {
        std::size_t& at = runs_[piece.run].vertexCount;
        std::copy_n(vertices_.begin() + static_cast<std::ptrdiff_t>(piece.first), piece.count,
                    ordered_.begin() + static_cast<std::ptrdiff_t>(at));
        at += piece.count;
    }
    Upload(ordered_);
    std::size_t first = 0;
    for (const Run& run : runs_) {
        DrawRange(run.texture, first, run.vertexCount - first);
        first = run.vertexCount;
    }
    glBindVertexArray(0);
    vertices_.clear();
    runs_.clear();
    pieces_.clear();
}

void SpriteBatch::Upload(const std::vector<BatchVertex>& vertices) {
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    const std::size_t bytes = vertices.size() * sizeof(BatchVertex);
    if (bytes > gpuCapacity_) {
        gpuCapacity_ = std::max(bytes, gpuCapacity_ * 2);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(gpuCapacity_), nullptr,
                     GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), vertices.data());
}

void SpriteBatch::DrawRange(const GlTexture* texture, std::size_t first, std::size_t count) {
    if (count == 0) return;
    if (texture) {
        program_.Use();
        texture->Bind(0);
    } else {
        flat_.Use();
    }
    glDrawArrays(GL_TRIANGLES, static_cast<GLint>(first), static_cast<GLsizei>(count));
    if (stats_) {
        ++stats_->drawCalls;
        stats_->triangles += static_cast<int>(count / 3);
    }
}

}  // namespace engine

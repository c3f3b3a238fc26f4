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

// A round shape's edge from its distance to the centre, smoothed over about a pixel: a few
// arithmetic instructions, where a texture read is most of a fragment's cost. A disc passes an
// inner radius below zero.
constexpr const char* kRoundFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform vec2 uRadii;
layout(location = 0) out vec4 fragColor;
void main() {
    float r = length(vUv - vec2(0.5));
    float pixel = max(fwidth(r), 1e-6);
    float alpha = clamp((uRadii.x - r) / pixel + 0.5, 0.0, 1.0) *
                  clamp((r - uRadii.y) / pixel + 0.5, 0.0, 1.0);
    fragColor = vec4(vColor.rgb, vColor.a * alpha);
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
    if (!roundProgram_.Build("sprite-round", gles, kVertex, kRoundFragment)) return false;
    roundViewProjLoc_ = roundProgram_.Uniform("uViewProj");
    roundRadiiLoc_ = roundProgram_.Uniform("uRadii");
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
    round_ = {};
    roundProgram_.Use();
    glUniformMatrix4fv(roundViewProjLoc_, 1, GL_FALSE, viewProjection.data());
    program_.Use();
    glUniformMatrix4fv(viewProjLoc_, 1, GL_FALSE, viewProjection.data());
    flat_.Use();
    glUniformMatrix4fv(flatViewProjLoc_, 1, GL_FALSE, viewProjection.data());
}

void SpriteBatch::SetTexture(const GlTexture* texture, RoundShape round) {
    if (plainSprites || !texture) round = {};
    if (texture == texture_ && round == round_) return;
    if (!flatOverlap_) Flush();
    texture_ = texture;
    round_ = round;
}

void SpriteBatch::Quad(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d,
                       const Vector2& uvMin, const Vector2& uvMax, const Color& color) {
    std::uint8_t rgba[4];
    PackColor(color, rgba);
    const std::size_t first = vertices_.size();
    if (!plainSprites && texture_ && texture_->coverColumns() > 0 && uvMin.x < uvMax.x &&
        uvMin.y < uvMax.y) {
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
    // Runs draw in order, so what this piece covers must be in runs up to the one it joins
    // (touching counts: a shared edge may share a blended pixel). The first run of this texture
    // from there on takes it. Pieces are compared one by one, not by their runs' boxes, which
    // grow across the screen and would keep the HUD's scattered icons apart.
    std::size_t earliest = 0;
    for (const Piece& p : pieces_) {
        if (p.run >= earliest && p.minX <= maxX && minX <= p.maxX && p.minY <= maxY && minY <= p.maxY) {
            earliest = p.run;
        }
    }
    std::size_t target = earliest;
    while (target < runs_.size() && !(runs_[target].texture == texture_ && runs_[target].round == round_)) {
        ++target;
    }
    if (target == runs_.size()) runs_.push_back({texture_, round_, 0});
    runs_[target].vertexCount += count;
    pieces_.push_back({target, first, count, minX, minY, maxX, maxY});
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

// Mostly transparent icons cost their whole square in texture reads and blending, but on the
// software rasteriser every extra triangle costs too (setup, binning, the partly covered blocks
// along its edges): thin strips round an icon cost more than the empty texels they skip. So a
// quad shrinks to the box of the grid cells where something can show, and only a hidden middle
// worth more than a few triangles (a ring's) is cut out, leaving four pieces round it. Each
// piece carries its part of the texture, so the picture stays the same.
void SpriteBatch::CoveredQuad(const std::array<Vector3, 4>& corners, const Vector2& uvMin,
                              const Vector2& uvMax, const std::uint8_t rgba[4]) {
    const GlTexture& t = *texture_;
    const float cellU = static_cast<float>(GlTexture::kCoverCell) / static_cast<float>(t.width());
    const float cellV = static_cast<float>(GlTexture::kCoverCell) / static_cast<float>(t.height());
    const int x0 = std::clamp(static_cast<int>(std::floor(uvMin.x / cellU)), 0, t.coverColumns() - 1);
    const int x1 = std::clamp(static_cast<int>(std::ceil(uvMax.x / cellU)) - 1, x0, t.coverColumns() - 1);
    const int y0 = std::clamp(static_cast<int>(std::floor(uvMin.y / cellV)), 0, t.coverRows() - 1);
    const int y1 = std::clamp(static_cast<int>(std::ceil(uvMax.y / cellV)) - 1, y0, t.coverRows() - 1);
    CellBox shown{x1 + 1, y1 + 1, x0 - 1, y0 - 1};
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            if (!t.CellShows(x, y)) continue;
            shown.x0 = std::min(shown.x0, x);
            shown.x1 = std::max(shown.x1, x);
            shown.y0 = std::min(shown.y0, y);
            shown.y1 = std::max(shown.y1, y);
        }
    }
    if (shown.x0 > shown.x1) return;  // nothing of it can show

    // Texture coordinates of cell edges, kept inside the quad's own part of the texture.
    const auto u = [&](int edge) { return std::clamp(static_cast<float>(edge) * cellU, uvMin.x, uvMax.x); };
    const auto v = [&](int edge) { return std::clamp(static_cast<float>(edge) * cellV, uvMin.y, uvMax.y); };
    // The point of the quad at texture coordinates (s, r).
    const auto at = [&](float su, float sv) {
        const float s = (su - uvMin.x) / (uvMax.x - uvMin.x);
        const float r = (sv - uvMin.y) / (uvMax.y - uvMin.y);
        return corners[0] * ((1 - s) * (1 - r)) + corners[1] * (s * (1 - r)) + corners[2] * (s * r) +
               corners[3] * ((1 - s) * r);
    };
    const auto piece = [&](int cx0, int cy0, int cx1, int cy1) {
        if (cx0 > cx1 || cy0 > cy1) return;
        const float u0 = u(cx0), u1 = u(cx1 + 1), v0 = v(cy0), v1 = v(cy1 + 1);
        PushQuad({at(u0, v0), at(u1, v0), at(u1, v1), at(u0, v1)}, {u0, v0}, {u1, v1}, rgba);
    };

    const CellBox hole = LargestHiddenBox(t, shown);
    if (hole.x0 <= hole.x1) {
        const Vector3 across = corners[1] - corners[0], up = corners[3] - corners[0];
        const float pixels = Vector3::Cross(across, up).magnitude();
        const float holePixels = pixels * (u(hole.x1 + 1) - u(hole.x0)) * (v(hole.y1 + 1) - v(hole.y0)) /
                                 ((uvMax.x - uvMin.x) * (uvMax.y - uvMin.y));
        if (holePixels >= kHoleWorthPixels) {
            piece(shown.x0, shown.y0, shown.x1, hole.y0 - 1);
            piece(shown.x0, hole.y1 + 1, shown.x1, shown.y1);
            piece(shown.x0, hole.y0, hole.x0 - 1, hole.y1);
            piece(hole.x1 + 1, hole.y0, shown.x1, hole.y1);
            return;
        }
    }
    piece(shown.x0, shown.y0, shown.x1, shown.y1);
}

// The largest box of hidden cells inside `within`, by the largest rectangle under the histogram
// of hidden cells stacked up to each row.
SpriteBatch::CellBox SpriteBatch::LargestHiddenBox(const GlTexture& t, const CellBox& within) {
    CellBox best{0, 0, -1, -1};
    int bestArea = 0;
    const int columns = within.x1 - within.x0 + 1;
    heights_.assign(static_cast<std::size_t>(columns) + 1, 0);  // and a zero past the end
    for (int y = within.y0; y <= within.y1; ++y) {
        for (int c = 0; c < columns; ++c) {
            heights_[static_cast<std::size_t>(c)] =
                t.CellShows(within.x0 + c, y) ? 0 : heights_[static_cast<std::size_t>(c)] + 1;
        }
        stack_.clear();
        for (int c = 0; c <= columns; ++c) {
            const int h = heights_[static_cast<std::size_t>(c)];
            while (!stack_.empty() && heights_[static_cast<std::size_t>(stack_.back())] >= h) {
                const int height = heights_[static_cast<std::size_t>(stack_.back())];
                stack_.pop_back();
                const int left = stack_.empty() ? 0 : stack_.back() + 1;
                if (height * (c - left) > bestArea) {
                    bestArea = height * (c - left);
                    best = {within.x0 + left, y - height + 1, within.x0 + c - 1, y};
                }
            }
            stack_.push_back(c);
        }
    }
    return best;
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
    DrawRange(texture_, round_, 0, vertices_.size());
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
        DrawRange(run.texture, run.round, first, run.vertexCount - first);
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

void SpriteBatch::DrawRange(const GlTexture* texture, RoundShape round, std::size_t first,
                            std::size_t count) {
    if (count == 0) return;
    if (round.outer > 0.0f) {
        roundProgram_.Use();
        glUniform2f(roundRadiiLoc_, round.outer, round.inner > 0.0f ? round.inner : -1.0f);
    } else if (texture) {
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

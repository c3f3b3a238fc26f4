// The shaders for everything that is not a lit mesh: texture times vertex colour, and the
// vertex colour alone for untextured runs (panels, lines, particles). On a software
// rasteriser a texture fetch is most of a fragment's cost, so plain quads skip it.
#include "engine/render/SpriteBatch.h"

#include <epoxy/gl.h>

#include <algorithm>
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

constexpr const char* kFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTex;
layout(location = 0) out vec4 fragColor;
void main() {
    fragColor = texture(uTex, vUv) * vColor;
    if (fragColor.a <= 0.002) discard;
}
)";

// Alpha-zero fragments blend to nothing and quads never write depth, so no discard is
// needed; leaving it out keeps the rasteriser's fast path.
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

void SpriteBatch::Begin(const Matrix4x4& viewProjection, RenderStats* stats) {
    vertices_.clear();
    stats_ = stats;
    texture_ = nullptr;
    program_.Use();
    glUniformMatrix4fv(viewProjLoc_, 1, GL_FALSE, viewProjection.data());
    flat_.Use();
    glUniformMatrix4fv(flatViewProjLoc_, 1, GL_FALSE, viewProjection.data());
}

void SpriteBatch::SetTexture(const GlTexture* texture) {
    if (texture == texture_) return;
    Flush();
    texture_ = texture;
}

void SpriteBatch::Quad(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d,
                       const Vector2& uvMin, const Vector2& uvMax, const Color& color) {
    BatchVertex va{a, {uvMin.x, uvMin.y}, {}};
    PackColor(color, va.rgba);
    BatchVertex vb = va, vc = va, vd = va;
    vb.position = b;
    vb.uv = {uvMax.x, uvMin.y};
    vc.position = c;
    vc.uv = {uvMax.x, uvMax.y};
    vd.position = d;
    vd.uv = {uvMin.x, uvMax.y};
    vertices_.insert(vertices_.end(), {va, vb, vc, va, vc, vd});
}

void SpriteBatch::Triangle(const BatchVertex& a, const BatchVertex& b, const BatchVertex& c) {
    vertices_.insert(vertices_.end(), {a, b, c});
}

void SpriteBatch::Flush() {
    if (vertices_.empty() || !program_.valid()) {
        vertices_.clear();
        return;
    }
    if (texture_) {
        program_.Use();
        texture_->Bind(0);
    } else {
        flat_.Use();
    }
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    const std::size_t bytes = vertices_.size() * sizeof(BatchVertex);
    if (bytes > gpuCapacity_) {
        gpuCapacity_ = std::max(bytes, gpuCapacity_ * 2);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(gpuCapacity_), nullptr,
                     GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), vertices_.data());
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size()));
    if (stats_) {
        ++stats_->drawCalls;
        stats_->triangles += static_cast<int>(vertices_.size() / 3);
    }
    glBindVertexArray(0);
    vertices_.clear();
}

}  // namespace engine

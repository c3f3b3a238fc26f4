// Mesh instancing, outline hulls and the world-space quads of sprites, lines and labels.
#include "engine/render/SceneRenderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>

#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/render/FontAtlas.h"
#include "engine/render/Frustum.h"
#include "engine/render/GlTexture.h"
#include "engine/render/RenderStats.h"
#include "engine/render/SpriteBatch.h"
#include "engine/render/TextureCache.h"
#include "engine/render_model/MeshRenderer.h"

namespace engine {

namespace {

constexpr int kDetails = static_cast<int>(MeshDetail::Count);

// Light is worked out per vertex: the fragment shader only writes the interpolated colour
// and, for patterned materials, a few instructions of pattern. On a software rasteriser each
// fragment's instructions and varyings are the frame's cost, and the built-in primitives' faces
// are flat (a cube's corners carry their face's normal), so per-vertex light looks the same on
// them as per-fragment light would. The light: a directional key, a sky-to-ground ambient (faces
// that look down are darker, so each face of a box reads apart) and a darkening of upright faces
// near the floor where things stand on it (contact shading).
//
// Every program is built once per pattern kind with PATTERN defined to its number: a software
// rasteriser runs every branch of a shader for every fragment, so one shader choosing the
// pattern per fragment would pay for all five of them everywhere.
constexpr const char* kLight = R"(
uniform mat4 uViewProj;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform float uLit;
uniform float uGround;
out vec4 vColor;
#if PATTERN != 0
out vec3 vWorld;
flat out int vPlane;
#endif
vec4 Light(vec4 color, vec3 normal, vec3 world) {
    vec3 n = normalize(normal);
    float diffuse = max(dot(n, -uLightDir), 0.0);
    float sky = 1.0 + 0.15 * n.y;
    float contact = mix(0.6, 1.0, clamp((world.y - uGround) / 0.5, 0.0, 1.0));
    float occlusion = mix(1.0, contact, 1.0 - clamp(n.y, 0.0, 1.0));
    vec3 lit = color.rgb * (uAmbient * sky + uLightColor * diffuse) * occlusion;
#if PATTERN != 0
    vWorld = world;
    // The pattern's plane: 0 on floors and ceilings, 1 on walls running along z, 2 along x.
    vec3 a = abs(n);
    vPlane = a.y > 0.5 ? 0 : (a.x > a.z ? 1 : 2);
#endif
    return vec4(mix(color.rgb, lit, uLit), color.a);
}
)";

// One instance per mesh: its model matrix and colour come per instance.
constexpr const char* kInstancedVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 3) in vec4 iModel0;
layout(location = 4) in vec4 iModel1;
layout(location = 5) in vec4 iModel2;
layout(location = 6) in vec4 iModel3;
layout(location = 7) in vec4 iColor;
void main() {
    mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
    // Inverse transpose of a rotation-and-scale matrix: each column over its squared length.
    vec3 c0 = iModel0.xyz, c1 = iModel1.xyz, c2 = iModel2.xyz;
    mat3 normalMatrix = mat3(c0 / max(dot(c0, c0), 1e-8), c1 / max(dot(c1, c1), 1e-8),
                             c2 / max(dot(c2, c2), 1e-8));
    vec4 world = model * vec4(aPos, 1.0);
    vColor = Light(iColor, normalMatrix * aNormal, world.xyz);
    gl_Position = uViewProj * world;
}
)";

// The static batch's vertices are already in the world, each with its mesh's colour.
constexpr const char* kMergedVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
void main() {
    vColor = Light(aColor, aNormal, aPos);
    gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

// Patterns come from the world position, so a wall's paper lines up across its boxes: planks
// with grain, tiles with grout, striped wallpaper, a carpet's weave, brushed metal. The
// rasteriser's sin() is a range reduction and a long polynomial per fragment, so grain and weave
// use Wave, a parabola per half period that stays within 6 % of a sine; a line's two soft edges
// are one smoothstep of the distance to the nearer edge.
constexpr const char* kLitFragment = R"(
in vec4 vColor;
layout(location = 0) out vec4 fragColor;
#if PATTERN != 0
in vec3 vWorld;
flat in int vPlane;
float Wave(float x) {
    float t = fract(x * 0.15915494) * 2.0 - 1.0;
    return 4.0 * t * (abs(t) - 1.0);
}
float Line(float x, float width) {
    float f = fract(x);
    return smoothstep(0.0, width, min(f, 1.0 - f));
}
float Pattern(vec2 uv) {
#if PATTERN == 1
    float plank = floor(uv.y * 5.0);
    float grain = Wave(uv.x * 9.0 + Wave(uv.y * 31.0 + plank * 1.7) * 2.0) * 0.5 + 0.5;
    return (0.86 + 0.08 * grain + 0.05 * fract(plank * 0.618)) * mix(0.72, 1.0, Line(uv.y * 5.0, 0.06));
#elif PATTERN == 2
    vec2 cell = floor(uv * 2.0);
    vec2 f = uv * 2.0 - cell;
    vec2 edge = min(f, 1.0 - f);
    float grout = smoothstep(0.0, 0.05, min(edge.x, edge.y));
    return mix(1.25, 0.92 + 0.08 * mod(cell.x + cell.y, 2.0), grout);
#elif PATTERN == 3
    float stripe = step(0.5, fract(uv.x * 3.0));
    vec2 d = fract(uv * 6.0) - 0.5;
    return (0.9 + 0.1 * stripe) * (1.0 - 0.08 * step(dot(d, d), 0.02) * (1.0 - stripe));
#elif PATTERN == 4
    return 0.9 + 0.06 * Wave(uv.x * 90.0) * Wave(uv.y * 90.0);
#else
    return 0.9 + 0.1 * fract(sin(floor(uv.y * 60.0) * 12.9898) * 43758.5);
#endif
}
#endif
void main() {
#if PATTERN != 0
    vec2 uv = vPlane == 0 ? vWorld.xz : vec2(vPlane == 1 ? vWorld.z : vWorld.x, vWorld.y);
    fragColor = vec4(vColor.rgb * Pattern(uv), vColor.a);
#else
    fragColor = vColor;
#endif
}
)";

// The program kind of a mesh's pattern; numbers past the known ones draw plain.
std::size_t PatternKind(std::uint8_t pattern) {
    return pattern < SceneRenderer::kPatternKinds ? pattern : 0;
}

// The opaque pass draws in three groups, each in runs as below. Walls first: they hide the rooms
// behind them, whose fragments then fail the depth test instead of being shaded and covered
// (on level 5 this took the shaded fragments from 1.5 to 1.2 a pixel). Floors and ceilings
// last: lying at the edges of a room's view, they hide next to nothing.
enum class DrawGroup : int { Walls, Rest, Slabs };
constexpr float kWallHeight = 2.0f;   // upright and at least this tall and wide
constexpr float kSlabHeight = 0.5f;   // flat: at most this thick, at least kWallHeight wide

// A box primitive's world extent along x, y and z; nothing for other shapes.
std::optional<Vector3> BoxExtent(const MeshItem& item) {
    if (item.mesh != PrimitiveMesh::Cube || (item.custom != nullptr && *item.custom)) {
        return std::nullopt;
    }
    const Matrix4x4& m = item.model;
    const auto extent = [&](int row) {
        return std::abs(m(row, 0)) + std::abs(m(row, 1)) + std::abs(m(row, 2));
    };
    return Vector3{extent(0), extent(1), extent(2)};
}

DrawGroup GroupOf(const MeshItem& item) {
    const std::optional<Vector3> extent = BoxExtent(item);
    if (!extent) return DrawGroup::Rest;
    const float width = std::max(extent->x, extent->z);
    if (width < kWallHeight) return DrawGroup::Rest;
    if (extent->y >= kWallHeight) return DrawGroup::Walls;
    return extent->y <= kSlabHeight ? DrawGroup::Slabs : DrawGroup::Rest;
}

// Upright boxes at least as big as a room door's panel hide what stands behind them: the walls,
// and the doors, which close off whole rooms.
constexpr float kOccluderWidth = 1.2f;

bool Occludes(const MeshItem& item) {
    const std::optional<Vector3> extent = BoxExtent(item);
    return extent && extent->y >= kWallHeight && std::max(extent->x, extent->z) >= kOccluderWidth;
}

float MaxScale(const Matrix4x4& m) {
    const Vector3 s = m.lossyScale();
    return std::max({std::abs(s.x), std::abs(s.y), std::abs(s.z)});
}

}  // namespace

struct SceneRenderer::GpuMesh {
    unsigned vao = 0, vbo = 0, ibo = 0;
    int indexCount = 0;
    float radius = 0.0f;
    ~GpuMesh() {
        if (ibo) glDeleteBuffers(1, &ibo);
        if (vbo) glDeleteBuffers(1, &vbo);
        if (vao) glDeleteVertexArrays(1, &vao);
    }
};

SceneRenderer::SceneRenderer() = default;

SceneRenderer::~SceneRenderer() {
    meshes_.clear();
    customMeshes_.clear();
    if (instanceBuffer_) glDeleteBuffers(1, &instanceBuffer_);
}

bool SceneRenderer::LitProgram::Build(const char* name, bool gles, const char* vertexMain,
                                      std::size_t pattern) {
    const std::string define = "#define PATTERN " + std::to_string(pattern) + "\n";
    const std::string vertex = define + kLight + vertexMain;
    if (!program.Build(name, gles, vertex, define + kLitFragment)) return false;
    viewProj = program.Uniform("uViewProj");
    lightDir = program.Uniform("uLightDir");
    lightColor = program.Uniform("uLightColor");
    ambient = program.Uniform("uAmbient");
    lit = program.Uniform("uLit");
    ground = program.Uniform("uGround");
    return true;
}

void SceneRenderer::LitProgram::Use(const Matrix4x4& viewProjection, const RenderList& list) const {
    program.Use();
    glUniformMatrix4fv(viewProj, 1, GL_FALSE, viewProjection.data());
    glUniform3f(lightDir, list.lightDirection.x, list.lightDirection.y, list.lightDirection.z);
    glUniform3f(lightColor, list.lightColor.r, list.lightColor.g, list.lightColor.b);
    glUniform3f(ambient, list.ambient.r, list.ambient.g, list.ambient.b);
    glUniform1f(ground, list.groundHeight);
}

std::unique_ptr<SceneRenderer::GpuMesh> SceneRenderer::Upload(const void* vertices,
                                                              std::size_t vertexCount,
                                                              std::size_t stride,
                                                              std::size_t normalOffset,
                                                              const std::uint16_t* indices,
                                                              std::size_t indexCount) {
    auto mesh = std::make_unique<GpuMesh>();
    mesh->indexCount = static_cast<int>(indexCount);
    glGenVertexArrays(1, &mesh->vao);
    glGenBuffers(1, &mesh->vbo);
    glGenBuffers(1, &mesh->ibo);
    glBindVertexArray(mesh->vao);
    glBindBuffer(GL_ARRAY_BUFFER, mesh->vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertexCount * stride), vertices,
                 GL_STATIC_DRAW);
    const auto glStride = static_cast<GLsizei>(stride);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, glStride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, glStride, reinterpret_cast<void*>(normalOffset));
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh->ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(indexCount * sizeof(std::uint16_t)), indices,
                 GL_STATIC_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    for (int a = 0; a < 5; ++a) {
        glEnableVertexAttribArray(static_cast<GLuint>(3 + a));
        glVertexAttribDivisor(static_cast<GLuint>(3 + a), 1);
    }
    glBindVertexArray(0);
    return mesh;
}

const SceneRenderer::GpuMesh& SceneRenderer::MeshOf(const MeshItem& item, MeshDetail detail) {
    if (item.custom == nullptr || !*item.custom) {
        return *meshes_[static_cast<std::size_t>(item.mesh) * kDetails + static_cast<std::size_t>(detail)];
    }
    const std::shared_ptr<const MeshShape>& shape = *item.custom;
    CustomMesh& entry = customMeshes_[shape.get()];
    // A new shape at a freed shape's address finds an expired entry and replaces it.
    if (!entry.gpu || entry.shape.lock() != shape) {
        entry.shape = shape;
        entry.gpu = Upload(shape->vertices.data(), shape->vertices.size(), sizeof(MeshShape::Vertex),
                           offsetof(MeshShape::Vertex, normal), shape->indices.data(),
                           shape->indices.size());
    }
    return *entry.gpu;
}

bool SceneRenderer::Init(bool gles) {
    for (std::size_t pattern = 0; pattern < kPatternKinds; ++pattern) {
        if (!instanced_[pattern].Build("lit", gles, kInstancedVertex, pattern) ||
            !merged_[pattern].Build("lit-merged", gles, kMergedVertex, pattern)) {
            return false;
        }
    }
    staticBatch_.Init();
    glGenBuffers(1, &instanceBuffer_);
    for (int i = 0; i < static_cast<int>(PrimitiveMesh::Count) * kDetails; ++i) {
        const MeshData data = MeshData::Build(static_cast<PrimitiveMesh>(i / kDetails),
                                              static_cast<MeshDetail>(i % kDetails));
        auto mesh = Upload(data.vertices.data(), data.vertices.size(), sizeof(MeshVertex),
                           offsetof(MeshVertex, normal), data.indices.data(), data.indices.size());
        mesh->radius = data.boundingRadius;
        meshes_.push_back(std::move(mesh));
    }
    order_.reserve(1024);
    instances_.reserve(1024);
    return true;
}

float SceneRenderer::BoundingRadius(PrimitiveMesh mesh) const {
    const auto i = static_cast<std::size_t>(mesh) * kDetails;
    return i < meshes_.size() ? meshes_[i]->radius : 1.0f;
}

void SceneRenderer::Draw(const CameraView& view, const RenderList& list, SpriteBatch& batch,
                         FontAtlas* fonts, TextureCache& textures, RenderStats& stats) {
    glViewport(view.x, view.y, view.width, view.height);
    glEnable(GL_SCISSOR_TEST);
    glScissor(view.x, view.y, view.width, view.height);
    glDepthMask(GL_TRUE);
    if (view.clearColor) {
        glClearColor(view.background.r, view.background.g, view.background.b, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else {
        glClear(GL_DEPTH_BUFFER_BIT);
    }
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    DrawMeshes(view, list, stats);

    // Quads: blended, depth-tested against the meshes but not writing depth, two-sided.
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    const Matrix4x4 viewProj = view.projection * view.view;
    batch.Begin(viewProj, &stats);
    DrawLines(view, list, batch);
    DrawBillboards(view, list, batch, textures);
    if (fonts) DrawTexts(view, list, batch, *fonts);
    batch.End();
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_SCISSOR_TEST);
}

void SceneRenderer::Prepare(const RenderList& list) {
    if (mergeStillMeshes) {
        staticBatch_.Update(list);
    } else if (staticBatch_.mergedCount() > 0) {
        staticBatch_.Update(RenderList{});  // switched off: every mesh leaves its cell
    }
}

void SceneRenderer::DrawMeshes(const CameraView& view, const RenderList& list, RenderStats& stats) {
    const Matrix4x4 viewProj = view.projection * view.view;
    const Frustum frustum = Frustum::FromViewProjection(viewProj);
    glEnable(GL_CULL_FACE);
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);
    glDisable(GL_BLEND);
    // The still level first, nearest cells first: the big occluders fill the depth buffer.
    staticBatch_.Visible(frustum, view.cullingMask, view.position, cells_);
    if (!cells_.empty()) {
        const LitProgram* program = nullptr;
        for (const StaticBatch::Cell* cell : cells_) {
            const LitProgram& wanted = merged_[PatternKind(cell->pattern)];
            if (program != &wanted) {
                program = &wanted;
                program->Use(viewProj, list);
            }
            glUniform1f(program->lit, cell->lit ? 1.0f : 0.0f);
            glBindVertexArray(cell->vao);
            glDrawElements(GL_TRIANGLES, cell->indexCount, GL_UNSIGNED_INT, nullptr);
            ++stats.drawCalls;
            stats.triangles += cell->indexCount / 3;
            stats.meshInstances += static_cast<int>(cell->members.size());
            stats.staticMeshes += static_cast<int>(cell->members.size());
        }
        glBindVertexArray(0);
    }

    order_.clear();
    transparent_.clear();
    detail_.resize(list.meshes.size());
    radius_.resize(list.meshes.size());
    std::size_t outlines = 0;
    for (std::size_t i = 0; i < list.meshes.size(); ++i) {
        const MeshItem& item = list.meshes[i];
        if (!view.cullingMask.Contains(item.layer) || staticBatch_.IsMerged(list, i)) continue;
        const float radius = BoundingRadius(item.mesh) * MaxScale(item.model) + item.outlineWidth;
        if (!frustum.SphereVisible(item.model.GetPosition(), radius)) continue;
        radius_[i] = radius;
        const float distance = (item.model.GetPosition() - view.position).magnitude();
        const bool simplify = useLowDetail && (item.custom == nullptr || !*item.custom);
        detail_[i] = static_cast<std::uint8_t>(simplify ? DetailFor(item.mesh, radius, distance)
                                                        : MeshDetail::Full);
        if (item.color.a < 0.999f) {
            transparent_.push_back(static_cast<std::uint32_t>(i));
        } else {
            order_.push_back(static_cast<std::uint32_t>(i));
        }
        if (item.outlineWidth > 0.0f) ++outlines;
    }
    if (cullHiddenByWalls) LeaveOutWhatWallsHide(view, list, stats);
    // Each drawn item's run key, worked out once: the sort below asks for it many times.
    keys_.resize(list.meshes.size());
    for (std::uint32_t i : order_) {
        const MeshItem& item = list.meshes[i];
        const auto group = static_cast<int>(GroupOf(item));
        const auto pattern = group * static_cast<int>(kPatternKinds) +
                             static_cast<int>(PatternKind(item.pattern));
        keys_[i] = ((pattern * static_cast<int>(PrimitiveMesh::Count) + static_cast<int>(item.mesh)) *
                        kDetails +
                    detail_[i]) *
                       2 +
                   (item.lit ? 1 : 0);
    }
    const auto key = [&](std::uint32_t i) { return keys_[i]; };
    // Runs share a group, a pattern, a mesh (a primitive or one run-time shape) and the lit
    // switch.
    const auto shapeOf = [&](std::uint32_t i) -> const void* {
        const MeshItem& item = list.meshes[i];
        return item.custom != nullptr ? item.custom->get() : nullptr;
    };
    const auto sameRun = [&](std::uint32_t a, std::uint32_t b) {
        return key(a) == key(b) && shapeOf(a) == shapeOf(b);
    };
    // Nearest first within each run: the depth test then rejects hidden fragments before
    // they are shaded, which is where a software rasteriser spends its time.
    depth_.resize(list.meshes.size());
    for (std::uint32_t i : order_) {
        depth_[i] = (list.meshes[i].model.GetPosition() - view.position).sqrMagnitude();
    }
    std::sort(order_.begin(), order_.end(), [&](std::uint32_t a, std::uint32_t b) {
        const int ka = key(a), kb = key(b);
        if (ka != kb) return ka < kb;
        const void* sa = shapeOf(a);
        const void* sb = shapeOf(b);
        if (sa != sb) return std::less<const void*>()(sa, sb);
        return depth_[a] != depth_[b] ? depth_[a] < depth_[b] : a < b;
    });
    std::sort(transparent_.begin(), transparent_.end(), [&](std::uint32_t a, std::uint32_t b) {
        const float da = (list.meshes[a].model.GetPosition() - view.position).sqrMagnitude();
        const float db = (list.meshes[b].model.GetPosition() - view.position).sqrMagnitude();
        return da > db;
    });

    // Instance data: opaque in batch order, then outline hulls, then transparent ones.
    instances_.clear();
    auto push = [&](const Matrix4x4& model, const Color& c) {
        Instance inst;
        std::copy(model.m, model.m + 16, inst.model);
        inst.color[0] = c.r;
        inst.color[1] = c.g;
        inst.color[2] = c.b;
        inst.color[3] = c.a;
        instances_.push_back(inst);
    };
    for (std::uint32_t i : order_) {
        push(list.meshes[i].model, list.meshes[i].color);
    }
    const std::size_t outlineBegin = instances_.size();
    if (outlines > 0) {
        for (std::size_t i = 0; i < list.meshes.size(); ++i) {
            const MeshItem& item = list.meshes[i];
            if (item.outlineWidth <= 0.0f || !view.cullingMask.Contains(item.layer)) continue;
            // A hull grown by the outline width on every axis, drawn inside out.
            Matrix4x4 hull = item.model;
            for (int col = 0; col < 3; ++col) {
                const Vector3 axis{hull(0, col), hull(1, col), hull(2, col)};
                const float len = axis.magnitude();
                if (len <= 1e-6f) continue;
                const float f = 1.0f + 2.0f * item.outlineWidth / len;
                for (int row = 0; row < 3; ++row) hull(row, col) *= f;
            }
            push(hull, item.outlineColor);
        }
    }
    const std::size_t transparentBegin = instances_.size();
    for (std::uint32_t i : transparent_) {
        push(list.meshes[i].model, list.meshes[i].color);
    }
    if (instances_.empty()) return;

    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    const std::size_t bytes = instances_.size() * sizeof(Instance);
    if (bytes > instanceCapacity_) {
        instanceCapacity_ = std::max(bytes, instanceCapacity_ * 2);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_), nullptr,
                     GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), instances_.data());

    const LitProgram* program = nullptr;
    const auto use = [&](std::uint8_t pattern) -> const LitProgram& {
        const LitProgram& wanted = instanced_[PatternKind(pattern)];
        if (program != &wanted) {
            program = &wanted;
            program->Use(viewProj, list);
        }
        return wanted;
    };

    // Opaque: one instanced call per (pattern, mesh, lit) run.
    std::size_t runStart = 0;
    for (std::size_t k = 1; k <= order_.size(); ++k) {
        if (k == order_.size() || !sameRun(order_[k], order_[runStart])) {
            const MeshItem& first = list.meshes[order_[runStart]];
            glUniform1f(use(first.pattern).lit, first.lit ? 1.0f : 0.0f);
            DrawInstances(runStart, k,
                          MeshOf(first, static_cast<MeshDetail>(detail_[order_[runStart]])), stats);
            runStart = k;
        }
    }
    if (outlines > 0) {
        glCullFace(GL_FRONT);
        glUniform1f(use(0).lit, 0.0f);
        std::size_t slot = outlineBegin;
        for (const MeshItem& item : list.meshes) {
            if (item.outlineWidth <= 0.0f || !view.cullingMask.Contains(item.layer)) continue;
            DrawInstances(slot, slot + 1, MeshOf(item, MeshDetail::Full), stats);
            ++slot;
        }
        glCullFace(GL_BACK);
    }
    if (!transparent_.empty()) {
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        for (std::size_t k = 0; k < transparent_.size(); ++k) {
            const MeshItem& item = list.meshes[transparent_[k]];
            glUniform1f(use(item.pattern).lit, item.lit ? 1.0f : 0.0f);
            DrawInstances(transparentBegin + k, transparentBegin + k + 1,
                          MeshOf(item, static_cast<MeshDetail>(detail_[transparent_[k]])), stats);
        }
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }
    glBindVertexArray(0);
}

void SceneRenderer::LeaveOutWhatWallsHide(const CameraView& view, const RenderList& list,
                                          RenderStats& stats) {
    occlusion_.Begin(view.position);
    for (std::uint32_t i : order_) {
        if (Occludes(list.meshes[i])) occlusion_.AddBox(list.meshes[i].model);
    }
    occlusion_.Finish();
    if (occlusion_.wallCount() == 0) return;
    const auto hidden = [&](std::uint32_t i) {
        const MeshItem& item = list.meshes[i];
        // A box's own corners, unless it has an outline hull around it.
        const bool box = BoxExtent(item).has_value() && item.outlineWidth <= 0.0f;
        if (!occlusion_.Hides(item.model.GetPosition(), radius_[i]) &&
            !(box && occlusion_.HidesBox(item.model))) {
            return false;
        }
        ++stats.hiddenByWalls;
        return true;
    };
    std::erase_if(order_, hidden);
    std::erase_if(transparent_, hidden);
}

void SceneRenderer::DrawInstances(std::size_t begin, std::size_t end, const GpuMesh& mesh,
                                  RenderStats& stats) {
    if (end <= begin) return;
    glBindVertexArray(mesh.vao);
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    const auto stride = static_cast<GLsizei>(sizeof(Instance));
    const std::size_t base = begin * sizeof(Instance);
    for (int a = 0; a < 4; ++a) {
        glVertexAttribPointer(static_cast<GLuint>(3 + a), 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(base + sizeof(float) * 4 * a));
    }
    glVertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(base + offsetof(Instance, color)));
    const auto count = static_cast<GLsizei>(end - begin);
    glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_SHORT, nullptr, count);
    ++stats.drawCalls;
    stats.meshInstances += count;
    stats.triangles += mesh.indexCount / 3 * count;
}

void SceneRenderer::DrawBillboards(const CameraView& view, const RenderList& list,
                                   SpriteBatch& batch, TextureCache& textures) {
    const Vector3 camRight = Vector3::Cross(view.up, view.forward).normalized();
    const Vector3 camUp = view.up;
    for (const BillboardItem& b : list.billboards) {
        if (!view.cullingMask.Contains(b.layer)) continue;
        Vector3 right = b.faceCamera ? camRight : b.right;
        Vector3 up = b.faceCamera ? camUp : b.up;
        if (b.rotation != 0.0f) {
            const float rad = b.rotation * Mathf::Deg2Rad;
            const float c = std::cos(rad), s = std::sin(rad);
            const Vector3 r2 = right * c + up * s;
            up = up * c - right * s;
            right = r2;
        }
        const Vector3 hx = right * (b.size.x * 0.5f);
        const Vector3 hy = up * (b.size.y * 0.5f);
        batch.SetTexture(b.spriteOwner ? textures.Get(*b.spriteOwner) : textures.Get(b.sprite));
        batch.Quad(b.position - hx - hy, b.position + hx - hy, b.position + hx + hy,
                   b.position - hx + hy, {0, 0}, {1, 1}, b.color);
    }
}

void SceneRenderer::DrawLines(const CameraView& view, const RenderList& list, SpriteBatch& batch) {
    batch.SetTexture(nullptr);
    for (const LineItem& line : list.lines) {
        if (!view.cullingMask.Contains(line.layer) || line.pointCount < 2) continue;
        const Vector3* pts = list.linePoints.data() + line.firstPoint;
        const float denom = static_cast<float>(line.pointCount - 1);
        for (int i = 0; i + 1 < line.pointCount; ++i) {
            const Vector3 a = pts[i], b = pts[i + 1];
            const Vector3 dir = b - a;
            // Widen across the segment, facing the camera.
            Vector3 side = Vector3::Cross(dir, a - view.position);
            if (side.sqrMagnitude() < 1e-12f) side = Vector3::Cross(dir, view.up);
            side = side.normalized();
            const float ta = static_cast<float>(i) / denom;
            const float tb = static_cast<float>(i + 1) / denom;
            const float wa = Mathf::Lerp(line.startWidth, line.endWidth, ta) * 0.5f;
            const float wb = Mathf::Lerp(line.startWidth, line.endWidth, tb) * 0.5f;
            BatchVertex v[4];
            v[0] = {a - side * wa, {0, 0}, {}};
            v[1] = {b - side * wb, {1, 0}, {}};
            v[2] = {b + side * wb, {1, 1}, {}};
            v[3] = {a + side * wa, {0, 1}, {}};
            const Color ca = Color::Lerp(line.startColor, line.endColor, ta);
            const Color cb = Color::Lerp(line.startColor, line.endColor, tb);
            SpriteBatch::PackColor(ca, v[0].rgba);
            SpriteBatch::PackColor(cb, v[1].rgba);
            SpriteBatch::PackColor(cb, v[2].rgba);
            SpriteBatch::PackColor(ca, v[3].rgba);
            batch.Triangle(v[0], v[1], v[2]);
            batch.Triangle(v[0], v[2], v[3]);
        }
    }
}

void SceneRenderer::DrawTexts(const CameraView& view, const RenderList& list, SpriteBatch& batch,
                              FontAtlas& fonts) {
    const Vector3 camRight = Vector3::Cross(view.up, view.forward).normalized();
    for (const TextItem& t : list.texts) {
        if (!view.cullingMask.Contains(t.layer) || !t.text || t.text->empty()) continue;
        const Vector3 right = t.faceCamera ? camRight : t.right;
        const Vector3 up = t.faceCamera ? view.up : t.up;
        const float width = fonts.Measure(*t.text, t.size);
        TextPlacement p;
        p.right = right;
        p.up = up;
        p.size = t.size;
        p.boxWidth = width;
        p.boxHeight = t.size;
        p.alignH = t.alignH;
        p.alignV = TextAlignV::Middle;
        const float before = t.alignH == TextAlignH::Left    ? 0.0f
                             : t.alignH == TextAlignH::Right ? width
                                                             : width * 0.5f;
        p.origin = t.position - right * before - up * (t.size * 0.5f);
        fonts.Draw(batch, *t.text, p, t.color);
    }
}

}  // namespace engine

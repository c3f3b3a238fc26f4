// Stillness bookkeeping, cell membership and the merge into world-space buffers.
#include "engine/render/StaticBatch.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <limits>

#include "engine/render/Frustum.h"
#include "engine/render/SpriteBatch.h"

namespace engine {

namespace {

int CellIndex(float coordinate) {
    return static_cast<int>(std::floor(coordinate / StaticBatch::kCellSize));
}

}  // namespace

StaticBatch::StaticBatch() = default;

// Clear deletes GL objects, so the context that made them has to be current here if any cell was
// ever built.
StaticBatch::~StaticBatch() { Clear(); }

// Fills one slot per enumerator below Count, in enum order, because Rebuild indexes shapes_
// directly by an item's mesh value.
void StaticBatch::Init() {
    for (std::size_t i = 0; i < shapes_.size(); ++i) {
        shapes_[i] = MeshData::Build(static_cast<PrimitiveMesh>(i));
    }
}

// Cells and entries go together, since entries hold raw pointers into the cells. The shapes stay,
// so Update can fill the batch again without another Init.
void StaticBatch::Clear() {
    for (auto& cell : cells_) {
        if (cell->ibo) glDeleteBuffers(1, &cell->ibo);
        if (cell->vbo) glDeleteBuffers(1, &cell->vbo);
        if (cell->vao) glDeleteVertexArrays(1, &cell->vao);
    }
    cells_.clear();
    entries_.clear();
    merged_.clear();
    // With no list remembered, IsMerged answers false until the next Update.
    updated_ = nullptr;
    mergedCount_ = 0;
}

// Compares exactly, the matrix byte by byte, so even a tiny drift counts as movement. That errs on
// the cheap side: the mesh just stays instanced longer.
bool StaticBatch::SameLook(const MeshItem& a, const MeshItem& b) {
    return a.mesh == b.mesh && a.layer == b.layer && a.lit == b.lit &&
           a.outlineWidth == b.outlineWidth && a.color.r == b.color.r &&
           a.color.g == b.color.g && a.color.b == b.color.b && a.color.a == b.color.a &&
           a.pattern == b.pattern && a.custom == b.custom && std::memcmp(a.model.m, b.model.m, sizeof(a.model.m)) == 0;
}

// Apart from the key, every field tested here is also compared by SameLook. A merged mesh
// therefore cannot become unmergeable without first leaving its cell.
bool StaticBatch::Mergeable(const MeshItem& item) {
    // Blended meshes are sorted back to front each frame and outlines are drawn per mesh.
    // Run-time shapes (a model's extrusions) are few and stay instanced.
    return item.key != 0 && item.color.a >= 0.999f && item.outlineWidth <= 0.0f &&
           item.mesh != PrimitiveMesh::Count && item.custom == nullptr;
}

// Works in three steps: match the list against the entries, drop entries that were not seen, then
// rebuild. Rebuilding comes last so that a cell touched by many joins and leaves is rebuilt once,
// from settled members.
void StaticBatch::Update(const RenderList& list) {
    ++frame_;
    updated_ = &list;
    // Starts every item as not merged, so those skipped below are left to instanced drawing.
    merged_.assign(list.meshes.size(), 0);
    for (std::size_t i = 0; i < list.meshes.size(); ++i) {
        const MeshItem& item = list.meshes[i];
        if (item.key == 0) continue;
        auto [it, added] = entries_.try_emplace(item.key);
        Entry& entry = it->second;
        // Only the first item with a key is tracked in a frame. Otherwise two different items
        // sharing it would overwrite each other's look and keep resetting the count.
        if (!added && entry.seenFrame == frame_) continue;  // one key drawn twice: instanced
        entry.seenFrame = frame_;
        // A new or changed mesh starts again at 0. First seen in frame 1 and unchanged after that,
        // it reaches 30 in frame 31 and joins a cell in that same frame.
        if (added || !SameLook(entry.item, item)) {
            if (entry.cell) Leave(item.key, entry);
            entry.item = item;
            entry.still = 0;
        } else if (entry.still < kStillFrames) {
            ++entry.still;
        }
        // The count stops at kStillFrames, so a still mesh that is not mergeable is simply tested
        // again each frame.
        if (!entry.cell && entry.still >= kStillFrames && Mergeable(item)) Join(item.key, entry);
        merged_[i] = entry.cell ? 1 : 0;
    }
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->second.seenFrame == frame_) {
            ++it;
            continue;
        }
        // The key must leave its cell before the entry is erased: Rebuild looks members up with
        // at(), which throws for a missing key.
        if (it->second.cell) Leave(it->first, it->second);
        it = entries_.erase(it);
    }
    for (auto& cell : cells_) {
        if (cell->dirty) Rebuild(*cell);
    }
}

// A mesh belongs wholly to the cell of its position, even if it reaches into neighbours: position
// x = 9, z = -1 gives cell (1, -1). Culling still holds because the cell's box is measured from
// the real vertices. Cells that lose all members stay in the list and are found again here.
StaticBatch::Cell& StaticBatch::CellFor(const MeshItem& item) {
    const Vector3 p = item.model.GetPosition();
    const int cx = CellIndex(p.x), cz = CellIndex(p.z);
    for (auto& cell : cells_) {
        if (cell->cellX == cx && cell->cellZ == cz && cell->layer == item.layer &&
            cell->lit == item.lit && cell->pattern == item.pattern) {
            return *cell;
        }
    }
    auto cell = std::make_unique<Cell>();
    cell->cellX = cx;
    cell->cellZ = cz;
    cell->layer = item.layer;
    cell->lit = item.lit;
    cell->pattern = item.pattern;
    // Growing the vector moves only the unique_ptrs, so the Cell pointers kept in entries stay
    // valid.
    cells_.push_back(std::move(cell));
    return *cells_.back();
}

void StaticBatch::Join(std::uint64_t key, Entry& entry) {
    Cell& cell = CellFor(entry.item);
    cell.members.push_back(key);
    cell.dirty = true;
    entry.cell = &cell;
    ++mergedCount_;
}

// Needs entry.cell to be set. The last member takes the freed place, which avoids shifting the
// rest; member order only affects the order of triangles in the buffer.
void StaticBatch::Leave(std::uint64_t key, Entry& entry) {
    Cell& cell = *entry.cell;
    const auto it = std::find(cell.members.begin(), cell.members.end(), key);
    if (it != cell.members.end()) {
        *it = cell.members.back();
        cell.members.pop_back();
    }
    cell.dirty = true;
    entry.cell = nullptr;
    --mergedCount_;
}

// Rewrites the whole cell from its members' stored items, transforming vertices on the CPU so that
// drawing needs no matrix per mesh.
void StaticBatch::Rebuild(Cell& cell) {
    cell.dirty = false;
    vertices_.clear();
    indices_.clear();
    constexpr float kBig = std::numeric_limits<float>::max();
    // The box starts inside out, so the first vertex sets both corners.
    cell.lo = {kBig, kBig, kBig};
    cell.hi = {-kBig, -kBig, -kBig};
    for (std::uint64_t key : cell.members) {
        const MeshItem& item = entries_.at(key).item;
        const MeshData& shape = shapes_[static_cast<std::size_t>(item.mesh)];
        const Matrix4x4& m = item.model;
        // Normals go through the inverse transpose of the rotation and scale: each column
        // over its squared length, as the instanced shader does it.
        Vector3 columns[3];
        // A column (2, 0, 0), scale 2 along x, becomes (0.5, 0, 0). The lower bound avoids a
        // division by zero when an axis is scaled to nothing.
        for (int c = 0; c < 3; ++c) {
            const Vector3 axis{m(0, c), m(1, c), m(2, c)};
            columns[c] = axis / std::max(axis.sqrMagnitude(), 1e-8f);
        }
        std::uint8_t rgba[4];
        SpriteBatch::PackColor(item.color, rgba);
        // Shape indices count from 0 within their mesh, so they are shifted by the vertices
        // already there: after a 24-vertex mesh, index 3 becomes 27. The sums are 32-bit because a
        // cell can outgrow 16-bit indices.
        const auto base = static_cast<std::uint32_t>(vertices_.size());
        for (const MeshVertex& v : shape.vertices) {
            Vertex out;
            out.position = m.MultiplyPoint3x4(v.position);
            out.normal = (columns[0] * v.normal.x + columns[1] * v.normal.y +
                          columns[2] * v.normal.z)
                             .normalized();
            std::copy(rgba, rgba + 4, out.rgba);
            cell.lo = Vector3::Min(cell.lo, out.position);
            cell.hi = Vector3::Max(cell.hi, out.position);
            vertices_.push_back(out);
        }
        for (std::uint16_t index : shape.indices) indices_.push_back(base + index);
    }
    // Set before the early return, so an emptied cell gets 0 and Visible skips it, while its
    // buffers wait for new members.
    cell.indexCount = static_cast<int>(indices_.size());
    if (indices_.empty()) return;
    // The vertex array remembers the attribute layout and the index buffer, so both are set up
    // once. It does not remember the GL_ARRAY_BUFFER binding, which is why the vertex buffer is
    // bound again below in either case.
    if (!cell.vao) {
        glGenVertexArrays(1, &cell.vao);
        glGenBuffers(1, &cell.vbo);
        glGenBuffers(1, &cell.ibo);
        glBindVertexArray(cell.vao);
        glBindBuffer(GL_ARRAY_BUFFER, cell.vbo);
        const auto stride = static_cast<GLsizei>(sizeof(Vertex));
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offsetof(Vertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offsetof(Vertex, normal)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                              reinterpret_cast<void*>(offsetof(Vertex, rgba)));
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, cell.ibo);
    } else {
        glBindVertexArray(cell.vao);
    }
    const std::size_t vertexBytes = vertices_.size() * sizeof(Vertex);
    const std::size_t indexBytes = indices_.size() * sizeof(std::uint32_t);
    glBindBuffer(GL_ARRAY_BUFFER, cell.vbo);
    // Storage only grows. A smaller cell overwrites the front of the buffer, and indexCount keeps
    // draws away from the old data behind it.
    if (vertexBytes > cell.vertexCapacity) {
        cell.vertexCapacity = vertexBytes;
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertexBytes), vertices_.data(),
                     GL_STATIC_DRAW);
    } else {
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vertexBytes),
                        vertices_.data());
    }
    if (indexBytes > cell.indexCapacity) {
        cell.indexCapacity = indexBytes;
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indexBytes),
                     indices_.data(), GL_STATIC_DRAW);
    } else {
        glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(indexBytes),
                        indices_.data());
    }
    // Unbound so that a later index buffer binding elsewhere does not replace the one stored in
    // this cell's vertex array.
    glBindVertexArray(0);
}

// Replaces the contents of `out`; the pointers hold until Clear. Although const, it writes the
// shared sorted_ scratch, so calls on one batch must not overlap.
void StaticBatch::Visible(const Frustum& frustum, LayerMask mask, const Vector3& eye,
                          std::vector<const Cell*>& out) const {
    sorted_.clear();
    for (const auto& cell : cells_) {
        if (cell->indexCount == 0 || !mask.Contains(cell->layer)) continue;
        if (!frustum.BoxVisible(cell->lo, cell->hi)) continue;
        // Distance to the nearest point of the cell's box: the near cells hide the far ones.
        const Vector3 nearest = Vector3::Max(cell->lo, Vector3::Min(eye, cell->hi));
        // Squared distance sorts the same as distance without a root. An eye inside the box gets 0
        // and puts that cell first.
        sorted_.emplace_back((nearest - eye).sqrMagnitude(), cell.get());
    }
    std::sort(sorted_.begin(), sorted_.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    out.clear();
    for (const auto& entry : sorted_) out.push_back(entry.second);
}

}  // namespace engine

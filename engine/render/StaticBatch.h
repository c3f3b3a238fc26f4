// Meshes that have stayed still, merged into world-space vertex buffers: one buffer per grid
// cell, layer, lighting and pattern. The level's walls, floors and furniture then cost one draw per
// cell in view, and nothing of them is sent to the GPU per frame. A mesh that moves, changes
// its look, gets an outline or goes away leaves its cell, which is rebuilt without it; the
// mesh is drawn instanced until it has been still for kStillFrames frames again.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/render/MeshData.h"
#include "engine/render/RenderList.h"

namespace engine {

struct Frustum;

class StaticBatch {
public:
    /// Frames a mesh must keep its look before it is merged: moving things (enemies, doors
    /// swinging) stay instanced instead of rebuilding a cell every frame.
    static constexpr int kStillFrames = 30;
    /// Side of a grid cell in world units (x and z): the unit of culling and of rebuilds.
    static constexpr float kCellSize = 8.0f;

    /// One drawable cell: a layer, a lighting mode, a pattern and the merged triangles of its
    /// meshes.
    struct Cell {
        int cellX = 0, cellZ = 0, layer = 0;
        bool lit = true;
        std::uint8_t pattern = 0;
        std::vector<std::uint64_t> members;
        Vector3 lo, hi;
        unsigned vao = 0, vbo = 0, ibo = 0;
        std::size_t vertexCapacity = 0, indexCapacity = 0;
        int indexCount = 0;
        bool dirty = false;
    };

    StaticBatch();
    ~StaticBatch();
    StaticBatch(const StaticBatch&) = delete;
    StaticBatch& operator=(const StaticBatch&) = delete;

    /// Needs a current GL context: keeps the primitives' vertices for merging.
    void Init();
    /// Takes this frame's list, once per frame before any view draws it: counts stillness,
    /// moves meshes into and out of cells and rebuilds the cells that changed.
    void Update(const RenderList& list);
    /// Whether list.meshes[i] of the list last given to Update is drawn by a cell.
    bool IsMerged(const RenderList& list, std::size_t i) const {
        return &list == updated_ && i < merged_.size() && merged_[i] != 0;
    }
    /// The cells with triangles that `mask` and `frustum` let through, nearest first.
    void Visible(const Frustum& frustum, LayerMask mask, const Vector3& eye,
                 std::vector<const Cell*>& out) const;
    /// Forgets every cell (a new GL context, or a test starting over).
    void Clear();

    std::size_t mergedCount() const { return mergedCount_; }

private:
    struct Entry {
        MeshItem item;
        int still = 0;
        std::uint64_t seenFrame = 0;
        Cell* cell = nullptr;
    };
    struct Vertex {
        Vector3 position;
        Vector3 normal;
        std::uint8_t rgba[4];
    };

    static bool SameLook(const MeshItem& a, const MeshItem& b);
    static bool Mergeable(const MeshItem& item);
    Cell& CellFor(const MeshItem& item);
    void Join(std::uint64_t key, Entry& entry);
    void Leave(std::uint64_t key, Entry& entry);
    void Rebuild(Cell& cell);

    std::array<MeshData, static_cast<std::size_t>(PrimitiveMesh::Count)> shapes_;
    std::unordered_map<std::uint64_t, Entry> entries_;
    std::vector<std::unique_ptr<Cell>> cells_;
    std::vector<std::uint8_t> merged_;
    const RenderList* updated_ = nullptr;
    std::uint64_t frame_ = 0;
    std::size_t mergedCount_ = 0;
    // Rebuild scratch, kept so later rebuilds reuse it.
    std::vector<Vertex> vertices_;
    std::vector<std::uint32_t> indices_;
    mutable std::vector<std::pair<float, const Cell*>> sorted_;
};

}  // namespace engine

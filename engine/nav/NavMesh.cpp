// Navmesh bake (Recast) and queries (Detour), plus the system that moves agents each frame.
#include "engine/nav/NavMesh.h"

#include "engine/objects/EngineLoop.h"
#include "engine/objects/GameObject.h"
#include "engine/system/Log.h"
#include "engine/objects/SceneManager.h"
#include "engine/objects/Time.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/nav/internal/NavWorld.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsDebugDraw.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine {
namespace {

// Turns the level's colliders into a navigation mesh with Recast, loads it into Detour and answers
// queries on it. State lives in one NavSystem, reached through System(): the mesh, its query
// object, a version number and the agents ticked each frame. A bake gathers triangles into a
// Geometry, voxelises them, builds polygons, and installs the mesh and query only once both are
// ready; a failed bake leaves neither. Path and position lookups return false while there is no
// query. They share the query object and scratch buffers, so calls must not overlap between
// threads.
constexpr int kMaxPathPolys = 256;
constexpr int kMaxCorners = NavMesh::kMaxPathCorners;
// Half sizes of the box in which CalculatePath looks for a polygon near each end: 1 unit to either
// side on x and z, 2 units up and down.
constexpr float kQueryExtents[3] = {1.0f, 2.0f, 1.0f};
constexpr unsigned short kWalkableFlag = 1;  // Detour's default filter needs a non-zero flag

// Detour objects come from Detour's own allocator, so they must go back through its free functions
// rather than delete. The overloads let one deleter serve both types.
struct DetourDeleter {
    void operator()(dtNavMesh* m) const { dtFreeNavMesh(m); }
    void operator()(dtNavMeshQuery* q) const { dtFreeNavMeshQuery(q); }
};

class NavSystem final : public EngineSystem {
public:
    // Declared before query so that destruction, which runs in reverse order, frees the query
    // first; the query keeps a raw pointer to this mesh.
    std::unique_ptr<dtNavMesh, DetourDeleter> mesh;
    std::unique_ptr<dtNavMeshQuery, DetourDeleter> query;
    dtQueryFilter filter;
    // Goes up whenever the mesh is dropped or replaced, so a remembered number shows whether a
    // result is stale. A successful bake adds 2, once for dropping the old mesh and once for
    // installing the new one; a failed bake adds 1.
    std::uint32_t version = 1;
    // Not owned. An agent has to be unregistered before it is destroyed, or PostUpdate would call
    // through a dangling pointer.
    std::vector<NavMeshAgent*> agents;
    // Scratch for queries, kept so paths allocate nothing.
    dtPolyRef polys[kMaxPathPolys];
    // Three floats, x, y and z, for each corner.
    float straight[kMaxCorners * 3];

    NavSystem() {
        // A polygon passes when it shares at least one bit with the include flags, so any flagged
        // polygon is accepted and one with flags of 0 is refused.
        filter.setIncludeFlags(0xFFFF);
        filter.setExcludeFlags(0);
    }
    SystemOrder Order() const override { return SystemOrder::Nav; }
    void PostUpdate() override {
        const float dt = Time::deltaTime();
        // Agents may be disabled by what another agent's move triggers: index, re-read size.
        for (std::size_t i = 0; i < agents.size(); ++i) agents[i]->Tick(dt);
    }
    // The query goes before the mesh it points to. The version is raised rather than set back to
    // 1, so a number remembered from before the reset does not match the new state.
    void Reset() override {
        query.reset();
        mesh.reset();
        agents.clear();
        ++version;
    }
};

// The system is built and registered with the engine loop on the first call, so nothing is ticked
// until some navigation function has been used. It is static because the loop is given its
// address.
NavSystem& System() {
    static NavSystem system;
    static bool registered = false;
    if (!registered) {
        EngineLoop::AddSystem(&system);
        registered = true;
    }
    return system;
}

// --- Gathering level triangles -----------------------------------------------------------

struct Geometry {
    // Flat x, y, z triples, the layout Recast reads; tris holds three vertex indices for each
    // triangle.
    std::vector<float> verts;
    std::vector<int> tris;

    int AddVertex(const Vector3& v) {
        verts.push_back(v.x);
        verts.push_back(v.y);
        verts.push_back(v.z);
        // The index of the vertex just added: with 9 floats stored, 9 / 3 - 1 is 2.
        return static_cast<int>(verts.size() / 3 - 1);
    }
    Vector3 Vertex(int i) const {
        const auto k = static_cast<std::size_t>(i) * 3;
        return Vector3(verts[k], verts[k + 1], verts[k + 2]);
    }
    // Recast takes a triangle's normal as (b - a) × (c - a) in a right-handed sense;
    // order the corners so that normal points along `outward`.
    void AddTriangle(int a, int b, int c, const Vector3& outward) {
        const Vector3 e0 = Vertex(b) - Vertex(a), e1 = Vertex(c) - Vertex(a);
        const Vector3 n(e0.y * e1.z - e0.z * e1.y, e0.z * e1.x - e0.x * e1.z,
                        e0.x * e1.y - e0.y * e1.x);
        // Swapping two corners flips the normal. For a = (0,0,0), b = (1,0,0), c = (0,0,1) the
        // normal is (0,-1,0); with `outward` up the dot product is -1, so b and c trade places. A
        // triangle with no area gives 0 and keeps its order.
        if (Vector3::Dot(n, outward) < 0) std::swap(b, c);
        tris.push_back(a);
        tris.push_back(b);
        tris.push_back(c);
    }
};

// An oriented box given by its local centre and half size under `t`.
void AddBox(Geometry& g, const Transform& t, const Vector3& center, const Vector3& half) {
    int idx[8];
    // The bits of i choose the side on each axis, bit 0 for x, bit 1 for y and bit 2 for z: corner
    // 5 is +x, -y, +z. The face table below relies on this numbering.
    for (int i = 0; i < 8; ++i) {
        const Vector3 corner(i & 1 ? half.x : -half.x, i & 2 ? half.y : -half.y,
                             i & 4 ? half.z : -half.z);
        idx[i] = g.AddVertex(t.TransformPoint(center + corner));
    }
    const Vector3 mid = t.TransformPoint(center);
    // Faces as corner bit patterns: fixed axis bit and its value.
    static const int faces[6][4] = {{0, 2, 6, 4}, {1, 3, 7, 5}, {0, 1, 5, 4},
                                    {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 5, 7, 6}};
    for (const auto& f : faces) {
        const Vector3 faceMid = (g.Vertex(idx[f[0]]) + g.Vertex(idx[f[1]]) + g.Vertex(idx[f[2]]) +
                                 g.Vertex(idx[f[3]])) *
                                0.25f;
        // The direction from the box centre to the face centre points outward even when the
        // transform mirrors the box, which a fixed winding would not survive.
        const Vector3 out = faceMid - mid;
        // The two triangles split the face along the diagonal from its first to its third corner.
        // This needs each table row to go round the face, so neighbouring entries differ in one
        // bit, as in 0, 2, 6, 4.
        g.AddTriangle(idx[f[0]], idx[f[1]], idx[f[2]], out);
        g.AddTriangle(idx[f[0]], idx[f[2]], idx[f[3]], out);
    }
}

// Builds 7 rows of 10 vertices from the top pole to the bottom one, joined by 120 triangles. Each
// pole is a whole row at practically one point, so one triangle of each pair there collapses to no
// area.
void AddSphere(Geometry& g, const Vector3& center, float r) {
    constexpr int kRings = 6, kSegments = 10;
    const int first = static_cast<int>(g.verts.size() / 3);
    for (int i = 0; i <= kRings; ++i) {
        const float phi = Mathf::PI * static_cast<float>(i) / kRings;
        for (int j = 0; j < kSegments; ++j) {
            const float theta = 2 * Mathf::PI * static_cast<float>(j) / kSegments;
            g.AddVertex(center + Vector3(std::sin(phi) * std::cos(theta), std::cos(phi),
                                         std::sin(phi) * std::sin(theta)) *
                                     r);
        }
    }
    for (int i = 0; i < kRings; ++i) {
        for (int j = 0; j < kSegments; ++j) {
            // The modulo closes the ring: for i = 1 and j = 9, a is first + 19 and b wraps to
            // first + 10, with c and d one row further on.
            const int a = first + i * kSegments + j,
                      b = first + i * kSegments + (j + 1) % kSegments;
            const int c = a + kSegments, d = b + kSegments;
            g.AddTriangle(a, b, d, g.Vertex(a) - center);
            g.AddTriangle(a, d, c, g.Vertex(a) - center);
        }
    }
}

void AddMesh(Geometry& g, const Transform& t, const CollisionMesh& mesh) {
    // The mesh's indices count from 0, but other shapes may already be in the list, so each index
    // is shifted by the number of vertices present beforehand.
    const int first = static_cast<int>(g.verts.size() / 3);
    const int count = static_cast<int>(mesh.vertices.size());
    for (const Vector3& v : mesh.vertices) g.AddVertex(t.TransformPoint(v));
    // Leftover indices that do not make a full triangle are ignored: 7 indices give 2 triangles.
    for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        const int a = mesh.indices[i], b = mesh.indices[i + 1], c = mesh.indices[i + 2];
        // Checked before the shift, because an index outside this mesh could otherwise land on
        // another shape's vertex or past the end of the list.
        if (a < 0 || b < 0 || c < 0 || a >= count || b >= count || c >= count) continue;
        // Level meshes are taken as two-sided: whichever way they wind, their up side walks.
        g.AddTriangle(first + a, first + b, first + c, Vector3::up);
    }
}

// Keeps the bake to static level geometry. A baked shape stays where it stood at bake time, so
// character controllers and colliders for which the parent search finds a Rigidbody or a
// NavMeshObstacle are left out, as are triggers, disabled colliders and those with carve off.
bool Excluded(const Collider& c) {
    if (!c.isActiveAndEnabled() || c.isTrigger || !c.carve) return true;
    if (dynamic_cast<const CharacterController*>(&c)) return true;
    if (c.GetComponentInParent<Rigidbody>(true)) return true;
    return c.GetComponentInParent<NavMeshObstacle>(true) != nullptr;
}

// With a root, only colliders found under it are used; with null, those found by the scene-wide
// search. A collider matching none of the four shapes below adds nothing.
void Gather(Geometry& g, Transform* root) {
    std::vector<Collider*> colliders;
    if (root)
        root->gameObject().GetComponentsInChildren(colliders, false);
    else
        SceneManager::FindObjectsOfType(colliders, false);
    for (Collider* c : colliders) {
        if (Excluded(*c)) continue;
        const Transform& t = c->transform();
        if (auto* box = dynamic_cast<BoxCollider*>(c)) {
            AddBox(g, t, box->center(), box->size() * 0.5f);
        } else if (auto* sphere = dynamic_cast<SphereCollider*>(c)) {
            // The sphere stays round under uneven scale by taking the largest absolute factor:
            // radius 0.5 with scale (1, -3, 2) becomes 1.5.
            const Vector3 s = t.lossyScale();
            AddSphere(
                g, t.TransformPoint(sphere->center()),
                sphere->radius() * std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)}));
        } else if (auto* cap = dynamic_cast<CapsuleCollider*>(c)) {
            // A box around the capsule is close enough for an obstacle's footprint.
            Vector3 half(cap->radius(), cap->radius(), cap->radius());
            // The capsule's direction is the axis index, 0 to 2. Height 2 and radius 0.5 along y
            // give half sizes (0.5, 1, 0.5); a height below the diameter falls back to the radius.
            half[cap->direction()] = std::max(cap->height() * 0.5f, cap->radius());
            AddBox(g, t, cap->center(), half);
        } else if (auto* mesh = dynamic_cast<MeshCollider*>(c)) {
            if (mesh->sharedMesh()) AddMesh(g, t, *mesh->sharedMesh());
        }
    }
}

// Owns one Recast object and frees it with the function named in the type, so each early return in
// the bake cleans up. Copying is deleted because two owners would free the same object twice.
template <class T, void (*Free)(T*)>
struct RcPtr {
    T* p;
    explicit RcPtr(T* ptr) : p(ptr) {}
    ~RcPtr() { Free(p); }
    RcPtr(const RcPtr&) = delete;
    RcPtr& operator=(const RcPtr&) = delete;
    T* operator->() const { return p; }
    T& operator*() const { return *p; }
};

// Recast keeps grid sizes and cell counts in ints and polygon vertices in 16 bits, so a grid
// too large wraps its sizes and writes out of bounds, and a long side breaks the detail mesh.
// Sizes are worked out in doubles (bounds may be huge or not finite) and refused before
// Recast sees them.
constexpr double kMaxGridSide = 8192;
// This comes to 16777216 cells, so both limits matter: 8192 x 2048 just fits, while 8192 x 8192 is
// refused although each side is within bounds.
constexpr double kMaxGridCells = 16.0 * 1024 * 1024;

// Needs the bounds and cell sizes in cfg to be filled in already. Width and height are written
// only on success.
bool GridSizeWithinLimits(rcConfig& cfg) {
    // Adding 0.5 before the floor rounds to the nearest cell count: a span of 10.1 with 0.3 cells
    // is about 33.67, which gives 34.
    const double w = std::floor((static_cast<double>(cfg.bmax[0]) - cfg.bmin[0]) / cfg.cs + 0.5);
    const double h = std::floor((static_cast<double>(cfg.bmax[2]) - cfg.bmin[2]) / cfg.cs + 0.5);
    const double y = (static_cast<double>(cfg.bmax[1]) - cfg.bmin[1]) / cfg.ch;
    // Negated comparisons so that NaN is refused too.
    if (!(w <= kMaxGridSide) || !(h <= kMaxGridSide) || !(w * h <= kMaxGridCells) ||
        !(y <= kMaxGridSide)) {
        Log::Error(
            "NavMesh bake: the level spans {:.6g} x {:.6g} x {:.6g} units, more than a {} x {} "
            "cell grid (at most {} cells) can hold; nothing was baked",
            static_cast<double>(cfg.bmax[0]) - cfg.bmin[0],
            static_cast<double>(cfg.bmax[1]) - cfg.bmin[1],
            static_cast<double>(cfg.bmax[2]) - cfg.bmin[2], kMaxGridSide, kMaxGridSide,
            kMaxGridCells);
        return false;
    }
    // The casts have to follow the checks, since converting a double too large for an int is
    // undefined.
    cfg.width = static_cast<int>(w);
    cfg.height = static_cast<int>(h);
    return true;
}

}  // namespace

// --- Bake -------------------------------------------------------------------------------

namespace {
bool BakeInto(NavSystem& sys, const NavMeshBuildSettings& s, Transform* root) {
    // The old mesh goes first, so every failure below leaves the system unbaked rather than with
    // outdated data, and old and new are not held in memory together.
    sys.query.reset();
    sys.mesh.reset();
    ++sys.version;

    Geometry g;
    Gather(g, root);
    if (g.tris.empty()) {
        Log::Warning("NavMesh bake found no static colliders");
        return false;
    }
    const int nverts = static_cast<int>(g.verts.size() / 3);
    const int ntris = static_cast<int>(g.tris.size() / 3);

    rcConfig cfg{};
    // Both cell sizes must be above zero, because the conversions from world units to cells below
    // divide by them.
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.agentSlope;
    // Rounding goes against the agent: height and radius up, climb down. With 0.2 high and 0.3
    // wide cells, height 1.9 becomes 10 cells, climb 0.5 becomes 2 and radius 0.5 becomes 2, so
    // the grid never promises more room or step than the agent has.
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(s.agentClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
    cfg.maxEdgeLen = static_cast<int>(s.maxEdgeLength / cfg.cs);
    cfg.maxSimplificationError = s.maxEdgeError;
    // Region sizes are set as side lengths, but Recast wants areas in cells, hence the squaring
    // below: a size of 2 with 0.3 cells is 6 cells a side, or 36 in area.
    const int minCells = static_cast<int>(s.minRegionSize / cfg.cs);
    const int mergeCells = static_cast<int>(s.mergeRegionSize / cfg.cs);
    cfg.minRegionArea = minCells * minCells;
    cfg.mergeRegionArea = mergeCells * mergeCells;
    // Detour polygons hold at most 6 corners, and building the mesh data would fail with more.
    cfg.maxVertsPerPoly = 6;
    cfg.detailSampleDist = cfg.cs * 6;
    cfg.detailSampleMaxError = cfg.ch;
    rcCalcBounds(g.verts.data(), nverts, cfg.bmin, cfg.bmax);
    if (!GridSizeWithinLimits(cfg)) return false;

    // False turns off Recast's own logging and timers, so failures are reported through Log at
    // each step.
    rcContext ctx(false);
    RcPtr<rcHeightfield, rcFreeHeightField> solid(rcAllocHeightfield());
    if (!rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs,
                             cfg.ch)) {
        Log::Error("NavMesh bake: could not allocate a {}x{} heightfield", cfg.width, cfg.height);
        return false;
    }
    // Zero marks a triangle as not walkable. The next call changes only those whose normal points
    // up steeply enough for the slope limit, which is why AddTriangle takes care over corner
    // order.
    std::vector<unsigned char> areas(static_cast<std::size_t>(ntris), 0);
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, g.verts.data(), nverts, g.tris.data(),
                            ntris, areas.data());
    if (!rcRasterizeTriangles(&ctx, g.verts.data(), nverts, g.tris.data(), areas.data(), ntris,
                              *solid, cfg.walkableClimb)) {
        Log::Error("NavMesh bake: rasterising failed");
        return false;
    }
    // The order matters. The first filter makes low steps walkable and would undo the ledge filter
    // if it ran later; the other two then take away ledges and places without enough headroom.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

    RcPtr<rcCompactHeightfield, rcFreeCompactHeightfield> chf(rcAllocCompactHeightfield());
    RcPtr<rcContourSet, rcFreeContourSet> cset(rcAllocContourSet());
    RcPtr<rcPolyMesh, rcFreePolyMesh> pmesh(rcAllocPolyMesh());
    RcPtr<rcPolyMeshDetail, rcFreePolyMeshDetail> dmesh(rcAllocPolyMeshDetail());
    // Each stage reads what an earlier one produced, and || stops at the first failure. Erosion
    // comes before the regions so that the mesh is pulled back from walls by the agent's radius,
    // which lets a path be followed as a point. Region building needs the distance field.
    if (!rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf) ||
        !rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf) || !rcBuildDistanceField(&ctx, *chf) ||
        !rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea) ||
        !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset) ||
        !rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh) ||
        !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError,
                               *dmesh)) {
        Log::Error("NavMesh bake: building the mesh failed");
        return false;
    }
    // Recast can succeed and still yield no polygons, for example when all surfaces are too steep.
    if (pmesh->npolys == 0) {
        Log::Warning("NavMesh bake found no walkable surface");
        return false;
    }
    // Recast leaves the flags at 0, and the query filter refuses such polygons, so without this
    // step no search would find anything.
    for (int i = 0; i < pmesh->npolys; ++i) {
        if (pmesh->areas[i] == RC_WALKABLE_AREA) pmesh->flags[i] = kWalkableFlag;
    }

    // These pointers only borrow the Recast meshes. dtCreateNavMeshData copies what it needs into
    // one block, so the scratch can be freed on return.
    dtNavMeshCreateParams params{};
    params.verts = pmesh->verts;
    params.vertCount = pmesh->nverts;
    params.polys = pmesh->polys;
    params.polyAreas = pmesh->areas;
    params.polyFlags = pmesh->flags;
    params.polyCount = pmesh->npolys;
    params.nvp = pmesh->nvp;
    params.detailMeshes = dmesh->meshes;
    params.detailVerts = dmesh->verts;
    params.detailVertsCount = dmesh->nverts;
    params.detailTris = dmesh->tris;
    params.detailTriCount = dmesh->ntris;
    // The agent sizes go in here in world units, not in the cell counts used above.
    params.walkableHeight = s.agentHeight;
    params.walkableRadius = s.agentRadius;
    params.walkableClimb = s.agentClimb;
    rcVcopy(params.bmin, pmesh->bmin);
    rcVcopy(params.bmax, pmesh->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;
    unsigned char* data = nullptr;
    int dataSize = 0;
    if (!dtCreateNavMeshData(&params, &data, &dataSize)) {
        Log::Error("NavMesh bake: Detour refused the mesh ({} polygons)", pmesh->npolys);
        return false;
    }
    std::unique_ptr<dtNavMesh, DetourDeleter> mesh(dtAllocNavMesh());
    // With DT_TILE_FREE_DATA the mesh takes over the data block once init succeeds, so only the
    // failure branch frees it by hand.
    if (dtStatusFailed(mesh->init(data, dataSize, DT_TILE_FREE_DATA))) {
        dtFree(data);
        Log::Error("NavMesh bake: Detour could not load the mesh");
        return false;
    }
    std::unique_ptr<dtNavMeshQuery, DetourDeleter> query(dtAllocNavMeshQuery());
    // 2048 is the size of the search's node pool, which bounds how far one path search can spread.
    // The query stores the mesh's address, which stays valid when the owning pointer is moved
    // below.
    if (dtStatusFailed(query->init(mesh.get(), 2048))) {
        Log::Error("NavMesh bake: Detour could not create a query");
        return false;
    }
    sys.mesh = std::move(mesh);
    sys.query = std::move(query);
    ++sys.version;
    return true;
}

// The bake's scratch (heightfields, span pools, contours: megabytes in many blocks) is freed
// as one. After the first bake glibc raises its mmap threshold to the largest block it gave
// back, so every later bake's scratch comes from the heap, whose freed pages stay resident:
// a level reload would keep the old bake's high-water mark. Hand the freed pages back.
void ReturnBakeScratchToTheSystem() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}
}  // namespace

bool NavMesh::Bake(const NavMeshBuildSettings& s, Transform* root) {
    const bool baked = BakeInto(System(), s, root);
    // Must run after BakeInto has returned, as its scratch is freed when its locals go out of
    // scope. It runs after a failed bake as well.
    ReturnBakeScratchToTheSystem();
    return baked;
}

// Drops the mesh but, unlike NavSystem::Reset, keeps the agents registered, so they go on being
// ticked.
void NavMesh::Clear() {
    NavSystem& sys = System();
    sys.query.reset();
    sys.mesh.reset();
    ++sys.version;
}

bool NavMesh::isBaked() {
    return System().query != nullptr;
}
std::uint32_t NavMesh::version() {
    return System().version;
}

int NavMesh::polygonCount() {
    NavSystem& sys = System();
    if (!sys.mesh) return 0;
    int count = 0;
    const dtNavMesh& m = *sys.mesh;
    for (int i = 0; i < m.getMaxTiles(); ++i) {
        const dtMeshTile* tile = m.getTile(i);
        // A tile slot without a header is empty and has no polygons to count.
        if (tile && tile->header) count += tile->header->polyCount;
    }
    return count;
}

// --- Queries ----------------------------------------------------------------------------

bool NavMesh::SamplePosition(const Vector3& source, NavMeshHit& hit, float maxDistance) {
    // Cleared first, so a false return leaves no old result behind.
    hit = NavMeshHit{};
    NavSystem& sys = System();
    // The negated comparison refuses NaN along with zero and negative distances.
    if (!sys.query || !(maxDistance > 0)) return false;
    const float center[3] = {source.x, source.y, source.z};
    const float extents[3] = {maxDistance, maxDistance, maxDistance};
    dtPolyRef ref = 0;
    float nearest[3];
    // Detour reports success even when the box holds no polygon; the reference then stays 0, so
    // both are checked.
    if (dtStatusFailed(sys.query->findNearestPoly(center, extents, &sys.filter, &ref, nearest)) ||
        ref == 0) {
        return false;
    }
    const Vector3 p(nearest[0], nearest[1], nearest[2]);
    const float d = Vector3::Distance(p, source);
    // The search covers a box, whose corners lie beyond maxDistance. With a limit of 1, a point
    // offset by (0.8, 0, 0.8) is inside the box but about 1.13 away, and is refused here.
    if (d > maxDistance) return false;
    hit.position = p;
    hit.distance = d;
    hit.hit = true;
    return true;
}

bool NavMesh::CalculatePath(const Vector3& from, const Vector3& to, NavMeshPath& path) {
    path.ClearCorners();
    NavSystem& sys = System();
    if (!sys.query) return false;
    dtNavMeshQuery& q = *sys.query;
    const float a[3] = {from.x, from.y, from.z};
    const float b[3] = {to.x, to.y, to.z};
    dtPolyRef startRef = 0, endRef = 0;
    float start[3], end[3];
    q.findNearestPoly(a, kQueryExtents, &sys.filter, &startRef, start);
    q.findNearestPoly(b, kQueryExtents, &sys.filter, &endRef, end);
    // A reference of 0 means no polygon lies near that end, and its snapped point must not be
    // used.
    if (startRef == 0 || endRef == 0) return false;
    int npolys = 0;
    q.findPath(startRef, endRef, start, end, &sys.filter, sys.polys, &npolys, kMaxPathPolys);
    if (npolys == 0) return false;
    // When the goal cannot be reached, Detour returns the way to the closest polygon it found, so
    // the last entry tells a complete path from a partial one.
    const bool complete = sys.polys[npolys - 1] == endRef;
    // The end point is pulled onto the last polygon reached, since the straight path has to finish
    // inside the corridor of polygons.
    if (!complete) q.closestPointOnPoly(sys.polys[npolys - 1], end, end, nullptr);
    int ncorners = 0;
    // Reduces the corridor to the corners where the route turns, plus its two ends. The null
    // arguments skip the flags and polygon references for each corner.
    q.findStraightPath(start, end, sys.polys, npolys, sys.straight, nullptr, nullptr, &ncorners,
                       kMaxCorners);
    if (ncorners == 0) return false;
    // Room for the longest path at once: a path kept and recalculated (an agent's) never
    // grows again, however much longer its next route is.
    path.corners.reserve(static_cast<std::size_t>(kMaxCorners));
    for (int i = 0; i < ncorners; ++i) {
        path.corners.emplace_back(sys.straight[i * 3], sys.straight[i * 3 + 1],
                                  sys.straight[i * 3 + 2]);
    }
    path.status = complete ? NavMeshPathStatus::PathComplete : NavMeshPathStatus::PathPartial;
    return true;
}

void NavMesh::DrawDebug(PhysicsDebugDraw& sink) {
    NavSystem& sys = System();
    if (!sys.mesh) return;
    const dtNavMesh& m = *sys.mesh;
    const Color color(0.0f, 0.75f, 1.0f);
    for (int t = 0; t < m.getMaxTiles(); ++t) {
        const dtMeshTile* tile = m.getTile(t);
        if (!tile || !tile->header) continue;
        for (int i = 0; i < tile->header->polyCount; ++i) {
            const dtPoly& poly = tile->polys[i];
            for (int j = 0; j < poly.vertCount; ++j) {
                const float* va = &tile->verts[poly.verts[j] * 3];
                // The modulo joins the last corner to the first: in a polygon of 5 corners, j = 4
                // draws from corner 4 to corner 0. An edge shared by two polygons is drawn twice.
                const float* vb = &tile->verts[poly.verts[(j + 1) % poly.vertCount] * 3];
                sink.DrawLine(Vector3(va[0], va[1], va[2]), Vector3(vb[0], vb[1], vb[2]), color);
            }
        }
    }
}

namespace nav::detail {

// Registering an agent again does nothing, so it is ticked once per frame.
void RegisterAgent(NavMeshAgent& agent) {
    auto& agents = System().agents;
    if (std::find(agents.begin(), agents.end(), &agent) == agents.end()) agents.push_back(&agent);
}

// Keeps the order of the remaining agents and does nothing for one that is not listed.
void UnregisterAgent(NavMeshAgent& agent) {
    auto& agents = System().agents;
    agents.erase(std::remove(agents.begin(), agents.end(), &agent), agents.end());
}

// Takes a half size for each axis and, unlike SamplePosition, applies no distance limit
// afterwards, so a point near a corner of the box counts. `out` is written only on success.
bool FindNearest(const Vector3& p, const Vector3& extents, Vector3& out) {
    NavSystem& sys = System();
    if (!sys.query) return false;
    const float center[3] = {p.x, p.y, p.z};
    const float half[3] = {extents.x, extents.y, extents.z};
    dtPolyRef ref = 0;
    float nearest[3];
    sys.query->findNearestPoly(center, half, &sys.filter, &ref, nearest);
    if (ref == 0) return false;
    out = Vector3(nearest[0], nearest[1], nearest[2]);
    return true;
}

// Null while no mesh is loaded. The system keeps ownership, so the pointer goes stale at the next
// Bake, Clear or Reset.
const void* DetourMeshForBenchmark() { return System().mesh.get(); }

}  // namespace nav::detail
}  // namespace engine

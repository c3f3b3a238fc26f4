// Internal to engine/physics: trigger pairs of spheres, capsules and boxes, found and tested by
// a pass of their own each step instead of Bullet's pair cache and narrow phase. A trigger
// reads only whether its pair overlaps, and a crowd of enemies keeps every hearing sphere over
// every body in it: thousands of pairs, each costing Bullet a hashed pair, a dispatch and an
// algorithm a step. Here a pair is a bit, candidates come from per-layer lists sorted along x,
// and only the pairs that start or stop touching reach the ContactTracker.
#pragma once

#include "engine/objects/Object.h"
#include "engine/physics/internal/CollisionFilter.h"

#include <array>
#include <cstdint>
#include <vector>

class btCollisionObject;
template <typename T>
class btAlignedObjectArray;

namespace engine {
class Collider;
}

namespace engine::detail {

class ContactTracker;
struct ObjectTag;

class TriggerOverlaps {
public:
    /// Whether the pair is this pass's (a trigger with a sphere, capsule or box against a
    /// shape its exact overlap test answers for), so Bullet's broadphase should leave it out.
    static bool Handles(const btCollisionObject& a, const btCollisionObject& b);

    /// Keeps room for this many simulation objects, so a crowd's steps take nothing from the heap.
    void Reserve(std::size_t objects);

    /// Tests every pair of the world's objects that it handles and the filter lets pair, as
    /// posed now (before the step's integration, where Bullet's narrow phase sees them), and
    /// tells the tracker of each pair that started or stopped touching since the last run.
    /// A pair of an object no longer in the world ends; one whose object came back (rebuilt)
    /// ends and starts again, which the tracker turns into nothing.
    void Update(const btAlignedObjectArray<btCollisionObject*>& objects,
                const CollisionFilter& filter, ContactTracker& tracker);

    /// Ends every touching pair of the collider with this serial (it leaves the world),
    /// telling the tracker.
    void EndPairsOf(std::uint32_t serial, ContactTracker& tracker);

    /// Pairs touching after the last run, for tests.
    std::size_t TouchingCount() const;

    /// A shape's box this step, and a sphere round it (centre, `reach`) with a radius `inner`:
    /// a sphere that comes within it of the centre surely touches the shape (a sphere's radius,
    /// a capsule's, as its centre is on its axis, 0 for a box, whose centre is inside it).
    struct Bounds {
        float minX, maxX, minY, maxY, minZ, maxZ;
        float x, y, z, reach, inner;
    };

private:
    static constexpr std::uint32_t kNone = ~std::uint32_t{0};
    static constexpr int kLayers = 32;

    struct Slot {
        const btCollisionObject* object = nullptr;  // nullptr: free
        const ObjectTag* tag = nullptr;
        PairTraits traits;  // the tag's, fixed while the object is in the world
        Handle<Collider> collider;
        std::uint32_t serial = 0;
        std::uint32_t seen = 0;  // stamp of the last run that found the object in the world
        std::uint32_t layerMask = 0;
        std::uint8_t layer = 0;
        std::uint8_t shape = 0;  // ShapeKind
        bool trigger = false;
        bool boundsAsleep = false;  // its bounds were taken while the object slept
    };

    std::uint32_t SlotOf(const btCollisionObject& object, const ObjectTag& tag,
                         const CollisionFilter& filter);
    std::uint32_t NewSlot();
    void FreeSlot(std::uint32_t slot);
    void Grow(std::size_t slots);
    void SortLayers();
    void FindPairs(std::uint32_t trigger, const CollisionFilter& filter);
    void ReportChanges(ContactTracker& tracker);
    void Report(std::uint32_t i, std::uint32_t j, bool touching, ContactTracker& tracker) const;

    std::vector<Slot> slots_;
    std::vector<Bounds> bounds_;
    std::vector<std::uint32_t> free_;
    std::uint32_t highWater_ = 0;  // slots below it may be in use
    std::uint32_t stamp_ = 0;
    // Touching pairs as bits: the row of the trigger whose search finds the pair (the lower
    // slot of two triggers), the other's column; `words_` 64-bit words a row.
    std::vector<std::uint64_t> touching_, next_;
    std::size_t words_ = 0;
    // Live slots by layer, sorted by bounds_[].minX; the widest x extent in each this run.
    std::array<std::vector<std::uint32_t>, kLayers> byLayer_;
    std::array<float, kLayers> widest_{};
    std::uint32_t occupied_ = 0;  // layers with a live slot
    std::vector<std::uint32_t> triggers_;  // this run's triggers
    std::vector<std::uint32_t> gone_;      // this run's slots whose objects left the world
    std::vector<std::uint32_t> rows_;      // this run's triggers and those gone: the rows in use
};

}  // namespace engine::detail

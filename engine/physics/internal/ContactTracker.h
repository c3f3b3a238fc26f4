// Internal to engine/physics: which collider pairs touch after each step, what changed since
// the step before, and the trigger and collision messages that follow. The diff and the
// delivery work on plain pair records, so they can be checked without a physics world.
#pragma once

#include "engine/objects/Object.h"
#include "engine/physics/Collision.h"
#include "engine/physics/internal/TriggerOverlaps.h"

#include <array>
#include <cstdint>
#include <span>
#include <vector>

class btDispatcher;

namespace engine {
class Collider;
}

namespace engine::detail {

class CollisionFilter;

/// A pair of colliders touching at the end of a step, keyed by their serials.
struct PairRecord {
    std::uint64_t key = 0;  // (low serial << 32) | high serial
    bool trigger = false;
    Handle<Collider> a, b;  // a has the lower serial
    int contactCount = 0;
    std::array<ContactPoint, Collision::kMaxContacts> contacts{};  // normals point towards a
    Vector3 relativeVelocity;                                      // b's velocity minus a's
    static std::uint64_t KeyOf(std::uint32_t serialA, std::uint32_t serialB) {
        return serialA < serialB ? (std::uint64_t{serialA} << 32) | serialB
                                 : (std::uint64_t{serialB} << 32) | serialA;
    }
    bool Names(std::uint32_t serial) const {
        return static_cast<std::uint32_t>(key >> 32) == serial ||
               static_cast<std::uint32_t>(key & 0xFFFFFFFFu) == serial;
    }
    bool operator<(const PairRecord& o) const {
        return key != o.key ? key < o.key : trigger < o.trigger;
    }
    bool SameAs(const PairRecord& o) const { return key == o.key && trigger == o.trigger; }
};

struct PairMessage {
    enum Kind : std::uint8_t { TriggerEnter, TriggerExit, CollisionEnter, CollisionExit } kind;
    PairRecord pair;
};

class ContactTracker {
public:
    ContactTracker();
    /// Keeps room for `changes` pair changes of one step (and twice as many messages), so a
    /// crowd's busy steps take nothing from the heap.
    void Reserve(std::size_t changes);

    /// Takes the pairs touching now from the dispatcher's contact manifolds.
    void Collect(btDispatcher& dispatcher, const CollisionFilter& filter);
    /// Takes the pairs touching now from records (a pair may come in several, as compound
    /// shapes give it several manifolds).
    void Collect(std::span<const PairRecord> touching);
    /// Keeps room for the trigger pass over this many simulation objects.
    void ReserveObjects(std::size_t objects) { overlaps_.Reserve(objects); }
    /// Runs the trigger pass (TriggerOverlaps) over the world's objects as posed for the step.
    void FindTriggerOverlaps(const btAlignedObjectArray<btCollisionObject*>& objects,
                             const CollisionFilter& filter) {
        overlaps_.Update(objects, filter, *this);
    }
    /// A trigger pair kept outside the manifolds (the trigger pass's) started or stopped
    /// touching. Taken into the next QueueChanges; a pair that stops and starts again before
    /// then (its object rebuilt) sends nothing.
    void TriggerPairChanged(const PairRecord& rec, bool touching);
    /// Queues exits for pairs that stopped touching, then enters for new ones, each in key
    /// order, whether their state came from the manifolds or from TriggerPairChanged.
    void QueueChanges();
    /// Ends every pair naming the serial, queueing exits unless `notify` is false.
    void EndPairsOf(std::uint32_t serial, bool notify);
    /// Sends every message queued so far (re-entrant calls only append).
    void Flush();

    std::span<const PairMessage> Queued() const { return messages_; }
    /// The pairs from contact manifolds that touched at the end of the last step, sorted.
    std::span<const PairRecord> Touching() const { return previous_; }

private:
    void SortAndMerge();
    void Queue(PairMessage::Kind kind, const PairRecord& rec) {
        messages_.push_back(PairMessage{kind, rec});
    }

    std::vector<PairRecord> previous_, current_;
    // Trigger pairs that started or stopped touching since the last QueueChanges.
    std::vector<PairRecord> triggerEnters_, triggerExits_;
    std::vector<PairRecord> enters_, exits_;  // scratch of QueueChanges
    std::vector<PairMessage> messages_;
    bool flushing_ = false;
    TriggerOverlaps overlaps_;
};

}  // namespace engine::detail

// Turns contact manifolds into touching pairs, diffs them against the step before and
// delivers the enter and exit messages to both sides.
#include "engine/physics/internal/ContactTracker.h"

#include "engine/objects/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/internal/CollisionFilter.h"
#include "engine/physics/internal/PhysicsWorld.h"
#include "engine/system/Log.h"

#include <algorithm>
#include <exception>

namespace engine::detail {
namespace {

// Resting contacts jitter around zero separation; a small slop keeps collision pairs
// from flickering between enter and exit while a body lies on the floor.
constexpr float kCollisionSlop = 0.01f;

// Calls fn on each enabled component that is not awaiting destruction, starting at index 1. The
// list and its size are read again on every turn, since a handler may change the components while
// the loop runs. Exceptions are logged per component, so one failing handler does not keep the
// message from the rest.
template <class Fn>
void SendToObject(GameObject& go, Fn&& fn) {
    for (std::size_t i = 1; i < go.components().size(); ++i) {
        Component* comp = go.components()[i].get();
        if (!comp->enabled() || comp->IsDestroyRequested()) continue;
        try {
            fn(*comp);
        } catch (const std::exception& e) {
            Log::Error("Exception in a physics message of {} on {}: {}", comp->TypeName(),
                       go.ScenePath(), e.what());
        } catch (...) {
            // A message is a hook like any other: whatever it throws, the step goes on.
            Log::Error("Exception in a physics message of {} on {}: unknown exception",
                       comp->TypeName(), go.ScenePath());
        }
    }
}

// Sends to the collider's own object, then to its rigidbody's object when that is a different one.
// The comparison keeps a collider that sits on the body's own object from receiving the message
// twice.
template <class Fn>
void SendToSide(Collider& self, Fn&& fn) {
    GameObject& own = self.gameObject();
    SendToObject(own, fn);
    if (Rigidbody* rb = self.attachedRigidbody(); rb && &rb->gameObject() != &own) {
        SendToObject(rb->gameObject(), fn);
    }
}

// The handles are resolved at delivery, not when the message was queued. If either collider no
// longer resolves, neither side hears of the pair.
void Deliver(const PairMessage& m) {
    Collider* a = m.pair.a.Get();
    Collider* b = m.pair.b.Get();
    if (!a || !b) return;
    switch (m.kind) {
        case PairMessage::TriggerEnter:
            SendToSide(*a, [b](Component& c) { c.OnTriggerEnter(*b); });
            SendToSide(*b, [a](Component& c) { c.OnTriggerEnter(*a); });
            break;
        case PairMessage::TriggerExit:
            SendToSide(*a, [b](Component& c) { c.OnTriggerExit(*b); });
            SendToSide(*b, [a](Component& c) { c.OnTriggerExit(*a); });
            break;
        case PairMessage::CollisionEnter:
        case PairMessage::CollisionExit: {
            const bool enter = m.kind == PairMessage::CollisionEnter;
            Collision forA;
            forA.collider = b;
            forA.relativeVelocity = m.pair.relativeVelocity;
            Collision forB;
            forB.collider = a;
            // The record holds b's velocity minus a's, which is already the view from a. With a at
            // rest and b moving at (0, -3, 0), a's side receives (0, -3, 0) and b's side (0, 3,
            // 0).
            forB.relativeVelocity = -m.pair.relativeVelocity;
            // Contact points are filled in for enters only; an exit carries just the other
            // collider and the recorded relative velocity.
            if (enter) {
                forA.contactCount = forB.contactCount = m.pair.contactCount;
                for (int k = 0; k < m.pair.contactCount; ++k) {
                    const auto idx = static_cast<std::size_t>(k);
                    forA.contactBuffer[idx] = m.pair.contacts[idx];
                    forB.contactBuffer[idx] = m.pair.contacts[idx];
                    // Recorded normals point towards a, so b's copy is flipped to point towards b.
                    forB.contactBuffer[idx].normal = -m.pair.contacts[idx].normal;
                }
                SendToSide(*a, [&forA](Component& c) { c.OnCollisionEnter(forA); });
                SendToSide(*b, [&forB](Component& c) { c.OnCollisionEnter(forB); });
            } else {
                SendToSide(*a, [&forA](Component& c) { c.OnCollisionExit(forA); });
                SendToSide(*b, [&forB](Component& c) { c.OnCollisionExit(forB); });
            }
            break;
        }
    }
}

}  // namespace

ContactTracker::ContactTracker() {
    previous_.reserve(256);
    current_.reserve(256);
    messages_.reserve(64);
    for (auto* list : {&triggerEnters_, &triggerExits_, &enters_, &exits_}) list->reserve(64);
}

// Reserve(256) makes room for 256 records in each change list, 128 in each touching list and 512
// messages.
void ContactTracker::Reserve(std::size_t changes) {
    for (auto* list : {&triggerEnters_, &triggerExits_, &enters_, &exits_}) list->reserve(changes);
    // The pairs touching through manifolds are fewer than a step's changes can be.
    for (auto* list : {&previous_, &current_}) list->reserve(changes / 2);
    // A step's exits and its enters, or a switched-off collider's exits on top of them.
    messages_.reserve(2 * changes);
}

// Rebuilds current_ from the manifolds. Each contact point is resolved to its own pair of
// colliders, because one manifold between compound shapes can cover several pairs. The result is
// sorted and merged, ready for QueueChanges to compare with previous_.
void ContactTracker::Collect(btDispatcher& dispatcher, const CollisionFilter& filter) {
    current_.clear();
    const int manifolds = dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        const int points = m->getNumContacts();
        // Bullet keeps a manifold while the bounds of two objects overlap, even with no contact
        // points in it.
        if (points == 0) continue;
        const btCollisionObject* o0 = m->getBody0();
        const btCollisionObject* o1 = m->getBody1();
        const ObjectTag* t0 = PhysicsWorld::TagOf(o0);
        const ObjectTag* t1 = PhysicsWorld::TagOf(o1);
        if (!t0 || !t1) continue;
        const bool trigger = t0->trigger || t1->trigger;
        // A point 0.005 apart counts as touching for a solid pair but not for a trigger, which
        // needs a distance of zero or less.
        const float threshold = trigger ? 0.0f : kCollisionSlop;
        // The search for an existing record below starts here, so it covers only this manifold's
        // records. Repeats of a pair from other manifolds are left to SortAndMerge.
        const std::size_t first = current_.size();
        for (int j = 0; j < points; ++j) {
            const btManifoldPoint& pt = m->getContactPoint(j);
            if (pt.getDistance() > threshold) continue;
            Collider* c0 = PhysicsWorld::ResolveCollider(o0, pt.m_index0);
            Collider* c1 = PhysicsWorld::ResolveCollider(o1, pt.m_index1);
            if (!c0 || !c1 || c0 == c1) continue;
            const std::uint32_t s0 = PhysicsWorld::SerialOf(*c0);
            const std::uint32_t s1 = PhysicsWorld::SerialOf(*c1);
            if (s0 == 0 || s1 == 0) continue;
            // Ignored pairs are checked again per collider, since the pairing rule sees only the
            // id of an object's first collider.
            if (filter.IsIgnoredPair(c0, c1)) continue;
            // The lower serial becomes a, so a pair gets the same key and the same sides whichever
            // way round Bullet lists the bodies.
            const bool zeroIsA = s0 < s1;
            Collider* a = zeroIsA ? c0 : c1;
            Collider* b = zeroIsA ? c1 : c0;
            const std::uint64_t key = PairRecord::KeyOf(s0, s1);
            PairRecord* rec = nullptr;
            for (std::size_t k = first; k < current_.size(); ++k) {
                if (current_[k].key == key) rec = &current_[k];
            }
            if (!rec) {
                current_.emplace_back();
                rec = &current_.back();
                rec->key = key;
                rec->trigger = trigger;
                rec->a = Handle<Collider>(a);
                rec->b = Handle<Collider>(b);
                rec->relativeVelocity = PhysicsWorld::VelocityOf(*b) - PhysicsWorld::VelocityOf(*a);
            }
            // Trigger records carry no contacts, and points past kMaxContacts are dropped while
            // the pair still counts as touching.
            if (!trigger && rec->contactCount < Collision::kMaxContacts) {
                // Bullet's normal points from body1 towards body0.
                const Vector3 n = FromBt(pt.m_normalWorldOnB);
                ContactPoint& cp = rec->contacts[static_cast<std::size_t>(rec->contactCount++)];
                cp.point = FromBt((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f);
                // n points towards body 0; it is negated when body 0 is b, so that the stored
                // normal points towards a.
                cp.normal = zeroIsA ? n : -n;
                cp.separation = static_cast<float>(pt.getDistance());
            }
        }
    }
    SortAndMerge();
}

void ContactTracker::Collect(std::span<const PairRecord> touching) {
    current_.assign(touching.begin(), touching.end());
    SortAndMerge();
}

// Leaves current_ sorted with one record per key and trigger flag, as the walks in QueueChanges
// require. Records are compacted in place: keys 7, 5, 5 sort to 5, 5, 7 and end as 5, 7, with the
// contacts of both 5s joined up to kMaxContacts. The merged record keeps the relative velocity of
// the one it absorbs the others into.
void ContactTracker::SortAndMerge() {
    std::sort(current_.begin(), current_.end());
    // Compound shapes can give one pair several manifolds: merge them.
    std::size_t out = 0;
    for (std::size_t i = 0; i < current_.size(); ++i) {
        if (out > 0 && current_[out - 1].SameAs(current_[i])) {
            PairRecord& into = current_[out - 1];
            for (int k = 0;
                 k < current_[i].contactCount && into.contactCount < Collision::kMaxContacts; ++k) {
                into.contacts[static_cast<std::size_t>(into.contactCount++)] =
                    current_[i].contacts[static_cast<std::size_t>(k)];
            }
        } else {
            if (out != i) current_[out] = current_[i];
            ++out;
        }
    }
    current_.resize(out);
}

void ContactTracker::TriggerPairChanged(const PairRecord& rec, bool touching) {
    (touching ? triggerEnters_ : triggerExits_).push_back(rec);
}

// Walks the two sorted lists in step, once for exits and once for enters. With previous_ holding
// keys 3, 5, 8 and current_ holding 5, 9, the exits are 3 and 8 and the enter is 9. The trigger
// flag is part of the comparison, so a pair that turns from solid to trigger ends as a collision
// and begins as a trigger.
void ContactTracker::QueueChanges() {
    exits_.clear();
    enters_.clear();
    std::size_t i = 0, j = 0;
    while (i < previous_.size()) {
        while (j < current_.size() && current_[j] < previous_[i]) ++j;
        if (!(j < current_.size() && current_[j].SameAs(previous_[i])))
            exits_.push_back(previous_[i]);
        ++i;
    }
    i = 0;
    j = 0;
    while (j < current_.size()) {
        while (i < previous_.size() && previous_[i] < current_[j]) ++i;
        if (!(i < previous_.size() && previous_[i].SameAs(current_[j])))
            enters_.push_back(current_[j]);
        ++j;
    }
    // Only after both walks may the current pairs become the baseline for the next step. Swapping
    // keeps the storage of both vectors for reuse; the next Collect clears or overwrites the old
    // contents.
    previous_.swap(current_);
    exits_.insert(exits_.end(), triggerExits_.begin(), triggerExits_.end());
    enters_.insert(enters_.end(), triggerEnters_.begin(), triggerEnters_.end());
    triggerExits_.clear();
    triggerEnters_.clear();
    // The trigger pass's changes were appended behind the sorted manifold ones, so both lists need
    // sorting again, for the cancelling walk below and for messages in key order.
    std::sort(exits_.begin(), exits_.end());
    std::sort(enters_.begin(), enters_.end());
    // A pair that stopped and started again (its object left the world and came back, or it
    // moved between the manifolds and the kept trigger pairs) never stopped touching.
    i = 0;
    j = 0;
    while (i < exits_.size() && j < enters_.size()) {
        if (exits_[i] < enters_[j]) {
            ++i;
        } else if (enters_[j] < exits_[i]) {
            ++j;
        } else {
            // Key 0 marks a cancelled record; Collect skips serial 0, so no pair it makes has that
            // key. Exits 4, 7 against enters 7, 9 leave exit 4 and enter 9.
            exits_[i++].key = 0;
            enters_[j++].key = 0;
        }
    }
    // Exits first, then enters, so a handler sees a pair end before another begins.
    for (const PairRecord& rec : exits_) {
        if (rec.key != 0)
            Queue(rec.trigger ? PairMessage::TriggerExit : PairMessage::CollisionExit, rec);
    }
    for (const PairRecord& rec : enters_) {
        if (rec.key != 0)
            Queue(rec.trigger ? PairMessage::TriggerEnter : PairMessage::CollisionEnter, rec);
    }
}

// Removes the serial's pairs from previous_ and from the pending trigger changes, so the next
// QueueChanges does not report their end a second time. If the collider is found touching again
// later, the pair counts as new.
void ContactTracker::EndPairsOf(std::uint32_t serial, bool notify) {
    overlaps_.EndPairsOf(serial, *this);  // into triggerExits_, taken below
    exits_.clear();
    std::size_t out = 0;
    for (std::size_t i = 0; i < previous_.size(); ++i) {
        const PairRecord& rec = previous_[i];
        if (rec.Names(serial)) {
            exits_.push_back(rec);
        } else {
            // Shifting the kept records down preserves their order, which the next QueueChanges
            // relies on.
            if (out != i) previous_[out] = previous_[i];
            ++out;
        }
    }
    previous_.resize(out);
    const auto takeNaming = [&](std::vector<PairRecord>& from, bool keep) {
        std::size_t kept = 0;
        for (std::size_t i = 0; i < from.size(); ++i) {
            if (from[i].Names(serial)) {
                if (keep) exits_.push_back(from[i]);
            } else {
                if (kept != i) from[kept] = from[i];
                ++kept;
            }
        }
        from.resize(kept);
    };
    takeNaming(triggerExits_, true);
    // Pending enters that name the serial are discarded, so the next QueueChanges cannot announce
    // a pair that has just been ended.
    takeNaming(triggerEnters_, false);
    // Without notify the pairs are still forgotten; only the messages are left out. What remains
    // in exits_ is scratch and is cleared before its next use.
    if (!notify) return;
    std::sort(exits_.begin(), exits_.end());
    for (const PairRecord& rec : exits_)
        Queue(rec.trigger ? PairMessage::TriggerExit : PairMessage::CollisionExit, rec);
}

// Messages a handler queues during delivery land at the end of messages_ and are sent by this same
// loop, as the size is read on each turn. A nested call returns at once, so order is kept and the
// list is not cleared under the outer loop.
void ContactTracker::Flush() {
    if (flushing_) return;
    flushing_ = true;
    // Handlers may queue more (by disabling colliders): index, never iterate by reference.
    for (std::size_t i = 0; i < messages_.size(); ++i) {
        // Copied because a handler that queues more can make the vector reallocate, which would
        // leave a reference dangling.
        const PairMessage m = messages_[i];
        Deliver(m);
    }
    messages_.clear();
    flushing_ = false;
}

}  // namespace engine::detail

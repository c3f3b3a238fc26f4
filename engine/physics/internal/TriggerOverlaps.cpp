// The trigger pass: each simulation object of a simple shape keeps a slot (its index stored in
// the object's user index) with its bounds of this step; each trigger looks for candidates in
// the layers it meets, and the pairs whose exact test says they touch are set in a bit matrix,
// diffed against the last step's.
#include "engine/physics/internal/TriggerOverlaps.h"

#include "engine/physics/Collider.h"
#include "engine/physics/internal/ContactTracker.h"
#include "engine/physics/internal/PhysicsWorld.h"
#include "engine/physics/internal/ShapeDistance.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace engine::detail {
namespace {

enum ShapeKind : std::uint8_t { Sphere, Capsule, Box, NotSimple };

ShapeKind KindOf(const btCollisionShape& shape) {
    switch (shape.getShapeType()) {
        case SPHERE_SHAPE_PROXYTYPE:
            return Sphere;
        case CAPSULE_SHAPE_PROXYTYPE:
            return Capsule;
        case BOX_SHAPE_PROXYTYPE:
            return Box;
        default:
            return NotSimple;
    }
}

// The pairs TriggerShapesOverlap answers for (HasExactOverlapTest), by kind.
constexpr bool kExactTest[3][3] = {
    {true, true, true},
    {true, false, true},
    {true, true, false},
};

// Bounds are widened by this much, so rounding never leaves out a pair the exact test,
// which counts touching, would report.
constexpr float kSlack = 1e-3f;

// Far more than the rounding of distances between points a few hundred metres from the
// origin, so a pair the bounding spheres settle is one the exact test would settle alike.
constexpr float kSure = 1e-3f;

int ClampLayer(int layer) { return layer < 0 ? 0 : (layer > 31 ? 31 : layer); }

}  // namespace

bool TriggerOverlaps::Handles(const btCollisionObject& a, const btCollisionObject& b) {
    const ObjectTag* ta = PhysicsWorld::TagOf(&a);
    const ObjectTag* tb = PhysicsWorld::TagOf(&b);
    return ta && tb && (ta->trigger || tb->trigger) &&
           HasExactOverlapTest(*a.getCollisionShape(), *b.getCollisionShape());
}

void TriggerOverlaps::Reserve(std::size_t objects) {
    // Slot 0 stays unused: a user index nobody set never names a slot.
    const std::size_t slots = objects + 1;
    if (slots > slots_.size()) Grow(slots);
    free_.reserve(slots);
    triggers_.reserve(slots);
    gone_.reserve(slots);
    rows_.reserve(slots);
    for (auto& list : byLayer_) list.reserve(slots);
}

void TriggerOverlaps::Grow(std::size_t slots) {
    const std::size_t words = (slots + 63) / 64;
    std::vector<std::uint64_t> touching(slots * words, 0);
    for (std::size_t i = 0; i < slots_.size(); ++i) {
        for (std::size_t w = 0; w < words_; ++w) touching[i * words + w] = touching_[i * words_ + w];
    }
    touching_ = std::move(touching);
    next_.assign(slots * words, 0);
    words_ = words;
    slots_.resize(slots);
    bounds_.resize(slots);
}

std::uint32_t TriggerOverlaps::NewSlot() {
    if (!free_.empty()) {
        const std::uint32_t slot = free_.back();
        free_.pop_back();
        return slot;
    }
    if (highWater_ == 0) highWater_ = 1;
    if (highWater_ >= slots_.size()) Grow(std::max<std::size_t>(64, slots_.size() * 2));
    return highWater_++;
}

std::uint32_t TriggerOverlaps::SlotOf(const btCollisionObject& object, const ObjectTag& tag,
                                      const CollisionFilter& filter) {
    const auto known = static_cast<std::uint32_t>(object.getUserIndex());
    if (known < highWater_ && slots_[known].object == &object && slots_[known].tag == &tag)
        return known;
    // New in the world, or rebuilt (a new object in the old one's storage has no index).
    Collider* collider = PhysicsWorld::ResolveCollider(&object, 0);
    const std::uint32_t serial = collider ? PhysicsWorld::SerialOf(*collider) : 0;
    if (serial == 0) return kNone;
    const std::uint32_t s = NewSlot();
    Slot& slot = slots_[s];
    slot.object = &object;
    slot.tag = &tag;
    slot.traits = tag;
    // Ignoring a pair rebuilds both objects, so a slot whose collider is in no ignored pair now
    // stays out of them for its life: the rule need not look it up for each candidate.
    if (!filter.NamesIgnoredPair(tag.ignoreId)) slot.traits.ignoreId = 0;
    slot.collider = Handle<Collider>(collider);
    slot.serial = serial;
    slot.layer = static_cast<std::uint8_t>(ClampLayer(tag.layer));
    slot.shape = KindOf(*object.getCollisionShape());
    slot.trigger = tag.trigger;
    byLayer_[slot.layer].push_back(s);
    const_cast<btCollisionObject&>(object).setUserIndex(static_cast<int>(s));
    return s;
}

void TriggerOverlaps::FreeSlot(std::uint32_t s) {
    auto& list = byLayer_[slots_[s].layer];
    list.erase(std::find(list.begin(), list.end(), s));
    slots_[s] = Slot{};
    free_.push_back(s);
}

namespace {

// The shape's box (widened by kSlack) and bounding sphere, as the exact test sees the shape.
TriggerOverlaps::Bounds BoundsOfShape(const btCollisionObject& o, std::uint8_t kind) {
    const btTransform& pose = o.getWorldTransform();
    const btVector3& centre = pose.getOrigin();
    const btCollisionShape& shape = *o.getCollisionShape();
    btVector3 reach;
    TriggerOverlaps::Bounds b{};
    switch (kind) {
        case Sphere: {
            const btScalar r = static_cast<const btSphereShape&>(shape).getRadius();
            reach = btVector3(r, r, r);
            b.reach = r;
            b.inner = r;
            break;
        }
        case Capsule: {
            const auto& capsule = static_cast<const btCapsuleShape&>(shape);
            const btVector3 axis =
                pose.getBasis().getColumn(capsule.getUpAxis()) * capsule.getHalfHeight();
            const btScalar r = capsule.getRadius();
            reach = btVector3(std::fabs(axis.x()) + r, std::fabs(axis.y()) + r,
                              std::fabs(axis.z()) + r);
            b.reach = capsule.getHalfHeight() + r;
            b.inner = r;
            break;
        }
        default: {
            const btVector3 half = static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin();
            const btMatrix3x3 basis = pose.getBasis().absolute();
            reach = btVector3(basis[0].dot(half), basis[1].dot(half), basis[2].dot(half));
            b.reach = half.length();
            b.inner = 0;
            break;
        }
    }
    b.minX = centre.x() - reach.x() - kSlack;
    b.maxX = centre.x() + reach.x() + kSlack;
    b.minY = centre.y() - reach.y() - kSlack;
    b.maxY = centre.y() + reach.y() + kSlack;
    b.minZ = centre.z() - reach.z() - kSlack;
    b.maxZ = centre.z() + reach.z() + kSlack;
    b.x = centre.x();
    b.y = centre.y();
    b.z = centre.z();
    return b;
}

}  // namespace

void TriggerOverlaps::Update(const btAlignedObjectArray<btCollisionObject*>& objects,
                             const CollisionFilter& filter, ContactTracker& tracker) {
    ++stamp_;
    widest_.fill(0.0f);
    triggers_.clear();
    for (int n = 0; n < objects.size(); ++n) {
        const btCollisionObject& o = *objects[n];
        const ObjectTag* tag = PhysicsWorld::TagOf(&o);
        if (!tag || tag->hollow) continue;
        const ShapeKind kind = KindOf(*o.getCollisionShape());
        if (kind == NotSimple) continue;
        const std::uint32_t s = SlotOf(o, *tag, filter);
        if (s == kNone) continue;
        Slot& slot = slots_[s];
        slot.seen = stamp_;
        // A sleeping object does not move (moving one wakes it), so bounds taken while it
        // slept stay true.
        const bool asleep = o.getActivationState() == ISLAND_SLEEPING;
        if (!(asleep && slot.boundsAsleep)) bounds_[s] = BoundsOfShape(o, kind);
        slot.boundsAsleep = asleep;
        widest_[slot.layer] = std::max(widest_[slot.layer], bounds_[s].maxX - bounds_[s].minX);
        if (slot.trigger) triggers_.push_back(s);
    }
    // Objects that left the world: their pairs end below (nothing sets their bits), then the
    // slots go.
    gone_.clear();
    rows_.assign(triggers_.begin(), triggers_.end());
    for (std::uint32_t s = 1; s < highWater_; ++s) {
        Slot& slot = slots_[s];
        if (slot.object == nullptr || slot.seen == stamp_) continue;
        gone_.push_back(s);
        if (slot.trigger) rows_.push_back(s);
        auto& list = byLayer_[slot.layer];
        list.erase(std::find(list.begin(), list.end(), s));
    }
    SortLayers();
    for (const std::uint32_t t : triggers_) FindPairs(t, filter);
    ReportChanges(tracker);
    for (const std::uint32_t s : gone_) {
        slots_[s] = Slot{};
        free_.push_back(s);
    }
}

void TriggerOverlaps::SortLayers() {
    occupied_ = 0;
    for (int layer = 0; layer < kLayers; ++layer) {
        auto& list = byLayer_[static_cast<std::size_t>(layer)];
        if (list.empty()) continue;
        occupied_ |= 1u << layer;
        // Insertion sort: from one step to the next the order hardly changes.
        for (std::size_t i = 1; i < list.size(); ++i) {
            const std::uint32_t s = list[i];
            const float x = bounds_[s].minX;
            std::size_t k = i;
            while (k > 0 && bounds_[list[k - 1]].minX > x) {
                list[k] = list[k - 1];
                --k;
            }
            list[k] = s;
        }
    }
}

void TriggerOverlaps::FindPairs(std::uint32_t t, const CollisionFilter& filter) {
    const Slot& trigger = slots_[t];
    const Bounds b = bounds_[t];
    std::uint32_t layers = filter.LayerMaskOf(trigger.layer) & occupied_;
    while (layers != 0) {
        const int layer = std::countr_zero(layers);
        layers &= layers - 1;
        const auto& list = byLayer_[static_cast<std::size_t>(layer)];
        const float from = b.minX - widest_[static_cast<std::size_t>(layer)];
        auto it = std::lower_bound(list.begin(), list.end(), from, [this](std::uint32_t s, float x) {
            return bounds_[s].minX < x;
        });
        for (; it != list.end(); ++it) {
            const std::uint32_t j = *it;
            const Bounds& o = bounds_[j];
            if (o.minX > b.maxX) break;
            if (j == t || o.maxX < b.minX || o.maxY < b.minY || o.minY > b.maxY ||
                o.maxZ < b.minZ || o.minZ > b.maxZ)
                continue;
            const Slot& other = slots_[j];
            // A pair of triggers is found from both sides; the one with the lower slot tests it.
            if (other.trigger && j < t) continue;
            if (!kExactTest[trigger.shape][other.shape]) continue;
            // Bounding spheres settle most pairs of a crowd without the exact test: those apart
            // by more than their reach, and those whose sphere reaches the other's inner
            // radius. Within kSure of either bound the exact test decides.
            const float dx = o.x - b.x, dy = o.y - b.y, dz = o.z - b.z;
            const float distanceSq = dx * dx + dy * dy + dz * dz;
            const float apart = b.reach + o.reach + kSure;
            if (distanceSq > apart * apart) continue;
            if (!filter.ShouldPair(trigger.traits, other.traits)) continue;
            const float sure = (trigger.shape == Sphere   ? b.reach + o.inner
                                : other.shape == Sphere ? o.reach + b.inner
                                                        : -1.0f) -
                               kSure;
            if ((sure < 0 || distanceSq > sure * sure) &&
                !TriggerShapesOverlap(*trigger.object, *other.object))
                continue;
            next_[t * words_ + j / 64] |= std::uint64_t{1} << (j % 64);
        }
    }
}

void TriggerOverlaps::Report(std::uint32_t i, std::uint32_t j, bool touching,
                             ContactTracker& tracker) const {
    const Slot& a = slots_[i];
    const Slot& b = slots_[j];
    PairRecord rec;
    rec.key = PairRecord::KeyOf(a.serial, b.serial);
    rec.trigger = true;
    const bool aFirst = a.serial < b.serial;
    rec.a = aFirst ? a.collider : b.collider;
    rec.b = aFirst ? b.collider : a.collider;
    tracker.TriggerPairChanged(rec, touching);
}

void TriggerOverlaps::ReportChanges(ContactTracker& tracker) {
    const std::size_t words = (highWater_ + 63) / 64;
    for (const std::uint32_t i : rows_) {
        for (std::size_t w = 0; w < words; ++w) {
            const std::size_t at = i * words_ + w;
            std::uint64_t changed = touching_[at] ^ next_[at];
            while (changed != 0) {
                const int bit = std::countr_zero(changed);
                changed &= changed - 1;
                const auto j = static_cast<std::uint32_t>(w * 64 + static_cast<std::size_t>(bit));
                Report(i, j, (next_[at] >> bit & 1u) != 0, tracker);
            }
            touching_[at] = next_[at];
            next_[at] = 0;
        }
    }
}

void TriggerOverlaps::EndPairsOf(std::uint32_t serial, ContactTracker& tracker) {
    for (std::uint32_t s = 1; s < highWater_; ++s) {
        if (slots_[s].object == nullptr || slots_[s].serial != serial) continue;
        // Its row (when it is a trigger) and its column in every trigger's row.
        for (std::uint32_t other = 1; other < highWater_; ++other) {
            for (const auto& [row, column] : {std::pair{s, other}, std::pair{other, s}}) {
                std::uint64_t& word = touching_[row * words_ + column / 64];
                const std::uint64_t bit = std::uint64_t{1} << (column % 64);
                if ((word & bit) == 0) continue;
                word &= ~bit;
                Report(s, other, false, tracker);
            }
        }
        FreeSlot(s);
    }
}

std::size_t TriggerOverlaps::TouchingCount() const {
    std::size_t count = 0;
    for (const std::uint64_t word : touching_) count += static_cast<std::size_t>(std::popcount(word));
    return count;
}

}  // namespace engine::detail

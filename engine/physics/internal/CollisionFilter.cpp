// The layer table, the ignored pairs and the pairing rule over them.
#include "engine/physics/internal/CollisionFilter.h"

#include "engine/physics/Collider.h"

#include <algorithm>

namespace engine::detail {

CollisionFilter::CollisionFilter() {
    // One bit per layer, all 32 set: every layer starts out colliding with every other and with
    // itself.
    for (auto& m : masks_) m = 0xFFFFFFFFu;
    // Each pooled bullet ignores its shooter from its first shot on, mid-fight.
    ignored_.reserve(kIgnoredPairsKept);
}

bool CollisionFilter::SetLayerCollision(int a, int b, bool collide) {
    a = Clamp(a);
    b = Clamp(b);
    // Both rows are written together below, which keeps the table symmetric, so comparing row a
    // alone is enough to tell whether anything changed.
    const std::uint32_t before = masks_[a];
    if (collide) {
        masks_[a] |= 1u << b;
        masks_[b] |= 1u << a;
    } else {
        masks_[a] &= ~(1u << b);
        masks_[b] &= ~(1u << a);
    }
    return masks_[a] != before;
}

std::uint64_t CollisionFilter::IgnoreIdOf(const Collider& c) {
    const ObjectId id = c.id();
    // The generation is never 0 for a live object, so neither is the id.
    return (std::uint64_t{id.index} << 32) | id.generation;
}

bool CollisionFilter::IsIgnoredPair(std::uint64_t a, std::uint64_t b) const {
    if (ignored_.empty() || a == 0 || b == 0) return false;
    // Binary search relies on ignored_ staying sorted and on Key putting the lower id first, so
    // the order of the arguments does not matter.
    return std::binary_search(ignored_.begin(), ignored_.end(), Key(a, b));
}

bool CollisionFilter::IsIgnoredPair(const Collider* a, const Collider* b) const {
    if (ignored_.empty() || !a || !b) return false;
    return IsIgnoredPair(IgnoreIdOf(*a), IgnoreIdOf(*b));
}

// Scans the whole list, because the id may be either half of a pair and the sort order only helps
// with the first.
bool CollisionFilter::NamesIgnoredPair(std::uint64_t id) const {
    return std::any_of(ignored_.begin(), ignored_.end(),
                       [id](const auto& k) { return k.first == id || k.second == id; });
}

bool CollisionFilter::SetIgnoredPair(std::uint64_t a, std::uint64_t b, bool ignore) {
    const auto key = Key(a, b);
    // The lower bound is both the place to look for the key and the place to insert it, which
    // keeps the list sorted and free of duplicates.
    auto it = std::lower_bound(ignored_.begin(), ignored_.end(), key);
    const bool present = it != ignored_.end() && *it == key;
    if (ignore == present) return false;
    if (ignore)
        ignored_.insert(it, key);
    else
        ignored_.erase(it);
    return true;
}

void CollisionFilter::Forget(std::uint64_t id) {
    // remove_if keeps the remaining pairs in order, so the list needs no new sort.
    ignored_.erase(std::remove_if(ignored_.begin(), ignored_.end(),
                                  [id](const auto& k) { return k.first == id || k.second == id; }),
                   ignored_.end());
}

}  // namespace engine::detail

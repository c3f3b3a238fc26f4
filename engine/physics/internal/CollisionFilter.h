// Internal to engine/physics: which simulation objects may pair, from the layer collision
// table, the ignored collider pairs and the pairing rule. Knows nothing of Bullet, so the
// rule can be checked on plain descriptions.
#pragma once

#include "engine/objects/Object.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace engine {
class Collider;
}

namespace engine::detail {

/// How a simulation object moves, for the pairing rule.
enum class Motion : std::uint8_t { Static, Kinematic, Dynamic };

/// What the pairing rule reads of one simulation object.
struct PairTraits {
    Motion motion = Motion::Static;
    bool trigger = false;
    /// A rigid body with no collider yet: it stands in the world but touches nothing.
    bool hollow = false;
    int layer = 0;
    /// Serial of the rigid body that carries the object (0 = none): one body's parts never pair.
    std::uint32_t bodySerial = 0;
    /// Ignore-pair id of the object's (first) collider; 0 = none.
    std::uint64_t ignoreId = 0;
};

class CollisionFilter {
public:
    /// Every layer collides with every layer; no pair is ignored.
    CollisionFilter();

    /// The pairing rule; see the "Physics pairing rule" design note. Inline: the trigger pass
    /// asks it for every candidate pair of a crowd.
    bool ShouldPair(const PairTraits& a, const PairTraits& b) const {
        if (a.hollow || b.hollow) return false;
        if (a.motion == Motion::Static && b.motion == Motion::Static) return false;
        if (a.bodySerial != 0 && a.bodySerial == b.bodySerial) return false;
        if (!LayersCollide(a.layer, b.layer)) return false;
        if (a.ignoreId != 0 && b.ignoreId != 0 && !ignored_.empty() &&
            IsIgnoredPair(a.ignoreId, b.ignoreId))
            return false;
        if (a.trigger || b.trigger) return true;
        return a.motion == Motion::Dynamic || b.motion == Motion::Dynamic;
    }

    bool LayersCollide(int a, int b) const { return (masks_[Clamp(a)] >> Clamp(b) & 1u) != 0; }
    std::uint32_t LayerMaskOf(int layer) const { return masks_[Clamp(layer)]; }
    /// Returns whether the table changed.
    bool SetLayerCollision(int a, int b, bool collide);

    /// The id a collider's ignored pairs are keyed by (never 0).
    static std::uint64_t IgnoreIdOf(const Collider& c);
    bool IsIgnoredPair(std::uint64_t a, std::uint64_t b) const;
    bool IsIgnoredPair(const Collider* a, const Collider* b) const;
    bool HasIgnoredPairs() const { return !ignored_.empty(); }
    /// Whether some ignored pair names `id`.
    bool NamesIgnoredPair(std::uint64_t id) const;
    /// Returns whether the set changed.
    bool SetIgnoredPair(std::uint64_t a, std::uint64_t b, bool ignore);
    /// Drops every ignored pair that names `id`.
    void Forget(std::uint64_t id);

private:
    static int Clamp(int layer) { return layer < 0 ? 0 : (layer > 31 ? 31 : layer); }
    static std::pair<std::uint64_t, std::uint64_t> Key(std::uint64_t a, std::uint64_t b) {
        return a < b ? std::pair{a, b} : std::pair{b, a};
    }

    std::uint32_t masks_[32];
    static constexpr std::size_t kIgnoredPairsKept = 64;
    std::vector<std::pair<std::uint64_t, std::uint64_t>> ignored_;  // sorted (lower, higher)
};

}  // namespace engine::detail

/*
 * Computes a unit aim vector from one random draw against the accuracy; a miss takes a second draw
 * to pick its side. Nothing is kept between calls.
 */
#include "game/ai/butler/ButlerShootingHelper.h"

#include "engine/objects/GameObject.h"
#include "engine/math/Random.h"
#include "engine/objects/Transform.h"

namespace game {

namespace {

constexpr float kTiny = 1e-5f;
constexpr float kHitRaise = 0.1f;
constexpr float kMissRaise = 0.15f;

engine::Vector3 NormalizedOrZero(const engine::Vector3& v) {
    const float length = v.magnitude();
    return length > kTiny ? v / length : engine::Vector3::zero;
}

}  // namespace

engine::Vector3 ButlerShootingHelper::GetShotDirection(const engine::Vector3& origin,
                                                       const engine::Transform* target,
                                                       float accuracy, float inaccuracyAmount) {
    if (target == nullptr) return engine::Vector3::zero;
    engine::Vector3 dir = NormalizedOrZero(target->position() - origin);
    const bool isPlayer = target->gameObject().CompareTag("Player");
    const float r1 = engine::Random::value();
    // With accuracy 0.35 a draw of 0.2 hits and one of 0.7 misses.
    if (r1 <= accuracy) {
        if (isPlayer) dir += engine::Vector3(0.0f, kHitRaise, 0.0f);
    } else {
        // The cross product is level and at right angles to the aim; normalizing it keeps the
        // offset the same on sloped shots. Straight up or down it is zero, so there is no sideways
        // throw.
        const engine::Vector3 side =
            NormalizedOrZero(engine::Vector3::Cross(dir, engine::Vector3::up));
        const float sign = engine::Random::value() < 0.5f ? -1.0f : 1.0f;
        dir += side * (sign * inaccuracyAmount);
        if (isPlayer) dir += engine::Vector3(0.0f, kMissRaise, 0.0f);
    }
    // The raise and the offset lengthen the vector, and the caller scales it by bullet speed.
    return NormalizedOrZero(dir);
}

}  // namespace game

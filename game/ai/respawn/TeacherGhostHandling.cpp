// The ghost's straight flight between two far-apart points.
#include "game/ai/respawn/TeacherGhostHandling.h"

#include <cmath>

#include "engine/objects/GameObject.h"
#include "engine/system/Log.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Random.h"
#include "engine/objects/Time.h"
#include "game/sound/SoundManager.h"

namespace game {

void TeacherGhostHandling::OnEnable() {
    SoundManager::InvokePlaySound("GhostTeacher");
    if (points.size() < 2) {
        engine::Log::Warning("Need at least 2 points to pick start and farthest end.");
        return;
    }
    const int startIndex = engine::Random::Range(0, static_cast<int>(points.size()));
    const engine::Transform* start = points[static_cast<size_t>(startIndex)].Get();
    if (start == nullptr) {
        // A destroyed point cannot start a flight; the ghost waits for the next activation.
        engine::Log::Warning("Need at least 2 points to pick start and farthest end.");
        return;
    }
    _startPos = start->position();
    _endPos = GetFarthestPointFrom(_startPos, startIndex);
    const engine::Vector3 delta = _endPos - _startPos;
    const float length = delta.magnitude();
    _direction = length > 1e-5f ? delta / length : engine::Vector3::zero;
    transform().SetPosition(_startPos);
    ApplyInitialRotation(_direction);
    _elapsed = 0.0f;
    _moving = true;
}

engine::Vector3 TeacherGhostHandling::GetFarthestPointFrom(const engine::Vector3& startPos,
                                                           int excludeIndex) const {
    float best = -1.0f;
    engine::Vector3 result = startPos;
    for (size_t i = 0; i < points.size(); ++i) {
        if (static_cast<int>(i) == excludeIndex) continue;
        const engine::Transform* point = points[i].Get();
        if (point == nullptr) continue;
        const float distance = (point->position() - startPos).sqrMagnitude();
        if (distance > best) {
            best = distance;
            result = point->position();
        }
    }
    return result;
}

void TeacherGhostHandling::ApplyInitialRotation(const engine::Vector3& direction) {
    if (direction.sqrMagnitude() < 1e-10f) return;
    // A straight up or down flight has no heading of its own against the world's up.
    const engine::Vector3 up =
        std::abs(engine::Vector3::Dot(direction.normalized(), engine::Vector3::up)) > 0.9999f
            ? engine::Vector3::forward
            : engine::Vector3::up;
    transform().SetRotation(engine::Quaternion::LookRotation(direction, up));
}

void TeacherGhostHandling::Update() {
    if (!_moving) return;
    _elapsed += engine::Time::deltaTime();
    // A zero duration lands on the end point in the first frame of flight.
    const float t = duration > 0.0f ? engine::Mathf::Clamp01(_elapsed / duration) : 1.0f;
    transform().SetPosition(_startPos + (_endPos - _startPos) * t);
    if (t >= 1.0f) {
        _moving = false;
        gameObject().SetActive(false);
    }
}

}  // namespace game

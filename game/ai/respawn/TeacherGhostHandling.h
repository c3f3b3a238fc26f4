// The ghost teacher's flight: each time the ghost is activated it picks a random start point
// and flies in a straight line to the point farthest from it, then switches itself off.
#pragma once

#include <string>
#include <vector>

#include "engine/objects/Component.h"
#include "engine/objects/Object.h"
#include "engine/objects/Transform.h"
#include "engine/math/Vector3.h"

namespace game {

class TeacherGhostHandling : public engine::Component {
public:
    /// Candidate start and end points.
    std::vector<engine::Handle<engine::Transform>> points;
    /// "Time in seconds for the ghost to move from start to end."
    float duration = 1.0f;

    float _elapsed = 0.0f;
    engine::Vector3 _startPos;
    engine::Vector3 _endPos;
    engine::Vector3 _direction;
    bool _moving = false;

    /// The position of the point (other than `excludeIndex`) farthest from `startPos`; ties
    /// keep the earlier point; `startPos` itself when there is no other point.
    engine::Vector3 GetFarthestPointFrom(const engine::Vector3& startPos, int excludeIndex) const;
    /// Faces the ghost along `direction` (tilting included); nothing for a zero direction.
    void ApplyInitialRotation(const engine::Vector3& direction);
    /// The laugh belongs to GhostTeacher; an animation event of the same name may reach this.
    void TeacherLaugh() {}

    std::string TypeName() const override { return "TeacherGhostHandling"; }

protected:
    void OnEnable() override;
    void Update() override;
};

}  // namespace game

// The ghost teacher's voice: its animation's "TeacherLaugh" event plays the laugh.
#pragma once

#include <string>

#include "engine/objects/Component.h"

namespace game {

class GhostTeacher : public engine::Component {
public:
    /// Plays the sound "TeacherLaugh".
    void TeacherLaugh();

    std::string TypeName() const override { return "GhostTeacher"; }

protected:
    /// Hooks the animation event of the same name on the object's animator, if it has one.
    void Awake() override;
    void OnDestroy() override;
};

}  // namespace game

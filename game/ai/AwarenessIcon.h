// What an enemy knows, shown over its head: "?" while it is alert or searching, "!" while it
// chases or attacks, nothing while it idles, patrols or is down. The player can hide the marks
// (PreferenceHandler::ShowAwarenessIcons).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <typeinfo>

#include "engine/objects/Component.h"
#include "engine/objects/Object.h"

namespace engine {
class SpriteRenderer;
}

namespace game {

class StateMachine;

class AwarenessIcon : public engine::Component {
public:
    enum class Mark { None, Question, Exclamation };

    /// Object name of the mark under each enemy.
    static constexpr const char* kName = "AwarenessIcon";
    /// Height of the mark above the enemy's feet.
    static constexpr float kHeight = 2.45f;

    /// The enemy's state machine, whose current state the mark shows.
    engine::Handle<StateMachine> machine;
    engine::Handle<engine::SpriteRenderer> glyph;
    engine::Handle<engine::SpriteRenderer> badge;

    /// The mark for a state, by the state's class name ("ChaseState", "ButlerAttackState").
    static Mark MarkOf(std::string_view stateName);
    /// The mark shown now (None while hidden by the setting).
    Mark shown() const { return shown_; }

    /// Puts a mark on `enemyObject` (once) for the state machine `owner` on it.
    static AwarenessIcon* Attach(engine::GameObject& enemyObject, StateMachine& owner);

    std::string TypeName() const override { return "AwarenessIcon"; }

protected:
    void LateUpdate() override;

private:
    bool ShowMarks();
    Mark StateMark(const StateMachine& owner);

    Mark shown_ = Mark::None;
    // The setting, read again only when the stored preferences may have changed.
    bool show_ = true;
    bool showRead_ = false;
    std::uint64_t showGeneration_ = 0;
    // The mark of the state class last seen: it depends on the class alone.
    const std::type_info* markedType_ = nullptr;
    Mark markedMark_ = Mark::None;
};

}  // namespace game

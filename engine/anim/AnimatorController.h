// An animator controller as content data: named states with a length, loop flag and speed,
// clip events at normalised times, and the names of state behaviours. Immutable once loaded
// and shared by every animator that uses it.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationEvent.h"
#include "engine/content/JsonFields.h"

namespace engine {

struct AnimatorState {
    std::string name;
    /// Seconds of one pass at speed 1; always > 0.
    float length = 1.0f;
    bool loop = false;
    float speed = 1.0f;
    /// Sorted by time.
    std::vector<AnimationEvent> events;
    /// Names of StateMachineBehaviour types made for each animator entering this state.
    std::vector<std::string> behaviours;
};

class AnimatorController {
public:
    std::string name;
    std::vector<AnimatorState> states;
    /// Index of the state an animator starts in.
    int defaultState = 0;

    /// Index of the state called `stateName`, or -1.
    int FindState(std::string_view stateName) const;

    /// Reads {"name", "defaultState", "states": [{"name", "length", "loop", "speed",
    /// "events": [{"time", "function", "string", "float", "int"}], "behaviours": [...]}]}.
    /// Problems are added to `errors`; nullptr when nothing usable is left.
    static std::shared_ptr<const AnimatorController> Parse(const Json& json, ContentErrors& errors);
    /// Loads a controller from the content folder ("anim/Enemy" finds anim/Enemy.json), once
    /// per path; problems are logged as errors naming the file. nullptr when missing or invalid.
    static std::shared_ptr<const AnimatorController> Load(std::string_view path);
};

}  // namespace engine

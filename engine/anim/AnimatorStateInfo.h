// What an animator reports about the state it plays (or is fading into) on a layer.
#pragma once

#include <string_view>

namespace engine {

struct AnimatorStateInfo {
    /// Empty when there is no such state (no controller, or no transition for "next").
    std::string_view name;
    /// Cycles played: 0.5 is halfway through the first pass, 1.25 a quarter into the second.
    /// Keeps growing past 1 for states that do not loop (they hold their last pose).
    float normalizedTime = 0.0f;
    /// Seconds of one pass at speed 1.
    float length = 0.0f;
    /// The state's own speed multiplier (the animator's speed is separate).
    float speed = 1.0f;
    bool loop = false;

    bool IsName(std::string_view stateName) const { return !name.empty() && name == stateName; }
    bool valid() const { return !name.empty(); }
};

/// Progress of the running cross-fade.
struct AnimatorTransitionInfo {
    /// 0 at the start of the fade, 1 at its end.
    float normalizedTime = 0.0f;
    /// Seconds the fade lasts.
    float duration = 0.0f;
};

}  // namespace engine

// One pooled tween as the tween system keeps it: timing, loops, callbacks, what it animates
// (a plugin for a tweener, timed items for a sequence) and the objects it lives with.
// Game code never sees this type; it holds a TweenHandle.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/objects/Object.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenPlugin.h"
#include "engine/tween/TweenTypes.h"

namespace engine::tween {

inline constexpr std::uint32_t kNoTween = 0xFFFFFFFFu;

/// A tween, interval gap or callback placed on a sequence's timeline.
struct SequenceItem {
    float start = 0.0f;
    float end = 0.0f;
    std::uint32_t child = kNoTween;  // slot of a nested tween, or kNoTween for a callback
    std::function<void()> callback;
};

class TweenRecord {
public:
    // Identity and pool bookkeeping.
    std::uint32_t slot = 0;
    std::uint32_t generation = 1;
    bool alive = false;
    bool isSequence = false;
    std::uint32_t parent = kNoTween;  // owning sequence; nested tweens are not updated alone
    std::uint64_t createdFrame = 0;
    bool createdInFrame = false;

    // Settings.
    float duration = 0.0f;  // one loop, without delay
    float delay = 0.0f;
    int loops = 1;  // -1 loops forever
    LoopType loopType = LoopType::Restart;
    Ease ease = Ease::OutQuad;
    bool unscaled = false;
    bool autoKill = true;
    std::string id;
    ObjectId target;  // dies with it; DOTween::Kill(target) finds it
    ObjectId link;    // a second lifetime owner (the component whose callbacks run)

    // What it animates.
    std::unique_ptr<TweenPlugin> plugin;
    std::vector<SequenceItem> items;

    // Run state.
    bool playing = true;
    bool started = false;  // start values captured
    bool complete = false;
    float delayElapsed = 0.0f;
    double elapsed = 0.0;          // time since the end of the delay, across loops
    int loopIndex = 0;             // loop the tween is in
    float position = 0.0f;         // timeline position within the loop (reversed on yo-yo legs)
    bool sequenceEntered = false;  // sequence items at time 0 count as reached
    float lastAppendStart = 0.0f;  // where Join places the next item

    // Callbacks.
    std::function<void()> onStart, onUpdate, onStepComplete, onComplete, onKill;

    /// The span this tween takes inside a sequence: delay plus every loop (forever counts
    /// as one).
    float SpanInSequence() const {
        return delay + duration * static_cast<float>(loops < 0 ? 1 : loops);
    }
};

}  // namespace engine::tween

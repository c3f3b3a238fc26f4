// Abstract input events. The desktop front end (mouse, touch, keyboard) and headless
// tests produce the same events, so everything above this layer is front-end agnostic.
#pragma once

#include "engine/math/Vector2.h"
#include "engine/input/KeyCode.h"

#include <cstdint>
#include <vector>

namespace engine {

/// The mouse is one pointer with this id; touches use their finger ids (0, 1, ...).
inline constexpr int kMousePointerId = -1;

enum class InputEventType : std::uint8_t {
    PointerDown,
    PointerMove,  // a pressed pointer dragging, or the mouse hovering
    PointerUp,
    PointerCancel,  // the platform took the touch away: like up, but never a click
    KeyDown,
    KeyUp,
};

struct InputEvent {
    InputEventType type = InputEventType::PointerMove;
    int pointerId = kMousePointerId;
    /// Screen pixels, origin bottom-left.
    Vector2 position;
    KeyCode key = KeyCode::None;
};

/// Receives pointer events in arrival order while the input system drains its queue.
/// The UI event system is the one sink; the input layer does not know about the UI.
class IPointerEventSink {
public:
    virtual ~IPointerEventSink() = default;
    /// Called once per frame before that frame's events (layouts refresh here).
    virtual void BeginPointerFrame() {}
    virtual void OnPointerEvent(const InputEvent& event) = 0;
    /// The frame's events are all delivered.
    virtual void EndPointerFrame() {}
};

/// Sees every frame's input as it is applied (keys and pointers, in arrival order): the
/// recorder of replays. Called only for frames with events.
class IInputFrameObserver {
public:
    virtual ~IInputFrameObserver() = default;
    virtual void OnInputFrame(std::uint64_t frame, const std::vector<InputEvent>& events) = 0;
};

/// Supplies each frame's input in place of the queue: a replay. While one is installed,
/// queued events (a live window, a bot) are dropped, so the replayed run sees only its record.
class IInputFrameSource {
public:
    virtual ~IInputFrameSource() = default;
    /// Appends the events of `frame` to `out` (which arrives empty).
    virtual void EventsForFrame(std::uint64_t frame, std::vector<InputEvent>& out) = 0;
};

}  // namespace engine

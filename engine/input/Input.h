// Polled input state (keys, mouse position, touches) and the queue through which the
// front end and tests feed events. Queued events are applied at the start of the next
// frame's PreUpdate, so every component sees the same state for the whole frame.
#pragma once

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/input/InputEvent.h"
#include "engine/input/KeyCode.h"
#include "engine/input/Touch.h"

namespace engine {

class Input {
public:
    // --- Polling -----------------------------------------------------------------------
    /// Held now.
    static bool GetKey(KeyCode key);
    /// Pressed during this frame's input pass; true for that frame only.
    static bool GetKeyDown(KeyCode key);
    /// Released during this frame's input pass; true for that frame only.
    static bool GetKeyUp(KeyCode key);
    static bool anyKey();

    /// The last known position of the mouse, or of the last touch when there is no mouse.
    static Vector3 mousePosition();
    /// The mouse pointer (button 0) held, pressed this frame, released this frame.
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);

    /// Touch pointers pressed now or released this frame (the mouse is not a touch).
    static int touchCount();
    /// Index 0..touchCount()-1, in the order the touches began; out of range gives a
    /// default Touch.
    static Touch GetTouch(int index);

    // --- Feeding -----------------------------------------------------------------------
    static void QueueEvent(const InputEvent& event);
    static void QueuePointerDown(int pointerId, Vector2 position);
    static void QueuePointerMove(int pointerId, Vector2 position);
    static void QueuePointerUp(int pointerId, Vector2 position);
    static void QueuePointerCancel(int pointerId);
    static void QueueKeyDown(KeyCode key);
    static void QueueKeyUp(KeyCode key);

    /// The UI event system; pointer events are handed to it as they are applied.
    static void SetPointerSink(IPointerEventSink* sink);
    /// The recorder of replays (null for none); it sees each frame's events before they apply.
    static void SetFrameObserver(IInputFrameObserver* observer);
    /// A replay (null for none): each frame's events come from it and the queue is dropped.
    static void SetFrameSource(IInputFrameSource* source);

    /// At most this many pointers (mouse included) are tracked at once; further touches
    /// are ignored until one ends.
    static constexpr int kMaxPointers = 10;

private:
    friend class InputSystem;
    static void ProcessQueue();
    static void Clear();
};

}  // namespace engine

// Input state lives in fixed arrays and two event buffers that keep their capacity, so
// applying a frame's events allocates nothing once the buffers have grown.
#include "engine/input/Input.h"

#include <array>
#include <cstdint>
#include <vector>

#include "engine/objects/Time.h"
#include "engine/input/InputSystem.h"

namespace engine {
namespace {

// Turns queued input events into state that can be polled for a whole frame. The Queue calls only
// append to a buffer; ProcessQueue swaps that buffer out, or replaces it with a replay source's
// events, shows it to the observer, then runs each event through Apply and passes accepted pointer
// events to the sink. Apply records presses and releases as frame numbers, which the getters
// compare with Time::frameCount(), so no per-frame flags have to be cleared. All of it shares the
// single State behind S().
struct PointerSlot {
    bool used = false;
    bool pressed = false;
    bool canceled = false;
    int id = 0;
    // Taken from State::beganCounter after its increment, so a touch that has begun holds at least
    // 1; GetTouch lists touches by it.
    std::uint64_t beganOrder = 0;
    std::uint64_t downFrame = 0;
    std::uint64_t upFrame = 0;
    Vector2 position;
    Vector2 framePosition;  // where it was when this frame's events started
    Vector2 pressPosition;
};

struct State {
    std::array<bool, kKeyCodeCount> held{};
    std::array<std::uint64_t, kKeyCodeCount> downFrame{};
    std::array<std::uint64_t, kKeyCodeCount> upFrame{};
    PointerSlot mouse;
    std::array<PointerSlot, Input::kMaxPointers> touches{};
    std::uint64_t beganCounter = 0;
    Vector2 lastPointerPosition;
    // QueueEvent appends here while ProcessQueue iterates only `applying`, so a handler that
    // queues an event doesn't invalidate the running loop.
    std::vector<InputEvent> queue;
    std::vector<InputEvent> applying;
    IPointerEventSink* sink = nullptr;
    IInputFrameObserver* observer = nullptr;
    IInputFrameSource* source = nullptr;
};

// A function-local static is built on the first call, so a call made during another file's static
// initialization still finds it constructed.
State& S() {
    static State state;
    return state;
}

// Guards every index into held, downFrame and upFrame; zero and out-of-range codes are refused.
bool ValidKey(KeyCode key) {
    const int k = static_cast<int>(key);
    return k > 0 && k < kKeyCodeCount;
}

// Zero is the stamp of something that has never happened, so it is ruled out before the
// comparison.
bool ThisFrame(std::uint64_t frame) {
    return frame != 0 && frame == Time::frameCount();
}

PointerSlot* FindTouch(int id) {
    for (PointerSlot& slot : S().touches) {
        if (slot.used && slot.id == id) return &slot;
    }
    return nullptr;
}

// The mouse has its own slot and is returned even when create is false, which lets it hover
// without a press. A touch gets a new slot only when create is set, as on PointerDown; with every
// slot taken the result is null and Apply drops the event.
PointerSlot* SlotFor(int id, bool create) {
    State& s = S();
    if (id == kMousePointerId) {
        s.mouse.used = true;
        s.mouse.id = kMousePointerId;
        return &s.mouse;
    }
    if (PointerSlot* slot = FindTouch(id)) return slot;
    if (!create) return nullptr;
    for (PointerSlot& slot : s.touches) {
        if (!slot.used) {
            // Starts from a blank slot so that stamps and positions of the touch that had it
            // before don't carry over.
            slot = PointerSlot{};
            slot.used = true;
            slot.id = id;
            return &slot;
        }
    }
    return nullptr;
}

// Applies one event to the polled state; false when the event is for an untracked
// pointer and must not reach the UI either.
bool Apply(const InputEvent& e) {
    State& s = S();
    const std::uint64_t frame = Time::frameCount();
    switch (e.type) {
        case InputEventType::KeyDown:
        case InputEventType::KeyUp: {
            if (!ValidKey(e.key)) return false;
            const auto k = static_cast<std::size_t>(e.key);
            const bool down = e.type == InputEventType::KeyDown;
            // A repeated KeyDown on a held key keeps the first stamp, so key repeat doesn't make
            // GetKeyDown true again. Down and up in one batch set both stamps: GetKeyDown and
            // GetKeyUp are then true together while GetKey is false.
            if (down && !s.held[k]) s.downFrame[k] = frame;
            if (!down && s.held[k]) s.upFrame[k] = frame;
            s.held[k] = down;
            return true;
        }
        case InputEventType::PointerDown: {
            PointerSlot* slot = SlotFor(e.pointerId, true);
            if (!slot) return false;
            // Only a fresh press sets the stamps and the order; a second down on a pressed pointer
            // just updates its positions. Setting framePosition here makes a new touch's delta
            // count from where it landed.
            if (!slot->pressed) {
                slot->framePosition = e.position;
                slot->downFrame = frame;
                slot->beganOrder = ++s.beganCounter;
            }
            slot->pressed = true;
            slot->canceled = false;
            slot->pressPosition = e.position;
            slot->position = e.position;
            s.lastPointerPosition = e.position;
            return true;
        }
        case InputEventType::PointerMove: {
            PointerSlot* slot = SlotFor(e.pointerId, false);
            if (!slot) return false;
            // A lifted touch keeps its slot until the next frame, so a late move for it has to be
            // refused here.
            if (slot->id != kMousePointerId && !slot->pressed) return false;
            slot->position = e.position;
            s.lastPointerPosition = e.position;
            return true;
        }
        case InputEventType::PointerUp:
        case InputEventType::PointerCancel: {
            PointerSlot* slot = SlotFor(e.pointerId, false);
            // Refusing an up without a matching down keeps stray releases away from the sink as
            // well.
            if (!slot || !slot->pressed) return false;
            slot->pressed = false;
            slot->canceled = e.type == InputEventType::PointerCancel;
            slot->upFrame = frame;
            // QueuePointerCancel sends a default position, so a cancel leaves the pointer where it
            // last was.
            if (e.type == InputEventType::PointerUp) {
                slot->position = e.position;
                s.lastPointerPosition = e.position;
            }
            return true;
        }
    }
    return false;
}

// A released touch stays listed through the frame of its release, so pollers can see its Ended or
// Canceled phase.
bool IsTouchListed(const PointerSlot& slot) {
    return slot.used && (slot.pressed || ThisFrame(slot.upFrame));
}

}  // namespace

bool Input::GetKey(KeyCode key) {
    return ValidKey(key) && S().held[static_cast<std::size_t>(key)];
}
bool Input::GetKeyDown(KeyCode key) {
    return ValidKey(key) && ThisFrame(S().downFrame[static_cast<std::size_t>(key)]);
}
bool Input::GetKeyUp(KeyCode key) {
    return ValidKey(key) && ThisFrame(S().upFrame[static_cast<std::size_t>(key)]);
}
bool Input::anyKey() {
    for (bool h : S().held) {
        if (h) return true;
    }
    return S().mouse.pressed || touchCount() > 0;
}

Vector3 Input::mousePosition() {
    const Vector2 p = S().lastPointerPosition;
    return {p.x, p.y, 0.0f};
}

bool Input::GetMouseButton(int button) {
    return button == 0 && S().mouse.pressed;
}
bool Input::GetMouseButtonDown(int button) {
    return button == 0 && S().mouse.used && ThisFrame(S().mouse.downFrame);
}
bool Input::GetMouseButtonUp(int button) {
    return button == 0 && S().mouse.used && ThisFrame(S().mouse.upFrame);
}

int Input::touchCount() {
    int count = 0;
    for (const PointerSlot& slot : S().touches) count += IsTouchListed(slot) ? 1 : 0;
    return count;
}

// Each round finds the smallest beganOrder above the previous one. With orders 5, 2 and 9, index 1
// finds 2 in the first round and 5 in the second. A negative index skips the loop and gives a
// default Touch.
Touch Input::GetTouch(int index) {
    // Few pointers: pick the index-th by start order without sorting into a buffer.
    std::uint64_t after = 0;
    for (int i = 0; i <= index; ++i) {
        const PointerSlot* next = nullptr;
        for (const PointerSlot& slot : S().touches) {
            if (!IsTouchListed(slot) || slot.beganOrder <= after) continue;
            if (!next || slot.beganOrder < next->beganOrder) next = &slot;
        }
        if (!next) return Touch{};
        after = next->beganOrder;
        if (i == index) {
            Touch t;
            t.fingerId = next->id;
            t.position = next->position;
            t.pressPosition = next->pressPosition;
            t.deltaPosition = next->position - next->framePosition;
            // A finger that lifted and landed again within one frame carries both stamps, and the
            // pressed check lets it fall through to Began. One that landed and lifted within one
            // frame shows only its end phase.
            if (ThisFrame(next->upFrame) && !next->pressed) {
                t.phase = next->canceled ? TouchPhase::Canceled : TouchPhase::Ended;
            } else if (ThisFrame(next->downFrame)) {
                t.phase = TouchPhase::Began;
            } else {
                t.phase = t.deltaPosition.sqrMagnitude() > 0.0f ? TouchPhase::Moved
                                                                : TouchPhase::Stationary;
            }
            return t;
        }
    }
    return Touch{};
}

void Input::QueueEvent(const InputEvent& event) {
    InputSystem::EnsureRegistered();
    S().queue.push_back(event);
}

void Input::QueuePointerDown(int pointerId, Vector2 position) {
    QueueEvent({InputEventType::PointerDown, pointerId, position, KeyCode::None});
}
void Input::QueuePointerMove(int pointerId, Vector2 position) {
    QueueEvent({InputEventType::PointerMove, pointerId, position, KeyCode::None});
}
void Input::QueuePointerUp(int pointerId, Vector2 position) {
    QueueEvent({InputEventType::PointerUp, pointerId, position, KeyCode::None});
}
void Input::QueuePointerCancel(int pointerId) {
    QueueEvent({InputEventType::PointerCancel, pointerId, {}, KeyCode::None});
}
void Input::QueueKeyDown(KeyCode key) {
    QueueEvent({InputEventType::KeyDown, kMousePointerId, {}, key});
}
void Input::QueueKeyUp(KeyCode key) {
    QueueEvent({InputEventType::KeyUp, kMousePointerId, {}, key});
}

void Input::SetPointerSink(IPointerEventSink* sink) {
    InputSystem::EnsureRegistered();
    S().sink = sink;
}

void Input::SetFrameObserver(IInputFrameObserver* observer) {
    InputSystem::EnsureRegistered();
    S().observer = observer;
}

void Input::SetFrameSource(IInputFrameSource* source) {
    InputSystem::EnsureRegistered();
    S().source = source;
}

// Housekeeping comes before the new events: deltas are measured from last frame's positions, and
// slots of ended touches must be free before a new touch looks for one.
void Input::ProcessQueue() {
    State& s = S();
    // Touches that ended in an earlier frame leave the list; the rest start a new delta.
    for (PointerSlot& slot : s.touches) {
        if (slot.used && !slot.pressed && !ThisFrame(slot.upFrame)) slot.used = false;
        slot.framePosition = slot.position;
    }
    s.mouse.framePosition = s.mouse.position;

    // Events queued by handlers while this batch runs wait for the next frame.
    s.applying.swap(s.queue);
    // The swap has already emptied the queue, so this discards live events instead of letting them
    // pile up during a replay.
    if (s.source) {
        s.applying.clear();
        s.source->EventsForFrame(Time::frameCount(), s.applying);
    }
    // The observer gets the batch before Apply filters it, so rejected events are passed on to it
    // too.
    if (s.observer && !s.applying.empty()) s.observer->OnInputFrame(Time::frameCount(), s.applying);
    // Begin and End are sent even for a frame without events.
    if (s.sink) s.sink->BeginPointerFrame();
    for (const InputEvent& e : s.applying) {
        const bool pointer = e.type != InputEventType::KeyDown && e.type != InputEventType::KeyUp;
        // Apply runs first, so a sink handler that polls Input sees the state with this event
        // included.
        if (Apply(e) && pointer && s.sink) s.sink->OnPointerEvent(e);
    }
    s.applying.clear();
    if (s.sink) s.sink->EndPointerFrame();
}

void Input::Clear() {
    State& s = S();
    IPointerEventSink* sink = s.sink;
    IInputFrameObserver* observer = s.observer;
    IInputFrameSource* source = s.source;
    std::vector<InputEvent> queue = std::move(s.queue);
    std::vector<InputEvent> applying = std::move(s.applying);
    queue.clear();
    applying.clear();
    // Stamps of zero mean nothing reads as pressed or released this frame, and beganCounter can
    // restart because the touch slots are emptied with it.
    s = State{};
    // Keep the buffers' capacity and the sink; the UI event system resets itself.
    s.queue = std::move(queue);
    s.applying = std::move(applying);
    s.sink = sink;
    s.observer = observer;
    s.source = source;
}

}  // namespace engine

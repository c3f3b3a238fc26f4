// Routes pointer events from Input to UI components: each event goes to the topmost
// raycast target under the pointer (later canvases by sorting order, later siblings and
// children over earlier ones) and from there to the nearest handler up the hierarchy.
// Every pointer id keeps its own pressed, click and drag targets, so several touches
// (the joystick and the look area) work at once.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/objects/EngineLoop.h"
#include "engine/objects/Object.h"
#include "engine/math/Vector2.h"
#include "engine/input/Input.h"
#include "engine/input/InputEvent.h"

namespace engine {

class Canvas;
class Component;
class GameObject;
class Transform;

class EventSystem final : public EngineSystem, public IPointerEventSink {
public:
    static EventSystem& Instance();
    /// Registers with the engine loop and as the pointer sink of Input, once.
    static void EnsureRegistered();

    /// Pixels a pressed pointer must move from its press before a drag begins. The first
    /// drag event still carries the whole movement from the press.
    float pixelDragThreshold = 10.0f;

    /// The topmost raycast target under the screen point, or null.
    GameObject* RaycastTopmost(const Vector2& screenPoint);
    /// Whether the pointer's last known position is over a raycast target.
    bool IsPointerOverGameObject(int pointerId = kMousePointerId) const;

    SystemOrder Order() const override { return SystemOrder::EventSystem; }
    void Reset() override;

    void BeginPointerFrame() override;
    void OnPointerEvent(const InputEvent& event) override;

private:
    struct PointerState {
        bool used = false;
        bool pressed = false;
        bool dragging = false;
        int id = 0;
        Vector2 position;
        Vector2 pressPosition;
        Vector2 lastDragPosition;
        Handle<GameObject> hit;      // under the pointer at its last event
        Handle<GameObject> hovered;  // object whose enter/exit handlers were last told
        Handle<GameObject> pressObject;
        Handle<Component> downHandler;
        Handle<Component> upHandler;
        Handle<Component> clickHandler;
        Handle<Component> dragHandler;
    };

    EventSystem() = default;
    PointerState* Slot(int id, bool create);
    void Move(PointerState& st, const Vector2& position);
    void Release(PointerState& st, const Vector2& position, bool cancelled);
    void UpdateHover(PointerState& st, GameObject* hit);
    GameObject* Visit(Transform& t, const Vector2& screenPoint);
    void LayOutOncePerFrame();

    std::array<PointerState, Input::kMaxPointers + 1> pointers_{};
    std::vector<Canvas*> canvasScratch_;
    static constexpr std::uint64_t kNoFrame = ~std::uint64_t{0};
    std::uint64_t laidOutFrame_ = kNoFrame;
    bool registered_ = false;
};

}  // namespace engine

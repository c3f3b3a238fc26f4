// Routes pointer events from Input to UI components: each event goes to the topmost
// raycast target under the pointer (later canvases by sorting order, later siblings and
// children over earlier ones) and from there to the nearest handler up the hierarchy.
// Every pointer id keeps its own pressed, click and drag targets, so several touches
// (the joystick and the look area) work at once. The canvases' order and each canvas's tree,
// with the components that matter to a hit test, are kept between events and checked against
// the live hierarchy as the test walks it, so an unchanged UI costs no component lookups.
#pragma once

#include <array>
#include <cstdint>
#include <typeinfo>
#include <vector>

#include "engine/objects/EngineLoop.h"
#include "engine/objects/Object.h"
#include "engine/math/Vector2.h"
#include "engine/input/Input.h"
#include "engine/input/InputEvent.h"

namespace engine {

class Canvas;
class CanvasGroup;
class Component;
class GameObject;
class Graphic;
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

    // One object of a canvas's tree, in hit-test order (a node, then its children from the
    // last to the first, each with its subtree): what it held when the tree was taken.
    struct HitNode {
        const Transform* transform = nullptr;
        CanvasGroup* group = nullptr;  // the object's first live group and graphic then
        Graphic* graphic = nullptr;
        std::uint32_t end = 0;  // index past the node's subtree
        std::uint32_t firstComponent = 0;
        std::uint32_t componentCount = 0;
    };
    struct ComponentStamp {
        const Component* component = nullptr;
        const std::type_info* type = nullptr;
    };
    struct HitTree {
        const Canvas* canvas = nullptr;
        std::vector<HitNode> nodes;
        std::vector<ComponentStamp> components;
    };
    struct CanvasKey {
        Canvas* canvas = nullptr;
        int sortingOrder = 0;
    };

    EventSystem() = default;
    PointerState* Slot(int id, bool create);
    void Move(PointerState& st, const Vector2& position);
    void Release(PointerState& st, const Vector2& position, bool cancelled);
    void UpdateHover(PointerState& st, GameObject* hit);
    GameObject* Visit(Transform& t, const Vector2& screenPoint);
    void LayOutOncePerFrame();
    /// The root canvases, the topmost first; sorted again only when they or their order changed.
    const std::vector<Canvas*>& SortedRootCanvases();
    HitTree& TreeOf(const Canvas& canvas);
    static void Take(HitTree& tree, Transform& t);
    /// Visit through the kept tree; `stale` is set (and the walk stops) where the live hierarchy
    /// no longer matches it.
    static GameObject* VisitKept(const HitTree& tree, std::uint32_t& at, Transform& t,
                                 const Vector2& screenPoint, bool& stale);
    static bool SameComponents(const HitTree& tree, const HitNode& node, const GameObject& go);

    std::array<PointerState, Input::kMaxPointers + 1> pointers_{};
    std::vector<CanvasKey> canvasKeys_;     // the root canvases, in enabling order, last sorted
    std::vector<CanvasKey> keyScratch_;
    std::vector<Canvas*> sortedCanvases_;   // the same, topmost first
    std::vector<HitTree> trees_;
    static constexpr std::uint64_t kNoFrame = ~std::uint64_t{0};
    std::uint64_t laidOutFrame_ = kNoFrame;
    bool registered_ = false;
};

}  // namespace engine

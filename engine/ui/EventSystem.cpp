// Pointer routing. Targets are kept as handles between events: a handler may destroy or
// disable anything, and a later event for the same pointer then simply finds nobody.
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/objects/GameObject.h"
#include "engine/objects/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventInterfaces.h"
#include "engine/ui/Graphic.h"

namespace engine {
namespace {

// The nearest enabled component implementing I on `go` or its parents.
template <class I>
Component* FindHandler(GameObject* go) {
    for (Transform* t = go ? &go->transform() : nullptr; t != nullptr; t = t->parent()) {
        for (const auto& c : t->gameObject().components()) {
            if (c->IsDestroyRequested() || !c->isActiveAndEnabled()) continue;
            if (dynamic_cast<I*>(c.get())) return c.get();
        }
    }
    return nullptr;
}

template <class I>
I* Live(const Handle<Component>& h) {
    Component* c = h.Get();
    if (!c || c->IsDestroyRequested() || !c->isActiveAndEnabled()) return nullptr;
    return dynamic_cast<I*>(c);
}

GameObject* ObjectOf(Component* c) {
    return c ? &c->gameObject() : nullptr;
}

}  // namespace

EventSystem& EventSystem::Instance() {
    static EventSystem system;
    return system;
}

void EventSystem::EnsureRegistered() {
    EventSystem& system = Instance();
    if (system.registered_) return;
    system.registered_ = true;
    EngineLoop::AddSystem(&system);
    Input::SetPointerSink(&system);
}

void EventSystem::Reset() {
    pointers_ = {};
    canvasScratch_.clear();
    laidOutFrame_ = kNoFrame;
}

// Most frames carry no pointer event: they only keep the layout up with the screen and
// new canvases (the bot and --tap read widget corners to aim). A frame that hit-tests lays
// out every canvas once first, as a scaler's settings may have changed.
void EventSystem::BeginPointerFrame() {
    Canvas::UpdateCanvasesIfChanged();
}

void EventSystem::LayOutOncePerFrame() {
    const std::uint64_t frame = Time::frameCount();
    if (laidOutFrame_ == frame) {
        Canvas::UpdateCanvasesIfChanged();
        return;
    }
    laidOutFrame_ = frame;
    Canvas::ForceUpdateCanvases();
}

EventSystem::PointerState* EventSystem::Slot(int id, bool create) {
    for (PointerState& st : pointers_) {
        if (st.used && st.id == id) return &st;
    }
    if (!create) return nullptr;
    for (PointerState& st : pointers_) {
        if (!st.used) {
            st = PointerState{};
            st.used = true;
            st.id = id;
            return &st;
        }
    }
    return nullptr;
}

GameObject* EventSystem::Visit(Transform& t, const Vector2& screenPoint) {
    GameObject& go = t.gameObject();
    if (!go.activeInHierarchy()) return nullptr;
    if (const auto* group = go.GetComponent<CanvasGroup>()) {
        if (group->isActiveAndEnabled() && !group->blocksRaycasts) return nullptr;
    }
    // Reverse draw order: later children, and their subtrees, are drawn over earlier ones
    // and over their parent.
    const auto& children = t.children();
    for (std::size_t i = children.size(); i-- > 0;) {
        if (GameObject* hit = Visit(*children[i], screenPoint)) return hit;
    }
    const auto* graphic = go.GetComponent<Graphic>();
    if (graphic && graphic->isActiveAndEnabled() && graphic->raycastTarget &&
        graphic->Raycast(screenPoint, nullptr)) {
        return &go;
    }
    return nullptr;
}

GameObject* EventSystem::RaycastTopmost(const Vector2& screenPoint) {
    LayOutOncePerFrame();
    canvasScratch_.clear();
    for (Canvas* c : Canvas::allCanvases()) {
        if (c->isRootCanvas()) canvasScratch_.push_back(c);
    }
    // Highest sorting order first; among equals the later enabled one is on top.
    const auto& all = Canvas::allCanvases();
    auto indexOf = [&all](Canvas* c) { return std::find(all.begin(), all.end(), c) - all.begin(); };
    std::sort(canvasScratch_.begin(), canvasScratch_.end(), [&](Canvas* a, Canvas* b) {
        if (a->sortingOrder != b->sortingOrder) return a->sortingOrder > b->sortingOrder;
        return indexOf(a) > indexOf(b);
    });
    for (Canvas* c : canvasScratch_) {
        if (GameObject* hit = Visit(c->transform(), screenPoint)) return hit;
    }
    return nullptr;
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
    for (const PointerState& st : pointers_) {
        if (st.used && st.id == pointerId) return st.hit.Get() != nullptr;
    }
    return false;
}

void EventSystem::UpdateHover(PointerState& st, GameObject* hit) {
    GameObject* target = ObjectOf(FindHandler<IPointerEnterHandler>(hit));
    if (!target) target = ObjectOf(FindHandler<IPointerExitHandler>(hit));
    GameObject* previous = st.hovered.Get();
    if (previous == target) return;
    PointerEventData data;
    data.pointerId = st.id;
    data.position = st.position;
    data.pressPosition = st.pressPosition;
    data.pointerCurrentRaycast = hit;
    st.hovered = target;
    if (previous) {
        if (auto* h = Live<IPointerExitHandler>(
                Handle<Component>(FindHandler<IPointerExitHandler>(previous)))) {
            h->OnPointerExit(data);
        }
    }
    if (target) {
        if (auto* h = Live<IPointerEnterHandler>(
                Handle<Component>(FindHandler<IPointerEnterHandler>(target)))) {
            h->OnPointerEnter(data);
        }
    }
}

void EventSystem::OnPointerEvent(const InputEvent& e) {
    switch (e.type) {
        case InputEventType::PointerDown: {
            PointerState* st = Slot(e.pointerId, true);
            if (!st) return;
            if (st->pressed) Release(*st, st->position, true);
            st->position = e.position;
            st->pressPosition = e.position;
            st->lastDragPosition = e.position;
            st->pressed = true;
            st->dragging = false;
            GameObject* hit = RaycastTopmost(e.position);
            st->hit = hit;
            UpdateHover(*st, hit);

            Component* down = FindHandler<IPointerDownHandler>(hit);
            Component* click = FindHandler<IPointerClickHandler>(hit);
            GameObject* pressObject = down ? ObjectOf(down) : click ? ObjectOf(click) : hit;
            st->pressObject = pressObject;
            st->downHandler = down;
            st->clickHandler = click;
            st->upHandler = FindHandler<IPointerUpHandler>(pressObject);
            st->dragHandler = FindHandler<IDragHandler>(hit);

            if (auto* h = Live<IPointerDownHandler>(st->downHandler)) {
                PointerEventData data;
                data.pointerId = st->id;
                data.position = e.position;
                data.pressPosition = e.position;
                data.pointerCurrentRaycast = hit;
                data.pointerPress = pressObject;
                data.pointerDrag = ObjectOf(st->dragHandler.Get());
                h->OnPointerDown(data);
            }
            return;
        }
        case InputEventType::PointerMove: {
            PointerState* st = Slot(e.pointerId, e.pointerId == kMousePointerId);
            if (!st) return;
            if (!st->pressed) {
                // Hovering: only the mouse gets here.
                st->position = e.position;
                GameObject* hit = RaycastTopmost(e.position);
                st->hit = hit;
                UpdateHover(*st, hit);
                return;
            }
            Move(*st, e.position);
            return;
        }
        case InputEventType::PointerUp:
        case InputEventType::PointerCancel: {
            PointerState* st = Slot(e.pointerId, false);
            if (!st || !st->pressed) return;
            const bool cancelled = e.type == InputEventType::PointerCancel;
            Release(*st, cancelled ? st->position : e.position, cancelled);
            return;
        }
        case InputEventType::KeyDown:
        case InputEventType::KeyUp:
            return;
    }
}

void EventSystem::Move(PointerState& st, const Vector2& position) {
    st.position = position;
    GameObject* hit = RaycastTopmost(position);
    st.hit = hit;
    UpdateHover(st, hit);

    Component* dragComponent = st.dragHandler.Get();
    if (!dragComponent) return;
    PointerEventData data;
    data.pointerId = st.id;
    data.position = position;
    data.pressPosition = st.pressPosition;
    data.pointerCurrentRaycast = hit;
    data.pointerPress = st.pressObject.Get();
    data.pointerDrag = &dragComponent->gameObject();
    if (!st.dragging) {
        if ((position - st.pressPosition).magnitude() < pixelDragThreshold) return;
        st.dragging = true;
        data.dragging = true;
        if (auto* h = Live<IBeginDragHandler>(
                Handle<Component>(FindHandler<IBeginDragHandler>(data.pointerDrag)))) {
            h->OnBeginDrag(data);
        }
    }
    data.dragging = true;
    data.delta = position - st.lastDragPosition;
    if (data.delta == Vector2::zero) return;
    st.lastDragPosition = position;
    if (auto* h = Live<IDragHandler>(st.dragHandler)) h->OnDrag(data);
}

void EventSystem::Release(PointerState& st, const Vector2& position, bool cancelled) {
    // The release point counts as a last move, so drags see all of the gesture.
    if (!cancelled && position != st.position) Move(st, position);
    st.pressed = false;

    PointerEventData data;
    data.pointerId = st.id;
    data.position = position;
    data.pressPosition = st.pressPosition;
    data.dragging = st.dragging;
    data.pointerPress = st.pressObject.Get();
    data.pointerDrag = ObjectOf(st.dragHandler.Get());
    GameObject* hit = cancelled ? nullptr : RaycastTopmost(position);
    data.pointerCurrentRaycast = hit;

    if (auto* h = Live<IPointerUpHandler>(st.upHandler)) h->OnPointerUp(data);
    if (!cancelled) {
        Component* clickHere = FindHandler<IPointerClickHandler>(hit);
        if (clickHere && clickHere == st.clickHandler.Get()) {
            if (auto* h = Live<IPointerClickHandler>(st.clickHandler)) h->OnPointerClick(data);
        }
    }
    if (st.dragging && data.pointerDrag) {
        if (auto* h = Live<IEndDragHandler>(
                Handle<Component>(FindHandler<IEndDragHandler>(data.pointerDrag)))) {
            h->OnEndDrag(data);
        }
    }
    st.dragging = false;
    st.pressObject.Reset();
    st.downHandler.Reset();
    st.upHandler.Reset();
    st.clickHandler.Reset();
    st.dragHandler.Reset();

    if (st.id == kMousePointerId) {
        st.hit = hit;
        UpdateHover(st, hit);
    } else {
        // A lifted finger hovers nothing.
        UpdateHover(st, nullptr);
        st = PointerState{};
    }
}

}  // namespace engine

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
            // A disabled or dying component does not end the search: a later component on the same
            // object, or one on a parent, can still take the event.
            if (c->IsDestroyRequested() || !c->isActiveAndEnabled()) continue;
            if (dynamic_cast<I*>(c.get())) return c.get();
        }
    }
    return nullptr;
}

// Turns a kept handle into the interface to call, or null if the component has since gone, been
// disabled or been marked for destruction. Used right before a handler is called, as the handlers
// called earlier may have changed that.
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
    // Reset leaves this flag alone, so a reset system stays registered and is not added to the
    // loop a second time.
    if (system.registered_) return;
    system.registered_ = true;
    EngineLoop::AddSystem(&system);
    Input::SetPointerSink(&system);
}

void EventSystem::Reset() {
    // The trees and canvas lists hold raw pointers, so they are dropped together with the pointer
    // states. Clearing the frame mark makes the next hit test lay out again, even within the same
    // frame.
    pointers_ = {};
    canvasKeys_.clear();
    keyScratch_.clear();
    sortedCanvases_.clear();
    trees_.clear();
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
    // Later hit tests in the same frame take the cheaper path, which still picks up changes made
    // by handlers in between.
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
    // The free slot is looked for only after the whole array was searched for the id. With slot 0
    // free and the id in slot 1, a single pass would give the same pointer two states.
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

// Hit test that looks up components as it goes and needs no kept tree; RaycastTopmost falls back
// on it when even a fresh tree does not match.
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

const std::vector<Canvas*>& EventSystem::SortedRootCanvases() {
    keyScratch_.clear();
    for (Canvas* c : Canvas::allCanvases()) {
        // Nested canvases get no entry of their own, so their sortingOrder plays no part in this
        // ordering.
        if (c->isRootCanvas()) keyScratch_.push_back({c, c->sortingOrder});
    }
    const auto same = [](const CanvasKey& a, const CanvasKey& b) {
        return a.canvas == b.canvas && a.sortingOrder == b.sortingOrder;
    };
    // The lengths are compared too, so an added or removed canvas counts as a change even if the
    // others kept their places.
    if (std::equal(keyScratch_.begin(), keyScratch_.end(), canvasKeys_.begin(), canvasKeys_.end(),
                   same)) {
        return sortedCanvases_;
    }
    // Swapping keeps both buffers allocated; the old keys left in the scratch list are cleared on
    // the next call.
    canvasKeys_.swap(keyScratch_);
    // Highest sorting order first; among equals the later enabled one is on top. The keys are
    // in enabling order, so a stable sort on the order alone, of the reversed keys, does both
    // (an insertion sort: a handful of canvases, and no buffer to allocate).
    sortedCanvases_.clear();
    for (auto it = canvasKeys_.rbegin(); it != canvasKeys_.rend(); ++it) {
        std::size_t j = sortedCanvases_.size();
        sortedCanvases_.push_back(it->canvas);
        // Keys A0, B5, C0 in enabling order are read as C, B, A: C goes in, B moves ahead of it,
        // and A stops behind C because 0 < 0 is false, giving B, C, A. A <= here would put the
        // earlier enabled canvas on top.
        for (; j > 0 && sortedCanvases_[j - 1]->sortingOrder < it->sortingOrder; --j) {
            sortedCanvases_[j] = sortedCanvases_[j - 1];
        }
        sortedCanvases_[j] = it->canvas;
    }
    // Trees of canvases no longer on the list go; their canvases may be freed.
    trees_.erase(std::remove_if(trees_.begin(), trees_.end(),
                                [this](const HitTree& tree) {
                                    return std::find(sortedCanvases_.begin(), sortedCanvases_.end(),
                                                     tree.canvas) == sortedCanvases_.end();
                                }),
                 trees_.end());
    return sortedCanvases_;
}

// A tree added here has no nodes, so the first VisitKept on it reports stale and RaycastTopmost
// fills it. The reference holds only until another tree is added, as the vector may then move.
EventSystem::HitTree& EventSystem::TreeOf(const Canvas& canvas) {
    for (HitTree& tree : trees_) {
        if (tree.canvas == &canvas) return tree;
    }
    trees_.emplace_back();
    trees_.back().canvas = &canvas;
    return trees_.back();
}

// Appends the object and its subtree in the order VisitKept will walk them. For a root with
// children A and B, where B has a child C, the nodes are root 0, B 1, C 2, A 3, and their ends are
// 4, 3, 3, 4.
void EventSystem::Take(HitTree& tree, Transform& t) {
    const GameObject& go = t.gameObject();
    const auto index = static_cast<std::uint32_t>(tree.nodes.size());
    HitNode node;
    node.transform = &t;
    node.group = go.GetComponent<CanvasGroup>();
    node.graphic = go.GetComponent<Graphic>();
    node.firstComponent = static_cast<std::uint32_t>(tree.components.size());
    node.componentCount = static_cast<std::uint32_t>(go.components().size());
    for (const auto& c : go.components()) tree.components.push_back({c.get(), &typeid(*c)});
    tree.nodes.push_back(node);
    const auto& children = t.children();
    for (std::size_t i = children.size(); i-- > 0;) Take(tree, *children[i]);
    // Reached by index because the recursive calls grow the vector and may move its nodes.
    tree.nodes[index].end = static_cast<std::uint32_t>(tree.nodes.size());
}

// Whether the object still holds the same components in the same order. Only live components are
// dereferenced; the kept pointers are merely compared, as what they point to may be freed.
bool EventSystem::SameComponents(const HitTree& tree, const HitNode& node, const GameObject& go) {
    const auto& components = go.components();
    if (components.size() != node.componentCount) return false;
    const ComponentStamp* kept = tree.components.data() + node.firstComponent;
    for (std::size_t i = 0; i < components.size(); ++i) {
        // The type too: a freed component's address may be reused by one of another kind.
        const Component* c = components[i].get();
        if (kept[i].component != c || kept[i].type != &typeid(*c)) return false;
    }
    return true;
}

// Walks the live hierarchy and the kept nodes in step, with `at` as the index of the node expected
// next. A subtree left without a hit leaves `at` at its end, which is where the caller's next
// child must be.
GameObject* EventSystem::VisitKept(const HitTree& tree, std::uint32_t& at, Transform& t,
                                   const Vector2& screenPoint, bool& stale) {
    GameObject& go = t.gameObject();
    // These checks come before the node's group and graphic are used: those raw pointers may be
    // followed only once the same components are known to be still there.
    if (at >= tree.nodes.size() || tree.nodes[at].transform != &t ||
        !SameComponents(tree, tree.nodes[at], go)) {
        stale = true;
        return nullptr;
    }
    const HitNode& node = tree.nodes[at];
    if (!go.activeInHierarchy()) {
        // Skips the nodes of the whole subtree without checking them; changes inside it are
        // noticed when a later walk enters it.
        at = node.end;
        return nullptr;
    }
    ++at;
    // A component whose destruction is pending is skipped, as GetComponent skips it.
    CanvasGroup* group = node.group;
    if (group && group->IsDestroyRequested()) group = go.GetComponent<CanvasGroup>();
    if (group && group->isActiveAndEnabled() && !group->blocksRaycasts) {
        at = node.end;
        return nullptr;
    }
    const auto& children = t.children();
    for (std::size_t i = children.size(); i-- > 0;) {
        GameObject* hit = VisitKept(tree, at, *children[i], screenPoint, stale);
        // A hit ends the walk at once, since whatever is left lies behind it. The nodes not
        // reached stay unchecked until a walk needs them.
        if (hit || stale) return hit;
    }
    // An added child needs no test here: it meets a node of another transform, or the end of the
    // list, and is reported stale by its own visit.
    if (at != node.end) {  // fewer children than when the tree was taken
        stale = true;
        return nullptr;
    }
    const Graphic* graphic = node.graphic;
    if (graphic && graphic->IsDestroyRequested()) graphic = go.GetComponent<Graphic>();
    if (graphic && graphic->isActiveAndEnabled() && graphic->raycastTarget &&
        graphic->Raycast(screenPoint, nullptr)) {
        return &go;
    }
    return nullptr;
}

GameObject* EventSystem::RaycastTopmost(const Vector2& screenPoint) {
    LayOutOncePerFrame();
    for (Canvas* c : SortedRootCanvases()) {
        HitTree& tree = TreeOf(*c);
        std::uint32_t at = 0;
        bool stale = false;
        GameObject* hit = VisitKept(tree, at, c->transform(), screenPoint, stale);
        if (stale) {
            // Take only appends, so the old nodes and stamps must go first, and the walk then
            // starts again from node 0.
            tree.nodes.clear();
            tree.components.clear();
            Take(tree, c->transform());
            at = 0;
            stale = false;
            hit = VisitKept(tree, at, c->transform(), screenPoint, stale);
            // Only a graphic's hit test changing the hierarchy could get here.
            if (stale) hit = Visit(c->transform(), screenPoint);
        }
        if (hit) return hit;
    }
    return nullptr;
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
    for (const PointerState& st : pointers_) {
        // Answers from the last event's hit test without making a new one, so an object that has
        // since moved under a resting pointer is not noticed.
        if (st.used && st.id == pointerId) return st.hit.Get() != nullptr;
    }
    return false;
}

void EventSystem::UpdateHover(PointerState& st, GameObject* hit) {
    // Hover belongs to the object with the handler, not to the graphic that was hit. Moving from a
    // button's label to its icon gives the same target twice, so no exit or enter is sent.
    GameObject* target = ObjectOf(FindHandler<IPointerEnterHandler>(hit));
    if (!target) target = ObjectOf(FindHandler<IPointerExitHandler>(hit));
    GameObject* previous = st.hovered.Get();
    if (previous == target) return;
    PointerEventData data;
    data.pointerId = st.id;
    data.position = st.position;
    data.pressPosition = st.pressPosition;
    data.pointerCurrentRaycast = hit;
    // Recorded before the handlers run; the exit goes out first, then the enter.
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
            // The press belongs to the nearest down handler's object, else the nearest click
            // handler's, else the object hit. The up handler is searched from there, so the
            // release goes to that object or one of its parents.
            GameObject* pressObject = down ? ObjectOf(down) : click ? ObjectOf(click) : hit;
            st->pressObject = pressObject;
            st->downHandler = down;
            st->clickHandler = click;
            st->upHandler = FindHandler<IPointerUpHandler>(pressObject);
            // Searched from the hit object, independently of the press: a child can take the press
            // while a parent takes the drag.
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
            // Only the mouse may get a slot by moving, as it hovers without a press. Moves of
            // another pointer with no slot are dropped.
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
            // Ignores a release with no press on record, such as one whose down found no free
            // slot.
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
        // Measured from the press, not the last move. With a threshold of 10 and a press at x =
        // 100, a move to 106 sends nothing; a move to 112 begins the drag, and its first delta is
        // 12 because lastDragPosition is still the press.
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
    // Checked again here because OnBeginDrag may have disabled or destroyed the drag handler.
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
    // A cancelled pointer hits nothing, so it cannot click and its hover ends below.
    GameObject* hit = cancelled ? nullptr : RaycastTopmost(position);
    data.pointerCurrentRaycast = hit;

    if (auto* h = Live<IPointerUpHandler>(st.upHandler)) h->OnPointerUp(data);
    if (!cancelled) {
        Component* clickHere = FindHandler<IPointerClickHandler>(hit);
        // Compares the click handler, not the object hit, so pressing on a button's label and
        // releasing on its icon still clicks.
        if (clickHere && clickHere == st.clickHandler.Get()) {
            if (auto* h = Live<IPointerClickHandler>(st.clickHandler)) h->OnPointerClick(data);
        }
    }
    // A press that never passed the threshold gets no end message; a drag that had begun gets one
    // on cancellation too.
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

    // The mouse keeps its slot because it goes on hovering after the button is up.
    if (st.id == kMousePointerId) {
        st.hit = hit;
        UpdateHover(st, hit);
    } else {
        // A lifted finger hovers nothing.
        UpdateHover(st, nullptr);
        // Frees the slot for another pointer. This must follow UpdateHover, which still needs the
        // hovered object, id and position to send the exit.
        st = PointerState{};
    }
}

}  // namespace engine

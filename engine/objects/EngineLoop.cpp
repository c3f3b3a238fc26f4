/*
 * Drives the engine frame by frame: it turns clock readings into game time, then runs component
 * hooks, engine systems, routines and deferred destroys in a fixed order. RunFrame calls the
 * passes, and they share the one LoopState reached through L(), whose hook lists, start queue and
 * destroy queue are filled by the lifecycle operations. Hooks may change those lists while a pass
 * walks them, so entries are emptied in place, cursors are moved and additions are held back, with
 * the cleanup done later. Objects are queued by id and resolved again before use, since a hook may
 * have ended them meanwhile.
 */
#include "engine/objects/EngineLoop.h"

#include "engine/objects/Component.h"
#include "engine/objects/EngineContext.h"
#include "engine/objects/ErrandBridge.h"
#include "engine/objects/GameObject.h"
#include "engine/system/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/objects/Scene.h"
#include "engine/objects/SceneManager.h"
#include "engine/objects/Time.h"
#include "engine/objects/Transform.h"
#include "engine/system/Precondition.h"
#include "errand/ErrandScheduler.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <utility>

namespace engine {

namespace {

using detail::LoopState;

// Hands out the loop state and installs the errand host on the first call, so the host is in place
// before the caller touches the state.
LoopState& L() {
    LoopState& s = detail::Context().loop;
    if (!s.errandHosted) {
        s.errandHosted = true;  // set first: Install registers a system through here
        ErrandBridge::Install();
    }
    return s;
}

const char* HookName(int hook) {
    // Indexed by Lifecycle::Hook, so the names must stay in that enum's order: 4 gives "Update".
    static const char* names[] = {"Awake",  "OnEnable",   "Start",     "FixedUpdate",
                                  "Update", "LateUpdate", "OnDisable", "OnDestroy"};
    return names[hook];
}

void ReportHookError(Component& c, int hook, const char* what) {
    Log::Error("Exception in {}.{} on {}: {}", c.TypeName(), HookName(hook),
               c.gameObject().ScenePath(), what);
}

double RealNow() { return L().clock->Now(); }

}  // namespace

// Lifecycle hooks are protected; this friend calls them and keeps exceptions contained
// so one faulty component never stops the frame.
class Lifecycle {
public:
    // HookName's table follows this order. EngineLoop::Hook is a separate enum with its own
    // numbers (FixedUpdate is 3 here and 0 there), so the two must be mapped, not cast.
    enum Hook { Awake, OnEnable, Start, FixedUpdate, Update, LateUpdate, OnDisable, OnDestroy };
    // Returns normally even when the hook threw, so callers carry on with their own bookkeeping.
    // They set flags such as awoken_ and started_ before calling, so a hook that threw counts as
    // run and is not tried again.
    static void Call(Component& c, Hook hook) {
        try {
            switch (hook) {
                case Awake: c.Awake(); break;
                case OnEnable: c.OnEnable(); break;
                case Start: c.Start(); break;
                case FixedUpdate: c.FixedUpdate(); break;
                case Update: c.Update(); break;
                case LateUpdate: c.LateUpdate(); break;
                case OnDisable: c.OnDisable(); break;
                case OnDestroy: c.OnDestroy(); break;
            }
        } catch (const std::exception& e) {
            ReportHookError(c, hook, e.what());
        } catch (...) {
            ReportHookError(c, hook, "unknown exception");
        }
    }
};


// --- Components ------------------------------------------------------------------------

namespace {
using HookList = detail::LoopState::HookList;
using HookEntry = detail::LoopState::HookEntry;

// One bit per hook list: list 0 is 1, list 1 is 2, list 2 is 4. A baseHooks value of 5 therefore
// keeps a component out of lists 0 and 2, and it joins only list 1, the Update list.
constexpr std::uint8_t BaseBitOf(std::size_t list) { return static_cast<std::uint8_t>(1u << list); }

// Entries are kept sorted by creation order (emptied ones keep their order).
auto EntryAfter(HookList& list, std::uint64_t order) {
    // The first entry with a greater order. Emptied entries keep their order, so the search still
    // works before the list is compacted.
    return std::upper_bound(
        list.components.begin(), list.components.end(), order,
        [](std::uint64_t o, const HookEntry& e) { return o < e.order; });
}

// `baseHooks`: the lists whose hook the component is known to leave to the base class.
void JoinHookLists(std::uint64_t order, ObjectId id, std::uint8_t baseHooks) {
    for (std::size_t k = 0; k < L().hookLists.size(); ++k) {
        if ((baseHooks & BaseBitOf(k)) != 0) continue;
        HookList& list = L().hookLists[k];
        // A newly created component has the highest order yet, so it goes straight to the end. A
        // running pass reaches it there without its cursor being moved.
        if (list.components.empty() || list.components.back().order < order) {
            list.components.push_back({order, id});
            continue;
        }
        // An older component switched on again goes back to its creation-order place instead of
        // the end.
        const auto at = EntryAfter(list, order);
        const auto index = static_cast<std::size_t>(at - list.components.begin());
        list.components.insert(at, {order, id});
        // Keeps the cursor on the entry being called. With orders 1, 3, 5 and the cursor at index
        // 1, inserting order 2 lands at index 1 and pushes order 3 to index 2, so the cursor
        // becomes 2. Inserting order 4 lands at index 2, ahead of the cursor, and is visited next.
        if (list.passing && index <= list.cursor) ++list.cursor;
    }
}

void LeaveHookLists(std::uint64_t order, ObjectId id) {
    for (HookList& list : L().hookLists) {
        // The search lands just past the entries of this order, so the walk goes backwards and
        // stops at the first entry of another order.
        auto it = EntryAfter(list, order);
        // The live entry is the last one of its order (emptied ones may precede it).
        while (it != list.components.begin()) {
            --it;
            if (it->order != order) break;
            if (it->id == id) {
                // Emptied rather than erased, so the indexes a running pass relies on stay put.
                // Compact removes it at the end of the frame.
                it->id = {};
                list.dirty = true;
                break;
            }
        }
    }
}
}  // namespace

// Running and not started: it waits for the next Start pass.
void EngineLoop::BeginRunning(Component& c) {
    // Callers run OnEnable after this returns, so a hook that switches the component off again
    // finds it running and takes it out of the lists properly.
    c.running_ = true;
    JoinHookLists(c.loopOrder_, c.id(), c.baseHooks_);
    // Start runs once in a component's life, and the queued flag stops a component toggled off and
    // on before its Start from being queued twice.
    if (c.started_ || c.queuedForStart_) return;
    c.queuedForStart_ = true;
    L().startQueue.push_back({c.loopOrder_, c.id()});
}

void EngineLoop::RegisterComponent(Component& c) {
    auto& s = L();
    // Given out even when the object is inactive, so a component that wakes up late still runs in
    // its creation-order place.
    c.loopOrder_ = s.nextComponentOrder++;
    if (c.gameObject().activeInHierarchy()) {
        // Set before the hook, so Awake may itself enable the component through EnableComponent,
        // which refuses one that is not awoken.
        c.awoken_ = true;
        Lifecycle::Call(c, Lifecycle::Awake);
        // Everything is checked again because Awake may have disabled the component, deactivated
        // the object or asked for its destruction. The running_ check prevents a second OnEnable
        // when Awake already caused one.
        if (c.enabled_ && !c.running_ && c.gameObject().activeInHierarchy() && !c.IsDestroyRequested()) {
            BeginRunning(c);
            Lifecycle::Call(c, Lifecycle::OnEnable);
        }
    }
}

// Wakes components that were created while the object was inactive, then starts the enabled ones
// running. One that was awoken before gets only OnEnable, so switching an object off and on
// repeats OnEnable but not Awake.
void EngineLoop::Activate(GameObject& go) {
    // Index loops: hooks may add components to this object.
    for (std::size_t i = 1; i < go.components_.size(); ++i) {
        Component& c = *go.components_[i];
        if (!go.activeInHierarchy()) return;  // a hook deactivated us again
        if (!c.awoken_) {
            c.awoken_ = true;
            Lifecycle::Call(c, Lifecycle::Awake);
        }
        if (c.enabled_ && !c.running_ && go.activeInHierarchy() && !c.destroyed_) {
            BeginRunning(c);
            Lifecycle::Call(c, Lifecycle::OnEnable);
        }
    }
}

void EngineLoop::Deactivate(GameObject& go) {
    for (std::size_t i = 1; i < go.components_.size(); ++i) {
        Component& c = *go.components_[i];
        if (c.running_) {
            // Cleared before OnDisable, so a hook that disables the component again does not get a
            // second OnDisable.
            c.running_ = false;
            LeaveHookLists(c.loopOrder_, c.id());
            Lifecycle::Call(c, Lifecycle::OnDisable);
        }
        // Outside the running check because a disabled component on an active object may own
        // routines too. DisableComponent leaves routines alone, so they outlive switching off the
        // component but not deactivating its object.
        StopRoutines(c);
    }
}

void EngineLoop::EnableComponent(Component& c) {
    // A component that is not awoken yet is left for Activate, which calls Awake before OnEnable.
    if (c.awoken_ && !c.running_ && !c.destroyed_ && c.gameObject().activeInHierarchy()) {
        BeginRunning(c);
        Lifecycle::Call(c, Lifecycle::OnEnable);
    }
}

void EngineLoop::DisableComponent(Component& c) {
    if (c.running_) {
        c.running_ = false;
        LeaveHookLists(c.loopOrder_, c.id());
        Lifecycle::Call(c, Lifecycle::OnDisable);
    }
}

// --- Destruction ---------------------------------------------------------------------

void EngineLoop::RequestDestroy(Object& object, float delay) {
    auto& s = L();
    if (delay > 0 && std::isfinite(delay)) {
        // Measured in scaled game time, so the wait stands still while timeScale is 0. The
        // destroy-requested flag is not set yet, so until the delay ends the object counts as an
        // ordinary live one.
        s.delayedDestroys.push_back({object.id(), Time::timeAsDouble() + delay});
        return;
    }
    // Repeated requests in a frame queue the object once.
    if (object.destroyRequested_) return;
    if (dynamic_cast<Transform*>(&object)) {
        Log::Error("Destroying the transform component is not allowed: {}",
                   static_cast<Transform&>(object).gameObject().ScenePath());
        return;
    }
    object.destroyRequested_ = true;
    s.destroyQueue.push_back(object.id());
}

namespace {
void CollectTree(GameObject& go, std::vector<GameObject*>& out) {
    // A parent is added before its children, which lets the caller walk forwards for parents first
    // and backwards for children first.
    out.push_back(&go);
    for (Transform* child : go.transform().children()) CollectTree(child->gameObject(), out);
}
}  // namespace

void EngineLoop::DestroyGameObjectTree(GameObject& root) {
    // The tree is recorded before any hook runs, then walked by id, so hooks that move or end
    // objects cannot leave a bad pointer in the list.
    std::vector<GameObject*> tree;
    CollectTree(root, tree);
    std::vector<ObjectId> ids;
    ids.reserve(tree.size());
    for (GameObject* go : tree) {
        // Marks children as well as the root, so StartRoutine turns down new routines from
        // OnDisable or OnDestroy anywhere in the tree.
        go->destroyRequested_ = true;
        ids.push_back(go->id());
    }
    // OnDisable for the whole tree first, then OnDestroy, parents before children.
    for (ObjectId id : ids) {
        auto* go = static_cast<GameObject*>(Object::Resolve(id));
        if (!go) continue;
        for (std::size_t i = 1; i < go->components_.size(); ++i) {
            Component& c = *go->components_[i];
            DisableComponent(c);
            StopRoutines(c);
            CancelInvokes(c, nullptr);
        }
    }
    for (ObjectId id : ids) {
        auto* go = static_cast<GameObject*>(Object::Resolve(id));
        if (!go) continue;
        for (std::size_t i = 1; i < go->components_.size(); ++i) {
            Component& c = *go->components_[i];
            // A component that never had Awake gets no OnDestroy, and destroyed_ keeps the hook
            // from running twice.
            if (c.awoken_ && !c.destroyed_) {
                c.destroyed_ = true;
                Lifecycle::Call(c, Lifecycle::OnDestroy);
            }
        }
    }
    // Free children first so no parent pointer dangles while a child is released.
    for (auto it = ids.rbegin(); it != ids.rend(); ++it) {
        auto* go = static_cast<GameObject*>(Object::Resolve(*it));
        if (!go) continue;
        // Links are cut in both directions before the object is freed, so neither its children nor
        // its parent keeps a pointer to it.
        go->transform().DetachChildren();
        if (go->transform().parent()) go->transform().parent()->RemoveChild(&go->transform());
        Scene* scene = go->scene();
        std::unique_ptr<GameObject> owned = scene ? scene->Release(*go) : nullptr;
        // `owned` frees the object and its components here.
    }
}

void EngineLoop::DestroyNow(Object& object) {
    if (auto* go = dynamic_cast<GameObject*>(&object)) {
        DestroyGameObjectTree(*go);
        return;
    }
    auto* c = dynamic_cast<Component*>(&object);
    if (!c) return;
    if (dynamic_cast<Transform*>(c)) {
        Log::Error("Destroying the transform component is not allowed: {}", c->gameObject().ScenePath());
        return;
    }
    DisableComponent(*c);
    StopRoutines(*c);
    CancelInvokes(*c, nullptr);
    if (c->awoken_ && !c->destroyed_) {
        c->destroyed_ = true;
        Lifecycle::Call(*c, Lifecycle::OnDestroy);
    }
    auto& list = c->gameObject().components_;
    // Looked up only now, since the hooks above may have added or removed components and shifted
    // the positions.
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == c; });
    // Erasing the entry drops the object's hold on the component, so `c` must not be used after
    // this.
    if (it != list.end()) list.erase(it);
}

// --- Routines and named calls ---------------------------------------------------------

Coroutine EngineLoop::StartRoutine(Component& owner, Routine routine) {
    if (!routine) return {};
    // Only the object has to be active. A disabled component on an active object can still start a
    // routine.
    if (!owner.gameObject().activeInHierarchy() || owner.IsDestroyRequested()) {
        Log::Error("Coroutine couldn't be started because the game object '{}' is inactive!",
                   owner.gameObject().name);
        return {};
    }
    return L().routines.Start(owner, std::move(routine));
}

void EngineLoop::StopRoutine(Component& owner, Coroutine routine) { L().routines.Stop(owner, routine); }
void EngineLoop::StopRoutines(Component& owner) { L().routines.StopAll(owner); }

void EngineLoop::AddInvoke(Component& owner, std::string_view name, double delay, double repeatRate,
                           std::function<void()> fn) {
    if (!fn) return;
    L().routines.AddInvoke(owner, name, delay, repeatRate, std::move(fn));
}

void EngineLoop::CancelInvokes(Component& owner, const std::string_view* name) {
    L().routines.CancelInvokes(owner, name);
}

bool EngineLoop::HasInvoke(const Component& owner, const std::string_view* name) {
    return L().routines.HasInvoke(owner, name);
}

RoutineScheduler& EngineLoop::routines() { return L().routines; }

// --- The frame -------------------------------------------------------------------------

namespace {

void InsertSystem(EngineSystem* system) {
    auto& systems = L().systems;
    // The search reads every entry it lands on, so the list must be sorted and free of nulls. That
    // is why systems are inserted only when no pass is running.
    const auto place = std::lower_bound(
        systems.begin(), systems.end(), system,
        [](EngineSystem* a, EngineSystem* b) { return a->Order() < b->Order(); });
    MAGPIE_FAIL_COND_MSG(place != systems.end() && (*place)->Order() == system->Order(),
                         "another system already holds this SystemOrder place");
    systems.insert(place, system);
}

// A pass walks the systems by index, so systems added or removed by a hook join or leave
// once the outermost pass is over: an insert mid-pass would skip or repeat a system.
template <class Fn>
void ForSystems(Fn&& call) {
    auto& s = L();
    // Counts nested passes. If a hook runs a whole frame, the inner passes end with the count
    // still above zero and leave the cleanup to the outermost one.
    ++s.systemsPasses;
    for (std::size_t i = 0; i < s.systems.size(); ++i) {
        if (s.systems[i]) call(*s.systems[i]);
    }
    if (--s.systemsPasses > 0) return;
    // Nulls go first, so a system removed and added again during the pass finds its old place
    // free.
    std::erase(s.systems, nullptr);
    // The pending list is moved out before the loop, so it is already empty while its systems are
    // inserted.
    for (EngineSystem* added : std::exchange(s.pendingSystems, {})) InsertSystem(added);
}

void ForSystems(void (EngineSystem::*hook)()) {
    ForSystems([hook](EngineSystem& system) { (system.*hook)(); });
}

}  // namespace

// Start runs in creation order, as if the pass walked every component: one that begins
// running during the pass gets Start in it if it comes after the component being started,
// else at the next pass.
void EngineLoop::StartPass() {
    auto& queue = L().startQueue;
    if (queue.empty()) return;
    const auto byOrder = [](const LoopState::StartEntry& a, const LoopState::StartEntry& b) {
        return a.order < b.order;
    };
    // Entries are queued in the order components began running, which differs from creation order
    // when an older one is switched on late.
    std::sort(queue.begin(), queue.end(), byOrder);
    std::uint64_t reached = 0;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < queue.size(); ++i) {
        // A copy, because a Start hook may grow the queue and move its storage.
        const LoopState::StartEntry entry = queue[i];
        auto* c = static_cast<Component*>(Object::Resolve(entry.id));
        if (c == nullptr) continue;
        if (c->started_ || !c->running_) {
            c->queuedForStart_ = false;  // queued again when it runs again
            continue;
        }
        if (entry.order < reached) {
            // Kept for the next pass. If starting order 5 switches on orders 3 and 7, then 3 is
            // behind and moves to the front of the queue, while 7 starts in this pass. `kept`
            // never passes `i`, so no unread entry is overwritten, and the queued flag stays set.
            queue[kept++] = entry;
            continue;
        }
        c->started_ = true;
        c->queuedForStart_ = false;
        reached = entry.order;
        const std::size_t before = queue.size();
        Lifecycle::Call(*c, Lifecycle::Start);
        // Only the part not yet visited is sorted, which leaves the kept entries at the front
        // alone.
        if (queue.size() != before) std::sort(queue.begin() + static_cast<std::ptrdiff_t>(i) + 1, queue.end(), byOrder);
    }
    queue.resize(kept);
}

void EngineLoop::BehaviourPass(Hook hook) {
    const auto index = static_cast<std::size_t>(hook);
    auto& list = L().hookLists[index];
    const auto baseBit = BaseBitOf(index);
    const Lifecycle::Hook which = hook == Hook::FixedUpdate ? Lifecycle::FixedUpdate
                                  : hook == Hook::Update    ? Lifecycle::Update
                                                            : Lifecycle::LateUpdate;
    // By index: a hook may create components (they join the list's end) or switch earlier
    // ones on (they join before the cursor, which moves on past them).
    const bool outerPassing = list.passing;  // a frame run from inside a hook
    // An inner frame walks this same list with the same cursor field, so the outer position is
    // saved here and put back at the end.
    const std::size_t outerCursor = list.cursor;
    list.passing = true;
    for (list.cursor = 0; list.cursor < list.components.size(); ++list.cursor) {
        const ObjectId id = list.components[list.cursor].id;
        if (id == ObjectId{}) continue;
        auto* c = static_cast<Component*>(Object::Resolve(id));
        if (c == nullptr) {
            list.components[list.cursor].id = {};
            list.dirty = true;
            continue;
        }
        // The entry stays in the list. A component that has begun running but is still waiting for
        // Start is passed over until then.
        if (!c->running_ || !c->started_) continue;
        Lifecycle::Call(*c, which);
        if ((c->baseHooks_ & baseBit) != 0) {
            // The entry may have moved while the hook ran; the cursor moved with it.
            list.components[list.cursor].id = {};
            list.dirty = true;
        }
    }
    list.passing = outerPassing;
    list.cursor = outerCursor;
}

void EngineLoop::FixedSteps() {
    auto& st = detail::Context().time;
    // Read once, so a hook that changes fixedDeltaTime affects the next frame's steps, not the
    // ones left in this frame.
    const double step = st.fixedDeltaTime;
    // The small tolerance stops rounding from putting off a step that is due. With a step of 0.02,
    // fixedTime at 0 and time at 0.05, two steps run and about 0.01 s carries over to later
    // frames.
    while (st.fixedTime + step <= st.time + 1e-9) {
        st.fixedTime += step;
        st.inFixedTimeStep = true;
        ForSystems(&EngineSystem::PreFixedStep);
        BehaviourPass(Hook::FixedUpdate);
        ForSystems([step](EngineSystem& system) { system.FixedStep(static_cast<float>(step)); });
        L().routines.Resume(RoutinePass::FixedStep);
        st.inFixedTimeStep = false;
    }
}

void EngineLoop::EndOfFramePass() {
    auto& s = L();
    s.routines.Resume(RoutinePass::EndOfFrame);
    const double now = Time::timeAsDouble();
    // Runs before the destroy queue is emptied, so objects whose delay has ended go in this same
    // frame.
    for (std::size_t i = 0; i < s.delayedDestroys.size();) {
        if (s.delayedDestroys[i].due <= now) {
            if (Object* o = Object::Resolve(s.delayedDestroys[i].id)) RequestDestroy(*o, 0);
            // The last entry fills the gap, so `i` stays where it is and that entry is checked
            // next. The list's order is not kept.
            s.delayedDestroys[i] = s.delayedDestroys.back();
            s.delayedDestroys.pop_back();
        } else {
            ++i;
        }
    }
    // Destroy handlers may destroy more; keep going until the queue stays empty.
    while (!s.destroyQueue.empty()) {
        // The swap leaves the queue empty to collect requests made by OnDestroy hooks, while the
        // loop walks a list that those requests cannot grow.
        s.destroyScratch.swap(s.destroyQueue);
        for (ObjectId id : s.destroyScratch) {
            if (Object* o = Object::Resolve(id)) DestroyNow(*o);
        }
        s.destroyScratch.clear();
    }
    ForSystems(&EngineSystem::EndOfFrame);
    SceneManager::AdvanceAsyncLoads();
    SceneManager::ProcessPendingLoad();
    Compact();
}

// Runs last in the frame, after its own passes have finished with their cursors, because erasing
// entries shifts the indexes.
void EngineLoop::Compact() {
    auto& s = L();
    for (auto& list : s.hookLists) {
        if (!list.dirty) continue;
        std::erase_if(list.components, [](const HookEntry& e) { return e.id == ObjectId{}; });
        list.dirty = false;
    }
    s.routines.Reclaim();
}

void EngineLoop::RunFrame() {
    auto& s = L();
    auto& st = detail::Context().time;
    const double now = RealNow();
    double realDelta = now - s.lastFrameReal;
    s.lastFrameReal = now;
    // Written this way round so that NaN counts as zero too, as does a clock that went backwards.
    if (!(realDelta >= 0)) realDelta = 0;
    // A long stall does not turn into a burst of catch-up work. After a 2 s stall with the default
    // limit of 1/3 s, unscaled time moves on by about 0.333 s, and at a timeScale of 0.5 game time
    // moves on by about 0.167 s.
    const double cut = std::min<double>(realDelta, st.maximumDeltaTime);

    ++st.frameCount;
    st.unscaledDeltaTime = static_cast<float>(cut);
    st.unscaledTime += cut;
    st.deltaTime = static_cast<float>(cut * st.timeScale);
    st.time += cut * st.timeScale;
    s.inFrame = true;

    StartPass();
    FixedSteps();
    ForSystems(&EngineSystem::FrameStart);
    ForSystems(&EngineSystem::PreUpdate);
    StartPass();
    BehaviourPass(Hook::Update);
    s.routines.RunInvokes();
    s.routines.Resume(RoutinePass::Frame);
    ForSystems(&EngineSystem::PostUpdate);
    BehaviourPass(Hook::LateUpdate);
    ForSystems(&EngineSystem::LateFrame);
    EndOfFramePass();
    s.inFrame = false;
}

void EngineLoop::StepVirtual(double seconds) {
    // With another kind of clock installed, `seconds` has no effect and the frame uses that
    // clock's own reading.
    if (VirtualClock* vc = virtualClock()) vc->Advance(seconds);
    RunFrame();
}

void EngineLoop::SetClock(std::unique_ptr<IClock> clock) {
    auto& s = L();
    s.clock = clock ? std::move(clock) : std::make_unique<VirtualClock>();
    // The new clock's current reading becomes the last frame's time, so the first frame after a
    // switch does not measure the gap between two unrelated clocks. Going from 10 s to a clock
    // that reads 5000 s gives no 4990 s jump.
    s.lastFrameReal = s.clock->Now();
}

IClock& EngineLoop::clock() { return *L().clock; }
VirtualClock* EngineLoop::virtualClock() { return dynamic_cast<VirtualClock*>(L().clock.get()); }
bool EngineLoop::inFrame() { return L().inFrame; }
bool EngineLoop::isQuitting() { return L().quitting; }

void EngineLoop::AddSystem(EngineSystem* system) {
    MAGPIE_FAIL_COND_MSG(system == nullptr, "AddSystem needs a system");
    auto& s = L();
    // The pending list is searched too, so registering a system twice during one pass does not
    // queue it twice.
    if (std::ranges::find(s.systems, system) != s.systems.end() ||
        std::ranges::find(s.pendingSystems, system) != s.pendingSystems.end()) {
        return;
    }
    if (s.systemsPasses > 0) {
        s.pendingSystems.push_back(system);
        return;
    }
    InsertSystem(system);
}

void EngineLoop::RemoveSystem(EngineSystem* system) {
    auto& s = L();
    std::erase(s.pendingSystems, system);
    if (s.systemsPasses > 0) {
        // Nulled in place to keep the running pass's index right. ForSystems skips the null and
        // erases it once the outermost pass ends.
        std::ranges::replace(s.systems, system, nullptr);
        return;
    }
    std::erase(s.systems, system);
}

namespace {
void ForEachComponent(void (*fn)(Component&, bool), bool arg) {
    SceneManager::ForEachLoadedObject([&](GameObject& go) {
        // The size is read on each turn, so a callback may add components. There is no running
        // check, so disabled components are told as well.
        for (std::size_t i = 1; i < go.components().size(); ++i) fn(*go.components()[i], arg);
    });
}
}  // namespace

void EngineLoop::NotifyApplicationPause(bool paused) {
    ForEachComponent([](Component& c, bool p) { c.OnApplicationPause(p); }, paused);
    // A phone may kill a backgrounded app without any quit: keep what the player earned.
    if (paused) PlayerPrefs::Save();
}

void EngineLoop::NotifyApplicationFocus(bool hasFocus) {
    // Gaining focus does nothing here, and components are not told of either change.
    if (!hasFocus) PlayerPrefs::Save();
}

void EngineLoop::NotifyApplicationQuit() {
    // Set first, so isQuitting() is already true in every callback below.
    L().quitting = true;
    ForEachComponent([](Component& c, bool) { c.OnApplicationQuit(); }, false);
    CORVID::Tasks::ErrandScheduler::OnApplicationQuit();
    PlayerPrefs::Save();
}

void EngineLoop::Shutdown() {
    L();  // the errand host is in place before anything is torn down
    SceneManager::UnloadAll();
    // Runs after the scenes are unloaded, so components can still use the systems in their last
    // hooks.
    ForSystems(&EngineSystem::Reset);
    // After the teardown, whose OnDisable calls unsubscribe and stop routines.
    detail::Context().Reset();
#if MAGPIE_DEBUG
    // The handle table survives the reset, so whatever is still registered at this point has
    // outlived its scene.
    Object::ForEachLive(
        [](Object& o, void*) {
            std::string where = o.name;
            if (auto* go = dynamic_cast<GameObject*>(&o)) where = go->ScenePath();
            if (auto* c = dynamic_cast<Component*>(&o)) where = c->gameObject().ScenePath();
            Log::Warning("Object still alive at shutdown: {} ({})", where, o.TypeName());
        },
        nullptr);
#endif
    // The reset leaves errandHosted set, so L() would not install the host again. It is done
    // directly here.
    ErrandBridge::Install();
}

}  // namespace engine

#include "engine/objects/EngineLoop.h"

#include "engine/objects/Component.h"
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
#include <deque>
#include <exception>
#include <utility>

namespace engine {

namespace {

struct RoutineSlot {
    Component* owner = nullptr;
    std::uint32_t generation = 1;
    bool alive = false;
    bool running = false;  // inside MoveNext: stopping must not free the frame
    std::vector<Routine> stack;  // root first; the last entry is the one waiting
    YieldKind wait = YieldKind::NextFrame;
    const YieldInstruction* instruction = nullptr;
    double deadline = 0;
    std::uint64_t yieldFrame = 0;
};

struct InvokeEntry {
    Component* owner = nullptr;
    std::string name;
    double due = 0;
    double repeatRate = -1;
    std::function<void()> fn;
    std::uint64_t addedFrame = 0;
    bool alive = false;
};

struct DelayedDestroy {
    ObjectId id;
    double due;
};

struct LoopState {
    std::unique_ptr<IClock> clock = std::make_unique<VirtualClock>();
    double lastFrameReal = 0;
    bool inFrame = false;
    bool quitting = false;
    bool errandHosted = false;

    std::vector<Component*> behaviours;
    bool behavioursDirty = false;
    std::deque<RoutineSlot> routines;  // deque: slots keep their address while others start
    std::vector<std::uint32_t> freeRoutines;
    std::vector<InvokeEntry> invokes;
    std::vector<ObjectId> destroyQueue;
    std::vector<ObjectId> destroyScratch;
    std::vector<DelayedDestroy> delayedDestroys;
    std::vector<EngineSystem*> systems;  // in SystemOrder; null for one removed mid-pass
    std::vector<EngineSystem*> pendingSystems;  // added during a systems pass
    int systemsPasses = 0;  // systems passes running (a hook may run a nested frame)
};

LoopState& L() {
    static LoopState s;
    if (!s.errandHosted) {
        s.errandHosted = true;  // set first: Install registers a system through here
        ErrandBridge::Install();
    }
    return s;
}

const char* HookName(int hook) {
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
    static int& RoutineCount(Component& c) { return c.routineCount_; }
    enum Hook { Awake, OnEnable, Start, FixedUpdate, Update, LateUpdate, OnDisable, OnDestroy };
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

void EngineLoop::RegisterComponent(Component& c) {
    auto& s = L();
    c.loopIndex_ = static_cast<int>(s.behaviours.size());
    s.behaviours.push_back(&c);
    if (c.gameObject().activeInHierarchy()) {
        c.awoken_ = true;
        Lifecycle::Call(c, Lifecycle::Awake);
        if (c.enabled_ && !c.running_ && c.gameObject().activeInHierarchy() && !c.IsDestroyRequested()) {
            c.running_ = true;
            Lifecycle::Call(c, Lifecycle::OnEnable);
        }
    }
}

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
            c.running_ = true;
            Lifecycle::Call(c, Lifecycle::OnEnable);
        }
    }
}

void EngineLoop::Deactivate(GameObject& go) {
    for (std::size_t i = 1; i < go.components_.size(); ++i) {
        Component& c = *go.components_[i];
        if (c.running_) {
            c.running_ = false;
            Lifecycle::Call(c, Lifecycle::OnDisable);
        }
        StopRoutines(c);
    }
}

void EngineLoop::EnableComponent(Component& c) {
    if (c.awoken_ && !c.running_ && !c.destroyed_ && c.gameObject().activeInHierarchy()) {
        c.running_ = true;
        Lifecycle::Call(c, Lifecycle::OnEnable);
    }
}

void EngineLoop::DisableComponent(Component& c) {
    if (c.running_) {
        c.running_ = false;
        Lifecycle::Call(c, Lifecycle::OnDisable);
    }
}

// --- Destruction ---------------------------------------------------------------------

void EngineLoop::RequestDestroy(Object& object, float delay) {
    auto& s = L();
    if (delay > 0 && std::isfinite(delay)) {
        s.delayedDestroys.push_back({object.id(), Time::timeAsDouble() + delay});
        return;
    }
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
    out.push_back(&go);
    for (Transform* child : go.transform().children()) CollectTree(child->gameObject(), out);
}
}  // namespace

void EngineLoop::DestroyGameObjectTree(GameObject& root) {
    std::vector<GameObject*> tree;
    CollectTree(root, tree);
    std::vector<ObjectId> ids;
    ids.reserve(tree.size());
    for (GameObject* go : tree) {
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
        for (std::size_t i = 1; i < go->components_.size(); ++i) {
            Component& c = *go->components_[i];
            if (c.loopIndex_ >= 0) {
                L().behaviours[static_cast<std::size_t>(c.loopIndex_)] = nullptr;
                L().behavioursDirty = true;
            }
        }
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
    if (c->loopIndex_ >= 0) {
        L().behaviours[static_cast<std::size_t>(c->loopIndex_)] = nullptr;
        L().behavioursDirty = true;
    }
    auto& list = c->gameObject().components_;
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == c; });
    if (it != list.end()) list.erase(it);
}

// --- Routines --------------------------------------------------------------------------

namespace {

void KillSlot(RoutineSlot& slot) {
    if (!slot.alive) return;
    slot.alive = false;
    if (slot.owner) --Lifecycle::RoutineCount(*slot.owner);
}

}  // namespace

Coroutine EngineLoop::StartRoutine(Component& owner, Routine routine) {
    if (!routine) return {};
    if (!owner.gameObject().activeInHierarchy() || owner.IsDestroyRequested()) {
        Log::Error("Coroutine couldn't be started because the game object '{}' is inactive!",
                   owner.gameObject().name);
        return {};
    }
    auto& s = L();
    std::uint32_t index;
    if (!s.freeRoutines.empty()) {
        index = s.freeRoutines.back();
        s.freeRoutines.pop_back();
    } else {
        index = static_cast<std::uint32_t>(s.routines.size());
        s.routines.emplace_back();
    }
    RoutineSlot& slot = s.routines[index];
    slot.owner = &owner;
    slot.alive = true;
    slot.stack.clear();
    slot.stack.push_back(std::move(routine));
    ++owner.routineCount_;
    const Coroutine handle{index + 1, slot.generation};
    AdvanceRoutine(index);
    return handle;
}

void EngineLoop::AdvanceRoutine(std::uint32_t index) {
    auto& s = L();
    RoutineSlot& slot = s.routines[index];
    while (slot.alive && !slot.stack.empty()) {
        Routine& top = slot.stack.back();
        bool suspended = false;
        slot.running = true;
        try {
            suspended = top.MoveNext();
        } catch (const std::exception& e) {
            Log::Error("Exception in coroutine of {} on {}: {}", slot.owner->TypeName(),
                       slot.owner->gameObject().ScenePath(), e.what());
            suspended = false;
            slot.running = false;
            KillSlot(slot);
            break;
        }
        slot.running = false;
        if (!slot.alive) break;  // stopped from inside
        if (!suspended) {
            slot.stack.pop_back();  // finished: resume the parent at once
            continue;
        }
        const YieldKind kind = top.CurrentKind();
        if (kind == YieldKind::Nested) {
            Routine child = top.TakeNested();
            if (child) {
                slot.stack.push_back(std::move(child));
                continue;
            }
        }
        slot.wait = kind == YieldKind::Nested ? YieldKind::NextFrame : kind;
        slot.instruction = top.CurrentInstruction();
        slot.yieldFrame = Time::frameCount();
        if (kind == YieldKind::Seconds) {
            slot.deadline = Time::timeAsDouble() + static_cast<const WaitForSeconds*>(slot.instruction)->seconds;
        } else if (kind == YieldKind::Realtime) {
            slot.deadline = RealNow() + static_cast<const WaitForSecondsRealtime*>(slot.instruction)->seconds;
        }
        return;
    }
    KillSlot(slot);
}

void EngineLoop::StopRoutine(Component& owner, Coroutine routine) {
    auto& s = L();
    if (!routine || routine.slot > s.routines.size()) return;
    RoutineSlot& slot = s.routines[routine.slot - 1];
    if (slot.alive && slot.owner == &owner && slot.generation == routine.generation) KillSlot(slot);
}

void EngineLoop::StopRoutines(Component& owner) {
    if (owner.routineCount_ == 0) return;
    for (auto& slot : L().routines) {
        if (slot.alive && slot.owner == &owner) KillSlot(slot);
    }
}

// --- Invokes -----------------------------------------------------------------------------

void EngineLoop::AddInvoke(Component& owner, std::string name, double delay, double repeatRate,
                           std::function<void()> fn) {
    if (!fn) return;
    auto& s = L();
    InvokeEntry entry;
    entry.owner = &owner;
    entry.name = std::move(name);
    entry.due = Time::timeAsDouble() + std::max(0.0, delay);
    entry.repeatRate = repeatRate;
    entry.fn = std::move(fn);
    entry.addedFrame = Time::frameCount();
    entry.alive = true;
    ++owner.invokeCount_;
    s.invokes.push_back(std::move(entry));
}

void EngineLoop::CancelInvokes(Component& owner, const std::string* name) {
    if (owner.invokeCount_ == 0) return;
    for (auto& e : L().invokes) {
        if (e.alive && e.owner == &owner && (!name || e.name == *name)) {
            e.alive = false;
            --owner.invokeCount_;
        }
    }
}

bool EngineLoop::HasInvoke(const Component& owner, const std::string* name) {
    if (owner.invokeCount_ == 0) return false;
    for (const auto& e : L().invokes) {
        if (e.alive && e.owner == &owner && (!name || e.name == *name)) return true;
    }
    return false;
}

// --- The frame -------------------------------------------------------------------------

namespace {

void InsertSystem(EngineSystem* system) {
    auto& systems = L().systems;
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
    ++s.systemsPasses;
    for (std::size_t i = 0; i < s.systems.size(); ++i) {
        if (s.systems[i]) call(*s.systems[i]);
    }
    if (--s.systemsPasses > 0) return;
    std::erase(s.systems, nullptr);
    for (EngineSystem* added : std::exchange(s.pendingSystems, {})) InsertSystem(added);
}

void ForSystems(void (EngineSystem::*hook)()) {
    ForSystems([hook](EngineSystem& system) { (system.*hook)(); });
}

}  // namespace

void EngineLoop::StartPass() {
    auto& b = L().behaviours;
    for (std::size_t i = 0; i < b.size(); ++i) {
        Component* c = b[i];
        if (c && c->running_ && !c->started_) {
            c->started_ = true;
            Lifecycle::Call(*c, Lifecycle::Start);
        }
    }
}

void EngineLoop::BehaviourPass(int hook) {
    auto& b = L().behaviours;
    const auto which = static_cast<Lifecycle::Hook>(hook);
    for (std::size_t i = 0; i < b.size(); ++i) {
        Component* c = b[i];
        if (c && c->running_ && c->started_) Lifecycle::Call(*c, which);
    }
}

void EngineLoop::RunInvokes() {
    auto& s = L();
    const double now = Time::timeAsDouble();
    const std::uint64_t frame = Time::frameCount();
    // Index loop: an invoked function may add invokes (appended, due later).
    for (std::size_t i = 0; i < s.invokes.size(); ++i) {
        if (!s.invokes[i].alive || s.invokes[i].addedFrame >= frame || now < s.invokes[i].due) continue;
        InvokeEntry& e = s.invokes[i];
        Component* owner = e.owner;
        if (e.repeatRate > 0) {
            e.due += e.repeatRate;
            if (e.due < now) e.due = now + e.repeatRate;  // no burst after a long hitch
        } else {
            e.alive = false;
            --owner->invokeCount_;
        }
        // Copy: the call may add invokes and move the vector.
        auto fn = s.invokes[i].repeatRate > 0 ? s.invokes[i].fn : std::move(s.invokes[i].fn);
        try {
            fn();
        } catch (const std::exception& ex) {
            Log::Error("Exception in invoked call of {} on {}: {}", owner->TypeName(),
                       owner->gameObject().ScenePath(), ex.what());
        }
    }
}

namespace {
// Wait durations are floats: 0.1f is a hair above 0.1, and a frame that lands exactly on
// the deadline in double time must still count as due.
constexpr double kDeadlineSlack = 1e-6;

bool IsDue(RoutineSlot& slot, std::uint64_t frame) {
    if (slot.yieldFrame >= frame) return false;
    switch (slot.wait) {
        case YieldKind::NextFrame: return true;
        case YieldKind::Seconds: return Time::timeAsDouble() + kDeadlineSlack >= slot.deadline;
        case YieldKind::Realtime: return RealNow() + kDeadlineSlack >= slot.deadline;
        case YieldKind::Until: {
            auto* w = static_cast<const WaitUntil*>(slot.instruction);
            return !w->predicate || w->predicate();
        }
        case YieldKind::While: {
            auto* w = static_cast<const WaitWhile*>(slot.instruction);
            return !w->predicate || !w->predicate();
        }
        case YieldKind::Custom:
            return !const_cast<CustomYieldInstruction*>(
                        static_cast<const CustomYieldInstruction*>(slot.instruction))->keepWaiting();
        case YieldKind::AsyncOp: return static_cast<const AsyncOperation*>(slot.instruction)->isDone();
        default: return false;
    }
}
}  // namespace

void EngineLoop::ResumeRoutines(int kind) {
    auto& s = L();
    const std::uint64_t frame = Time::frameCount();
    for (std::uint32_t i = 0; i < s.routines.size(); ++i) {
        RoutineSlot& slot = s.routines[i];
        if (!slot.alive || slot.running) continue;
        bool due = false;
        if (kind < 0) {
            if (slot.wait == YieldKind::FixedUpdate || slot.wait == YieldKind::EndOfFrame) continue;
            try {
                due = IsDue(slot, frame);
            } catch (const std::exception& e) {
                Log::Error("Exception in a wait condition of {} on {}: {}", slot.owner->TypeName(),
                           slot.owner->gameObject().ScenePath(), e.what());
                KillSlot(slot);
                continue;
            }
        } else {
            // A fixed or end-of-frame wait yielded during this very pass waits for the next one.
            due = slot.wait == static_cast<YieldKind>(kind) &&
                  !(slot.yieldFrame == frame && slot.deadline < 0);
        }
        if (due) AdvanceRoutine(i);
    }
}

void EngineLoop::FixedSteps() {
    auto& st = Time::state();
    const double step = st.fixedDeltaTime;
    while (st.fixedTime + step <= st.time + 1e-9) {
        st.fixedTime += step;
        st.inFixedTimeStep = true;
        ForSystems(&EngineSystem::PreFixedStep);
        BehaviourPass(Lifecycle::FixedUpdate);
        ForSystems([step](EngineSystem& system) { system.FixedStep(static_cast<float>(step)); });
        ResumeRoutines(static_cast<int>(YieldKind::FixedUpdate));
        st.inFixedTimeStep = false;
    }
}

void EngineLoop::EndOfFramePass() {
    auto& s = L();
    ResumeRoutines(static_cast<int>(YieldKind::EndOfFrame));
    const double now = Time::timeAsDouble();
    for (std::size_t i = 0; i < s.delayedDestroys.size();) {
        if (s.delayedDestroys[i].due <= now) {
            if (Object* o = Object::Resolve(s.delayedDestroys[i].id)) RequestDestroy(*o, 0);
            s.delayedDestroys[i] = s.delayedDestroys.back();
            s.delayedDestroys.pop_back();
        } else {
            ++i;
        }
    }
    // Destroy handlers may destroy more; keep going until the queue stays empty.
    while (!s.destroyQueue.empty()) {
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

void EngineLoop::Compact() {
    auto& s = L();
    if (s.behavioursDirty) {
        std::size_t out = 0;
        for (Component* c : s.behaviours) {
            if (!c) continue;
            c->loopIndex_ = static_cast<int>(out);
            s.behaviours[out++] = c;
        }
        s.behaviours.resize(out);
        s.behavioursDirty = false;
    }
    for (std::uint32_t i = 0; i < s.routines.size(); ++i) {
        RoutineSlot& slot = s.routines[i];
        if (!slot.alive && !slot.stack.empty()) {
            slot.stack.clear();
            slot.owner = nullptr;
            ++slot.generation;
            s.freeRoutines.push_back(i);
        }
    }
    auto& inv = s.invokes;
    inv.erase(std::remove_if(inv.begin(), inv.end(), [](const InvokeEntry& e) { return !e.alive; }),
              inv.end());
}

void EngineLoop::RunFrame() {
    auto& s = L();
    auto& st = Time::state();
    const double now = RealNow();
    double realDelta = now - s.lastFrameReal;
    s.lastFrameReal = now;
    if (!(realDelta >= 0)) realDelta = 0;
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
    BehaviourPass(Lifecycle::Update);
    RunInvokes();
    ResumeRoutines(-1);
    ForSystems(&EngineSystem::PostUpdate);
    BehaviourPass(Lifecycle::LateUpdate);
    ForSystems(&EngineSystem::LateFrame);
    EndOfFramePass();
    s.inFrame = false;
}

void EngineLoop::StepVirtual(double seconds) {
    if (VirtualClock* vc = virtualClock()) vc->Advance(seconds);
    RunFrame();
}

void EngineLoop::SetClock(std::unique_ptr<IClock> clock) {
    auto& s = L();
    s.clock = clock ? std::move(clock) : std::make_unique<VirtualClock>();
    s.lastFrameReal = s.clock->Now();
}

IClock& EngineLoop::clock() { return *L().clock; }
VirtualClock* EngineLoop::virtualClock() { return dynamic_cast<VirtualClock*>(L().clock.get()); }
bool EngineLoop::inFrame() { return L().inFrame; }
bool EngineLoop::isQuitting() { return L().quitting; }

void EngineLoop::AddSystem(EngineSystem* system) {
    MAGPIE_FAIL_COND_MSG(system == nullptr, "AddSystem needs a system");
    auto& s = L();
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
        std::ranges::replace(s.systems, system, nullptr);
        return;
    }
    std::erase(s.systems, system);
}

namespace {
void ForEachComponent(void (*fn)(Component&, bool), bool arg) {
    SceneManager::ForEachLoadedObject([&](GameObject& go) {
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
    if (!hasFocus) PlayerPrefs::Save();
}

void EngineLoop::NotifyApplicationQuit() {
    L().quitting = true;
    ForEachComponent([](Component& c, bool) { c.OnApplicationQuit(); }, false);
    CORVID::Tasks::ErrandScheduler::OnApplicationQuit();
    PlayerPrefs::Save();
}

void EngineLoop::Shutdown() {
    auto& s = L();
    SceneManager::UnloadAll();
    ForSystems(&EngineSystem::Reset);
    s.behaviours.clear();
    s.routines.clear();
    s.freeRoutines.clear();
    s.invokes.clear();
    s.destroyQueue.clear();
    s.delayedDestroys.clear();
#if MAGPIE_DEBUG
    Object::ForEachLive(
        [](Object& o, void*) {
            std::string where = o.name;
            if (auto* go = dynamic_cast<GameObject*>(&o)) where = go->ScenePath();
            if (auto* c = dynamic_cast<Component*>(&o)) where = c->gameObject().ScenePath();
            Log::Warning("Object still alive at shutdown: {} ({})", where, o.TypeName());
        },
        nullptr);
#endif
    Time::state() = {};
    ErrandBridge::Install();
    s.clock = std::make_unique<VirtualClock>();
    s.lastFrameReal = 0;
    s.quitting = false;
}

}  // namespace engine

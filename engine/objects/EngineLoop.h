// The frame loop. This is the one place that owns the order of a frame:
//
//   1. time: deltas from the clock (cut to maximumDeltaTime), scaled by timeScale
//   2. Start for components enabled since the last pass
//   3. fixed steps, each 0.02 s of game time until fixed time catches up:
//        systems' PreFixedStep (the task scheduler's physics pass), FixedUpdate,
//        systems' FixedStep (physics simulation, then trigger and collision messages),
//        routines waiting for WaitForFixedUpdate
//   4. systems' FrameStart (the task scheduler's per-frame queue), then PreUpdate (input, UI)
//   5. Start for components enabled during steps 3-4
//   6. Update
//   7. named delayed calls that are due, then routine resumption (next frame, seconds,
//      real seconds, predicates, async operations)
//   8. systems' PostUpdate (navigation agents, animators, tweens, audio)
//   9. LateUpdate, then systems' LateFrame (camera look, particles)
//  10. end of frame: WaitForEndOfFrame routines, deferred destroys (OnDisable, OnDestroy),
//      systems' EndOfFrame, then a pending scene switch
//
// Within a step, systems run in the SystemOrder table below. Components created during a
// frame get Awake and OnEnable at once (if active), Start at the next Start pass (step 2 or
// 5), and their first Update only after Start. A component disabled or destroyed during a
// pass gets no further calls in that pass; a system added or removed by a hook joins or
// leaves when that systems pass is over. A routine that begins a wait while that wait's
// pass runs (started or resumed by it) waits for the next run of the pass; waits of step 7
// never end in the frame they began.
//
// Exceptions: a throw out of a component's hook (or a scene's builder) of any type is logged
// with the object and the frame goes on; routines and named delayed calls catch
// std::exception, log it and end (a routine) or go on (a call).
#pragma once

#include "engine/objects/Clock.h"
#include "engine/objects/Routine.h"
#include "engine/objects/RoutineScheduler.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Component;
class GameObject;
class Object;

/// Every engine system's place in a frame: within each phase, systems' hooks run in this
/// order, whatever the order they were first used in. One row per system, so no two share a
/// place; a new system adds its row here. (The phase each one hooks is noted beside it.)
enum class SystemOrder : int {
    ErrandPump,   // PreFixedStep, FrameStart: the task scheduler's passes before any other
    Physics,      // FixedStep: simulation, then trigger and collision messages
    Input,        // PreUpdate: this frame's keys and pointers
    EventSystem,  // PreUpdate: pointer events routed on this frame's input
    Nav,          // PostUpdate: agents move along their paths
    Animator,     // PostUpdate: animators advance on the moves above
    Tween,        // PostUpdate: after animators, so a tween can override an animated value
    Audio,        // PostUpdate: sources follow the positions set above
    CameraLook,   // LateFrame: the camera turns
    Particles,    // LateFrame: particles move and face the camera as it now is
};

/// Engine subsystems (physics, tweens, UI...) hook into the frame here, each at its
/// SystemOrder place within a phase.
class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    virtual SystemOrder Order() const = 0;
    virtual void PreFixedStep() {}
    virtual void FixedStep(float /*fixedDeltaTime*/) {}
    virtual void FrameStart() {}
    virtual void PreUpdate() {}
    virtual void PostUpdate() {}
    virtual void LateFrame() {}
    virtual void EndOfFrame() {}
    /// The loop is shutting down or a test resets the engine: drop all state.
    virtual void Reset() {}
};

class EngineLoop {
public:
    /// Runs one frame, reading real time from the installed clock.
    static void RunFrame();
    /// Headless helper: advances the virtual clock by `seconds`, then runs a frame.
    static void StepVirtual(double seconds);

    /// The clock frames read time from; a VirtualClock until the front end installs another.
    static void SetClock(std::unique_ptr<IClock> clock);
    static IClock& clock();
    /// The virtual clock when one is installed, else nullptr.
    static VirtualClock* virtualClock();

    /// Registers `system` at its SystemOrder place; registering it again does nothing. A
    /// second system at a place already taken is refused (a programmer error).
    static void AddSystem(EngineSystem* system);
    /// Registers a system that lives for the rest of the process (Shutdown only resets it);
    /// the subsystems' lazily made singletons: `static T& s = AddProcessSystem(new T()); return s;`
    template <class TSystem>
    static TSystem& AddProcessSystem(TSystem* system) {
        AddSystem(system);
        return *system;
    }
    static void RemoveSystem(EngineSystem* system);

    /// Tears down every scene and system state, then resets the engine context as a whole
    /// (engine/objects/EngineContext.h): every static event and provider slot emptied, no
    /// routine or call left, time at zero on a fresh virtual clock.
    /// In debug builds, objects still alive afterwards are reported with their scene path.
    static void Shutdown();

    /// Saves preferences and tells components the app went to the background (or back).
    static void NotifyApplicationPause(bool paused);
    /// The window lost (false) or regained (true) focus; losing it saves preferences.
    static void NotifyApplicationFocus(bool hasFocus);
    /// Tells components the app is quitting, then saves preferences.
    static void NotifyApplicationQuit();
    static bool isQuitting();

    /// True while a frame is running (between its first and last step).
    static bool inFrame();

    /// The components' routines and named calls (benchmarks read its slot counts).
    static RoutineScheduler& routines();

private:
    friend class GameObject;
    friend class Component;
    friend class Object;
    friend class Scene;
    friend class SceneManager;

    // Lifecycle operations; every hook call goes through these so the order lives here.
    static void RegisterComponent(Component& c);
    static void BeginRunning(Component& c);
    static void Activate(GameObject& go);
    static void Deactivate(GameObject& go);
    static void EnableComponent(Component& c);
    static void DisableComponent(Component& c);
    static void RequestDestroy(Object& object, float delay);
    static void DestroyNow(Object& object);
    static void DestroyGameObjectTree(GameObject& go);

    // Routines and invokes, owned by a component.
    static Coroutine StartRoutine(Component& owner, Routine routine);
    static void StopRoutine(Component& owner, Coroutine routine);
    static void StopRoutines(Component& owner);
    static void AddInvoke(Component& owner, std::string_view name, double delay, double repeatRate,
                          std::function<void()> fn);
    static void CancelInvokes(Component& owner, const std::string_view* name);
    static bool HasInvoke(const Component& owner, const std::string_view* name);

    // The passes of a frame, in the order RunFrame calls them.
    static void StartPass();
    static void FixedSteps();
    enum class Hook : std::uint8_t { FixedUpdate, Update, LateUpdate };
    static void BehaviourPass(Hook hook);
    static void EndOfFramePass();
    static void Compact();
};

}  // namespace engine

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
//   8. systems' PostUpdate (animators, tweens, audio)
//   9. LateUpdate, then systems' LateFrame (camera look, rendering models)
//  10. end of frame: WaitForEndOfFrame routines, deferred destroys (OnDisable, OnDestroy),
//      systems' EndOfFrame, then a pending scene switch
//
// Components created during a frame get Awake and OnEnable at once (if active), Start
// at the next Start pass (step 2 or 5), and their first Update only after Start. A
// component disabled or destroyed during a pass gets no further calls in that pass.
#pragma once

#include "engine/objects/Clock.h"
#include "engine/objects/Routine.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Component;
class GameObject;
class Object;

/// Engine subsystems (physics, tweens, UI...) hook into the frame here. Hooks are
/// called in ascending Order() within each phase.
class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    virtual int Order() const { return 0; }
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

    static void AddSystem(EngineSystem* system);
    /// Registers a system that lives for the rest of the process (Shutdown only resets it);
    /// the subsystems' lazily made singletons: `static T& s = AddProcessSystem(new T()); return s;`
    template <class TSystem>
    static TSystem& AddProcessSystem(TSystem* system) {
        AddSystem(system);
        return *system;
    }
    static void RemoveSystem(EngineSystem* system);

    /// Tears down every scene and system state and starts from a fresh virtual clock.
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

private:
    friend class GameObject;
    friend class Component;
    friend class Object;
    friend class Scene;
    friend class SceneManager;

    // Lifecycle operations; every hook call goes through these so the order lives here.
    static void RegisterComponent(Component& c);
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
    static void AddInvoke(Component& owner, std::string name, double delay, double repeatRate,
                          std::function<void()> fn);
    static void CancelInvokes(Component& owner, const std::string* name);
    static bool HasInvoke(const Component& owner, const std::string* name);

    // The passes of a frame, in the order RunFrame calls them.
    static void StartPass();
    static void FixedSteps();
    static void BehaviourPass(int hook);
    static void RunInvokes();
    static void ResumeRoutines(int kind);
    static void AdvanceRoutine(std::uint32_t index);
    static void EndOfFramePass();
    static void Compact();
};

}  // namespace engine

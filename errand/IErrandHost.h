// What the library needs from the program that runs it: clocks, a log, object lifetime,
// the quitting flag and someone to drive the scheduler's passes.
#pragma once

#include <exception>
#include <string_view>

namespace CORVID::Tasks {

/// Implemented by the engine (and by a fake in tests) and installed with ErrandHost::Set.
/// Every call comes from the main thread, except the log methods, which may also be called
/// from a thread that schedules work while the queue is full.
class IErrandHost {
public:
    virtual ~IErrandHost() = default;

    /// Scaled game time in seconds (the frame loop's `time`); it stands still while the
    /// time scale is 0. Delays are measured against it.
    virtual float GetTime() = 0;
    /// Unscaled real time in seconds since start-up; DelayRealtime is measured against it.
    virtual float GetRealtimeSinceStartup() = 0;

    virtual void LogInfo(std::string_view message) = 0;
    virtual void LogWarning(std::string_view message) = 0;
    virtual void LogError(std::string_view message) = 0;
    /// An exception thrown by a queued or per-frame action. The default writes its
    /// description as an error line.
    virtual void LogException(const std::exception_ptr& error);

    /// Whether the scene object or component identified by `owner` (the pointer given to
    /// Action::WithOwner or ToDepend) has been destroyed. `owner` is never null here; it is
    /// an identity only and must not be dereferenced once the object may be gone.
    virtual bool IsOwnerDestroyed(const void* owner) = 0;

    /// True once the application is shutting down: the scheduler then accepts and runs
    /// nothing. (ErrandScheduler::OnApplicationQuit sets the same state from the engine.)
    virtual bool IsQuitting() = 0;

    /// Called once, the first time anything is scheduled: the host must from now on call
    /// ErrandScheduler::Update() at the start of every frame and
    /// ErrandScheduler::FixedUpdate() on every physics step (the engine does this from a
    /// hidden object named "ErrandScheduler" that survives scene loads). Throwing here
    /// makes the scheduling call fail and leaves the scheduler uninitialised.
    virtual void OnDriverNeeded() = 0;
};

}  // namespace CORVID::Tasks

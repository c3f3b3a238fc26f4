// The main-thread queue every continuation runs through, plus the per-frame and
// physics-step action sets. The host calls Update() at the start of each frame and
// FixedUpdate() on each physics step.
#pragma once

#include <cstdint>

#include "errand/Action.h"

namespace CORVID::Tasks {

class ErrandScheduler {
public:
    static constexpr std::int32_t RING_BUFFER_SIZE = 1024;

    /// Asks the host for a driver (IErrandHost::OnDriverNeeded) unless that happened
    /// already. Called by the scheduling operations; a host may call it up front.
    static void Initialize();

    /// Queues a one-shot action for the start of the next per-frame pass. Thread-safe
    /// once the scheduler exists. Null: ArgumentNullException("action"). While
    /// quitting: ignored. With 1023 actions waiting: "Action queue is full!" is logged
    /// and the action dropped.
    static void Schedule(Action action);
    /// Adds an action run on every per-frame / physics-step pass until removed (or until
    /// it throws, or its owner is destroyed). Adding an equal action again changes nothing.
    static void SchedulePerFrame(Action action);
    static void SchedulePerFixedFrame(Action action);
    static bool RemovePerFrame(const Action& action);
    static bool RemovePerFixedFrame(const Action& action);
    static void ClearPerFrameActions();
    static void ClearPerFixedFrameActions();

    /// The per-frame pass: drains the queue as it stood when the pass began, then runs
    /// the per-frame set. Does nothing before initialisation, inside another pass, or
    /// while quitting.
    static void Update();
    /// The physics-step pass: runs the physics-step set only.
    static void FixedUpdate();
    /// The driver object was disabled: both sets are emptied (the delay processor is
    /// registered again by the next delay).
    static void OnDisable();
    /// Application quit: from now on nothing is accepted or run.
    static void OnApplicationQuit();

    static bool IsInitialized() noexcept;
    static bool IsQuitting() noexcept;
    static bool IsProcessing() noexcept;
    /// One-shot actions waiting for the next drain.
    static std::int32_t QueuedCount() noexcept;
    static std::int32_t PerFrameCount();
    static std::int32_t PerFixedFrameCount();

    /// Returns the scheduler and the delay system to their state at start-up, dropping
    /// everything queued, registered or waiting. For hosts that restart a world
    /// (tests, headless runs); never called by the library itself.
    static void ResetState();
};

}  // namespace CORVID::Tasks

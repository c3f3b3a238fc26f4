#include "engine/objects/Routine.h"

#include "engine/system/BlockPool.h"

#include <new>

namespace engine {

namespace detail {
namespace {

// Size classes of 64 bytes up to 4 KiB; bigger frames go straight to the heap. Never
// destroyed: a routine kept by the engine's state is freed during static teardown. Routines
// run on the main thread only.
BlockPool<64, 64>& FramePool() {
    static auto* pool = new BlockPool<64, 64>();
    return *pool;
}

}  // namespace

void* AllocateRoutineFrame(std::size_t size) { return FramePool().Allocate(size); }

void FreeRoutineFrame(void* frame, std::size_t size) noexcept { FramePool().Free(frame, size); }

void ReserveRoutineFrames(std::size_t bytes) { FramePool().Reserve(bytes); }

}  // namespace detail

bool Routine::MoveNext() {
    if (IsDone()) return false;
    handle_.resume();
    if (auto error = std::exchange(handle_.promise().error, nullptr)) std::rethrow_exception(error);
    return !handle_.done();
}

}  // namespace engine

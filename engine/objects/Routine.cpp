#include "engine/objects/Routine.h"

#include "engine/system/BlockPool.h"

#include <new>

namespace engine {

namespace detail {
namespace {

thread_local bool framePoolGone = false;

// Size classes of 64 bytes up to 4 KiB; bigger frames go straight to the heap. Frames freed
// while the thread's pool is being torn down go straight back to the heap too.
struct FramePool : BlockPool<64, 64> {
    ~FramePool() { framePoolGone = true; }
};

thread_local FramePool framePool;

}  // namespace

void* AllocateRoutineFrame(std::size_t size) {
    if (framePoolGone) return ::operator new(size);
    return framePool.Allocate(size);
}

void FreeRoutineFrame(void* frame, std::size_t size) noexcept {
    if (framePoolGone) {
        ::operator delete(frame);
        return;
    }
    framePool.Free(frame, size);
}

}  // namespace detail

bool Routine::MoveNext() {
    if (IsDone()) return false;
    handle_.resume();
    if (auto error = std::exchange(handle_.promise().error, nullptr)) std::rethrow_exception(error);
    return !handle_.done();
}

}  // namespace engine

#include "engine/objects/Routine.h"

#include <array>
#include <new>
#include <utility>

namespace engine {

namespace detail {
namespace {

// Size classes of 64 bytes up to 4 KiB; bigger frames go straight to the heap.
constexpr std::size_t kGrain = 64;
constexpr std::size_t kClasses = 64;

struct FreeFrame {
    FreeFrame* next;
};

thread_local bool framePoolGone = false;

struct FramePool {
    std::array<FreeFrame*, kClasses> heads{};
    ~FramePool() {
        framePoolGone = true;
        for (FreeFrame*& head : heads) {
            while (head) ::operator delete(std::exchange(head, head->next));
        }
    }
};

thread_local FramePool framePool;

std::size_t ClassOf(std::size_t size) { return (size + kGrain - 1) / kGrain - 1; }

}  // namespace

void* AllocateRoutineFrame(std::size_t size) {
    const std::size_t c = ClassOf(size);
    if (c >= kClasses || framePoolGone) return ::operator new(size);
    if (FreeFrame* frame = framePool.heads[c]) {
        framePool.heads[c] = frame->next;
        return frame;
    }
    return ::operator new((c + 1) * kGrain);
}

void FreeRoutineFrame(void* frame, std::size_t size) noexcept {
    const std::size_t c = ClassOf(size);
    if (c >= kClasses || framePoolGone) {
        ::operator delete(frame);
        return;
    }
    framePool.heads[c] = new (frame) FreeFrame{framePool.heads[c]};
}

}  // namespace detail

bool Routine::MoveNext() {
    if (IsDone()) return false;
    handle_.resume();
    if (auto error = std::exchange(handle_.promise().error, nullptr)) std::rethrow_exception(error);
    return !handle_.done();
}

}  // namespace engine

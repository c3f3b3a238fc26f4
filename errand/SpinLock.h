// The lock of the scheduler's queue and sets and of the object pools. Those sections are a
// few stores long and in practice only ever taken by the main thread, where a
// std::mutex's lock and unlock calls cost more than the work they guard; this lock is one
// atomic exchange to take and one store to give back. Waiters spin briefly, then yield.
#pragma once

#include <atomic>
#include <thread>

namespace CORVID::Tasks {

class SpinLock {
public:
    SpinLock() = default;
    SpinLock(const SpinLock&) = delete;
    SpinLock& operator=(const SpinLock&) = delete;

    void lock() noexcept {
        while (locked.exchange(true, std::memory_order_acquire)) {
            // Wait on plain loads so the waiting core does not keep stealing the line.
            for (int spins = 0; locked.load(std::memory_order_relaxed); ++spins) {
                if (spins < 64) {
#if defined(__x86_64__) || defined(__i386__)
                    __builtin_ia32_pause();
#endif
                } else {
                    std::this_thread::yield();
                }
            }
        }
    }
    bool try_lock() noexcept {
        return !locked.load(std::memory_order_relaxed) &&
               !locked.exchange(true, std::memory_order_acquire);
    }
    void unlock() noexcept { locked.store(false, std::memory_order_release); }

private:
    std::atomic<bool> locked{false};
};

}  // namespace CORVID::Tasks

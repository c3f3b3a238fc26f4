// Timed routines: C++20 coroutines that yield wait instructions, owned and driven
// by a component. A routine is an enumerator: MoveNext() advances it to its next
// yield, and Current() says what it waits for.
#pragma once

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace engine {

/// What a routine's yield asks the runner to wait for.
enum class YieldKind : std::uint8_t {
    NextFrame,     // co_yield nullptr
    Seconds,       // WaitForSeconds: scaled game time
    Realtime,      // WaitForSecondsRealtime: unscaled real time
    FixedUpdate,   // WaitForFixedUpdate: after the next physics step
    EndOfFrame,    // WaitForEndOfFrame
    Until,         // WaitUntil(predicate)
    While,         // WaitWhile(predicate)
    Custom,        // CustomYieldInstruction::keepWaiting()
    AsyncOp,       // AsyncOperation (scene loads): until isDone
    Nested,        // another Routine: until it finishes
};

/// Base of every wait instruction. Instructions may be kept and yielded repeatedly:
/// the runner reads their parameters at each yield, so reusing one allocates nothing.
class YieldInstruction {
public:
    virtual ~YieldInstruction() = default;
    YieldKind kind() const { return kind_; }

protected:
    explicit YieldInstruction(YieldKind kind) : kind_(kind) {}

private:
    YieldKind kind_;
};

class WaitForSeconds final : public YieldInstruction {
public:
    explicit WaitForSeconds(float s) : YieldInstruction(YieldKind::Seconds), seconds(s) {}
    /// Duration in seconds of scaled game time; read at each yield.
    float seconds;
};

class WaitForSecondsRealtime final : public YieldInstruction {
public:
    explicit WaitForSecondsRealtime(float s) : YieldInstruction(YieldKind::Realtime), seconds(s) {}
    float seconds;
};

class WaitForFixedUpdate final : public YieldInstruction {
public:
    WaitForFixedUpdate() : YieldInstruction(YieldKind::FixedUpdate) {}
};

class WaitForEndOfFrame final : public YieldInstruction {
public:
    WaitForEndOfFrame() : YieldInstruction(YieldKind::EndOfFrame) {}
};

class WaitUntil final : public YieldInstruction {
public:
    explicit WaitUntil(std::function<bool()> p) : YieldInstruction(YieldKind::Until), predicate(std::move(p)) {}
    /// Resumes once this returns true; checked once per frame after Update.
    std::function<bool()> predicate;
};

class WaitWhile final : public YieldInstruction {
public:
    explicit WaitWhile(std::function<bool()> p) : YieldInstruction(YieldKind::While), predicate(std::move(p)) {}
    /// Resumes once this returns false; checked once per frame after Update.
    std::function<bool()> predicate;
};

/// A wait whose condition is a virtual test, checked once per frame after Update.
class CustomYieldInstruction : public YieldInstruction {
public:
    CustomYieldInstruction() : YieldInstruction(YieldKind::Custom) {}
    virtual bool keepWaiting() = 0;
};

/// A background operation (scene loading). Progress runs 0..1; it reads 0.9 while
/// activation is held.
class AsyncOperation : public YieldInstruction {
public:
    AsyncOperation() : YieldInstruction(YieldKind::AsyncOp) {}
    virtual bool isDone() const = 0;
    virtual float progress() const = 0;
    bool allowSceneActivation = true;
    /// Called once when the operation completes.
    std::function<void(AsyncOperation&)> completed;
};

namespace detail {
/// Routine frames come from per-size free lists: a component that starts a routine every
/// few frames (enemy states, pickups) reuses the frame of one that ended, and a frame
/// costs the heap only until the run reaches its peak of routines alive at once.
void* AllocateRoutineFrame(std::size_t size);
void FreeRoutineFrame(void* frame, std::size_t size) noexcept;
/// Room for `bytes` of frames (of any sizes) that will not reach the heap.
void ReserveRoutineFrames(std::size_t bytes);
}  // namespace detail

class Routine {
public:
    struct promise_type {
        static void* operator new(std::size_t size) { return detail::AllocateRoutineFrame(size); }
        static void operator delete(void* frame, std::size_t size) noexcept {
            detail::FreeRoutineFrame(frame, size);
        }

        YieldKind kind = YieldKind::NextFrame;
        const YieldInstruction* instruction = nullptr;
        std::coroutine_handle<promise_type> nested;  // owned while the parent waits on it
        std::exception_ptr error;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        std::suspend_always yield_value(std::nullptr_t) noexcept {
            kind = YieldKind::NextFrame;
            instruction = nullptr;
            return {};
        }
        std::suspend_always yield_value(const YieldInstruction& wait) noexcept {
            kind = wait.kind();
            instruction = &wait;
            return {};
        }
        std::suspend_always yield_value(Routine&& child) noexcept {
            kind = YieldKind::Nested;
            instruction = nullptr;
            nested = std::exchange(child.handle_, {});
            return {};
        }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Destroy();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Destroy(); }

    explicit operator bool() const { return static_cast<bool>(handle_); }
    bool IsDone() const { return !handle_ || handle_.done(); }

    /// Advances to the next yield. Returns false when the routine has finished.
    /// An exception thrown by the routine is rethrown here.
    bool MoveNext();

    /// What the last yield waits for (valid while !IsDone()).
    YieldKind CurrentKind() const { return handle_.promise().kind; }
    const YieldInstruction* CurrentInstruction() const { return handle_.promise().instruction; }
    /// Takes ownership of the nested routine the last yield handed over.
    Routine TakeNested() { return Routine(std::exchange(handle_.promise().nested, {})); }

private:
    explicit Routine(Handle h) : handle_(h) {}
    void Destroy() {
        if (handle_) {
            if (auto nested = std::exchange(handle_.promise().nested, {})) {
                Routine owned(nested);  // destroys the whole nested chain
            }
            handle_.destroy();
            handle_ = {};
        }
    }
    Handle handle_;
};

/// Identifies a running routine for StopCoroutine. Zero is "none".
struct Coroutine {
    std::uint32_t slot = 0;
    std::uint32_t generation = 0;
    explicit operator bool() const { return slot != 0; }
    bool operator==(const Coroutine&) const = default;
};

}  // namespace engine

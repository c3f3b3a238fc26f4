// The bot's scripts are coroutines: a script waits for the next frame with `co_await
// NextFrame()` and runs another script to its end with `co_await Other()`. The bot resumes
// the one waiting script once per frame, between frames, so a script reads a settled state and
// its input goes into the next frame.
#pragma once

#include <coroutine>
#include <exception>
#include <utility>

namespace game::bot {

/// Where the waiting script is parked between frames.
class BotClock {
public:
    /// Resumes the parked script (if any) until it parks again or its outermost script ends.
    void Resume() {
        std::coroutine_handle<> next = std::exchange(parked_, {});
        if (next) next.resume();
    }
    void Park(std::coroutine_handle<> h) { parked_ = h; }

private:
    std::coroutine_handle<> parked_;
};

/// One script: lazily started, awaited by its caller or started by the bot.
class [[nodiscard]] BotTask {
public:
    struct promise_type {
        std::coroutine_handle<> continuation = std::noop_coroutine();
        std::exception_ptr error;

        BotTask get_return_object() {
            return BotTask(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        auto final_suspend() noexcept {
            struct ToCaller {
                bool await_ready() noexcept { return false; }
                std::coroutine_handle<> await_suspend(
                    std::coroutine_handle<promise_type> h) noexcept {
                    return h.promise().continuation;
                }
                void await_resume() noexcept {}
            };
            return ToCaller{};
        }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };

    BotTask() = default;
    explicit BotTask(std::coroutine_handle<promise_type> h) : h_(h) {}
    BotTask(BotTask&& other) noexcept : h_(std::exchange(other.h_, {})) {}
    BotTask& operator=(BotTask&& other) noexcept {
        if (this != &other) {
            if (h_) h_.destroy();
            h_ = std::exchange(other.h_, {});
        }
        return *this;
    }
    BotTask(const BotTask&) = delete;
    BotTask& operator=(const BotTask&) = delete;
    ~BotTask() {
        if (h_) h_.destroy();
    }

    /// Starts the outermost script (it runs until it first waits).
    void Start() { h_.resume(); }
    bool done() const { return !h_ || h_.done(); }
    /// Rethrows what the script threw, once it is done.
    void RethrowError() const {
        if (h_ && h_.done() && h_.promise().error) std::rethrow_exception(h_.promise().error);
    }

    // Awaiting a script runs it, then comes back here.
    bool await_ready() const noexcept { return false; }
    std::coroutine_handle<> await_suspend(std::coroutine_handle<> caller) noexcept {
        h_.promise().continuation = caller;
        return h_;
    }
    void await_resume() const {
        if (h_.promise().error) std::rethrow_exception(h_.promise().error);
    }

private:
    std::coroutine_handle<promise_type> h_;
};

/// `co_await NextFrame{clock}`: continue after the next frame has run.
struct NextFrame {
    BotClock& clock;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) const noexcept { clock.Park(h); }
    void await_resume() const noexcept {}
};

}  // namespace game::bot

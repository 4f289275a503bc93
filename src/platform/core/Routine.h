#pragma once

#include <coroutine>
#include <exception>
#include <utility>

namespace platform {

// What a suspended routine waits for.
struct RoutineWait {
    enum class Kind { NextFrame, Seconds };
    Kind kind = Kind::NextFrame;
    float seconds = 0.0f;
};

// A timed routine: a coroutine that co_awaits WaitSeconds(s) (scaled time) or NextFrame().
// NextFrame resumes in the routine stage of the following frame, wherever the wait began.
// Start it with Component::StartRoutine; the engine owns it from then on.
class Routine {
public:
    struct promise_type {
        RoutineWait wait;
        // Set while the routine's body runs; a stop meanwhile is only flagged, since a running
        // coroutine cannot be destroyed: the scheduler destroys it once it suspends.
        bool running = false;
        bool stopped = false;
        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle handle) : handle_(handle) {}
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (handle_) handle_.destroy();
    }

    // Hands the coroutine over to the scheduler.
    Handle Release() { return std::exchange(handle_, {}); }

private:
    Handle handle_;
};

struct WaitSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle handle) const noexcept {
        handle.promise().wait = {RoutineWait::Kind::Seconds, seconds};
    }
    void await_resume() const noexcept {}
};

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle handle) const noexcept {
        handle.promise().wait = {RoutineWait::Kind::NextFrame, 0.0f};
    }
    void await_resume() const noexcept {}
};

}  // namespace platform

#pragma once
// Timed steps as C++20 coroutines. A step is a function returning Task; inside it,
//   co_await WaitSeconds(0.3f);   resumes on the first frame whose time reaches the deadline
//   co_await WaitEndOfFrame();    resumes at the end of the current frame step
//   co_await WaitNextFrame();     resumes during the next frame step
// Start one with Component::StartCoroutine; it is owned by that component and stopped
// (its frame destroyed, never resumed) when the component's object is destroyed.
#include <coroutine>
#include <exception>
#include <memory>

namespace rt {

class World;
class Component;

/// Bookkeeping of one running step; shared by the owner and the world's wait lists.
struct RoutineState {
    std::coroutine_handle<> handle;
    World* world = nullptr;
    bool finished = false;
    bool running = false;  // inside resume: its frame is destroyed when it suspends
    void Kill() {
        if (running) {
            finished = true;
            return;
        }
        if (handle && !finished) handle.destroy();
        finished = true;
        handle = nullptr;
    }
    ~RoutineState() { Kill(); }
};

class Task {
public:
    struct promise_type {
        std::shared_ptr<RoutineState> state;
        Task get_return_object() { return Task(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Task(Task&& o) noexcept : handle(o.handle) { o.handle = nullptr; }
    Task(const Task&) = delete;
    ~Task() {
        if (handle) handle.destroy();
    }
    /// Hands the coroutine frame over to a RoutineState.
    Handle Release() {
        auto h = handle;
        handle = nullptr;
        return h;
    }

private:
    explicit Task(Handle h) : handle(h) {}
    Handle handle;
};

/// Resumes a suspended step; marks it finished (and frees its frame) when it ran to the end.
void ResumeRoutine(const std::shared_ptr<RoutineState>& state);

namespace detail {
void ScheduleAfterSeconds(const std::shared_ptr<RoutineState>& state, double seconds);
void ScheduleEndOfFrame(const std::shared_ptr<RoutineState>& state);
void ScheduleNextFrame(const std::shared_ptr<RoutineState>& state);
}  // namespace detail

struct WaitSeconds {
    double seconds;
    explicit WaitSeconds(double s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Task::Handle h) { detail::ScheduleAfterSeconds(h.promise().state, seconds); }
    void await_resume() const noexcept {}
};

struct WaitEndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Task::Handle h) { detail::ScheduleEndOfFrame(h.promise().state); }
    void await_resume() const noexcept {}
};

struct WaitNextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Task::Handle h) { detail::ScheduleNextFrame(h.promise().state); }
    void await_resume() const noexcept {}
};

}  // namespace rt

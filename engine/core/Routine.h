#pragma once
#include <coroutine>
#include <functional>
#include <memory>

namespace engine {

// A timed routine of the frame loop, written as a C++ coroutine:
//   Routine Blink() { co_await WaitForSeconds(0.5f); ... co_await NextFrame(); }
// Started with Component::StartCoroutine; resumed by the engine after Update.
class Routine {
public:
    enum class Wait { None, Frame, Seconds, RealSeconds, Until, Done };

    struct promise_type {
        Wait wait = Wait::None;
        double resumeAt = 0;        // seconds (scaled or unscaled by wait kind)
        long long resumeFrame = 0;  // frame number for Wait::Frame
        std::function<bool()> until;
        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() { wait = Wait::Done; }
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(o.h_) { o.h_ = nullptr; }
    Routine& operator=(Routine&& o) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    Handle release() {
        Handle h = h_;
        h_ = nullptr;
        return h;
    }
    explicit operator bool() const { return static_cast<bool>(h_); }

private:
    Handle h_;
};

// Shared state of a started routine, for stopping it.
struct RoutineState {
    Routine::Handle handle;
    bool stopped = false;
    bool finished() const { return stopped || !handle || handle.done(); }
};
using RoutineHandle = std::shared_ptr<RoutineState>;

// Awaitables.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};
struct WaitForSeconds {
    float seconds;
    explicit WaitForSeconds(float s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};
struct WaitForSecondsRealtime {
    float seconds;
    explicit WaitForSecondsRealtime(float s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};
struct WaitUntil {
    std::function<bool()> predicate;
    explicit WaitUntil(std::function<bool()> p) : predicate(std::move(p)) {}
    bool await_ready() const { return predicate(); }
    void await_suspend(Routine::Handle h) noexcept;
    void await_resume() const noexcept {}
};

}  // namespace engine
